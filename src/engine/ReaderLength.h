// Lengths our own readers know better than GStreamer does, for a pipeline that plays a local
// file:
// - an MPEG program stream: the span of its packets' time stamps (the demuxer's own length comes
//   from stale stamps or the clock references and can be seconds short);
// - a bare MPEG audio file without a VBR header (Xing or VBRI): the MPEG reader's length (the
//   parser's estimate extrapolates the bit rate of the first frames it has seen, which in a
//   variable-rate file can be more than twice the real length).
// Everything else is left to GStreamer.
#pragma once

#include <gst/gst.h>

#include <cstdint>
#include <string>

namespace qv {

// The local file a pipeline element plays ("" for anything that is not a local file).
std::string LocalFileOf(const std::string& uri);

// False when neither rule applies or the reader cannot tell.
bool ReaderLengthNs(GstElement* pipeline, const std::string& fileName, std::int64_t& ns);

} // namespace qv
