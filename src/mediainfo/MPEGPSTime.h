// The length of an MPEG program stream from the presentation time stamps of its packets.
//
// GStreamer's program-stream demuxer takes a file's length from the last time stamp it finds
// near the end, and when it finds none (or a stale one far back) from the pack clock references,
// which in files written by ffmpeg run seconds behind the time stamps; the length it reports can
// then be seconds short. Reading the first and the last time stamps straight from the file
// gives the length the pictures and sounds really span.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mediainfo/MediaFile.h"
#include "platform/Bytes.h"

namespace qv {

// The presentation time stamps (90 kHz ticks, in file order) of the packets found walking the
// packs from the first pack header in the bytes.
std::vector<std::uint64_t> PesStamps(ByteView bytes);

// The highest time stamp of the file's tail minus the lowest of its head, in nanoseconds (the
// tail read in widening windows until it holds a few stamped packets); false when either end has
// none. Stamps count from the file's first one, so a stream that passes the 33-bit limit keeps
// its length.
// Regular files only (a FIFO or a device is refused).
bool ProgramStreamLengthNs(const std::string& fileName, std::int64_t& ns);
bool ProgramStreamLengthNs(MediaBytes bytes, std::int64_t& ns);
bool ProgramStreamLengthNs(MediaFile& file, std::int64_t& ns);

} // namespace qv
