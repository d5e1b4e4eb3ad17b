// The information collector: fills a TMediaInfoRec for a file with the reader its extension
// names, and with the media detector (MediaDetector.h) as the fall-back.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "mediainfo/MediaFile.h"
#include "mediainfo/MediaInfoRec.h"

namespace qv {

// A file that a reader must open could not be opened. The WAV and AC3 readers let this reach
// the requester (the playlist skips such a file); every other reader reports false instead.
class MediaFileError : public std::runtime_error {
public:
    MediaFileError(const std::string& fileName, const std::string& reason)
        : std::runtime_error(fileName + ": " + reason), reason_(reason) {}
    explicit MediaFileError(const std::string& what) : std::runtime_error(what), reason_(what) {}
    // Why the file could not be opened, without its name.
    const std::string& Reason() const { return reason_; }

private:
    std::string reason_;
};

// True when some reader produced information, or when the record already names fileName (the
// record is a one-entry cache keyed by the name). fast: the AVI reader skips its slow scans.
// Throws MediaFileError when a ".WAV" or ".AC3" file cannot be opened.
bool CollectMediaInfo(TMediaInfoRec& record, const std::string& fileName, bool fast);
// The same with the file already open (by a caller that had to look at it anyway): the readers
// read through that descriptor instead of opening the name again.
// `file` is a regular file of `size` bytes.
bool CollectMediaInfo(TMediaInfoRec& record, const std::string& fileName, bool fast, FileHandle file,
                      std::uint64_t size);

// A format reader as the collector's dispatch calls it.
using MediaInfoReader = bool (*)(const std::string& fileName, TMediaInfoRec& record, bool fast);
// The reader for an extension (with its dot, any letter case), or null when none.
MediaInfoReader ReaderForExtension(std::string_view extWithDot);

// RIFF WAVE: the format and data chunks. True exactly when the file says "WAVE" at offset 8
// and holds at least 44 bytes; throws MediaFileError when it cannot be opened.
bool ReadWaveInfo(const std::string& fileName, TMediaInfoRec& record);
bool ReadWaveInfo(MediaBytes bytes, TMediaInfoRec& record);
// Over a file the caller opened; fileName goes into the record.
bool ReadWaveInfo(MediaFile& file, const std::string& fileName, TMediaInfoRec& record);

// Artist and title for display: the tags, else the file's folder name and the file name up to
// its first ".".
void GetDisplayParts(const TMediaInfoRec& record, std::string& artist, std::string& title);

// Called when a request ends: success and the requester's tag (what to do with the answer).
using TMediaInfoCallback = std::function<void(bool ok, std::uint16_t tag)>;

// One information request. It runs on the caller's thread, never as a worker thread: the
// record must not be filled by two requests at once.
class TMediaInfoThread {
public:
    TMediaInfoThread(std::string fileName, TMediaInfoRec* record, std::uint16_t tag, bool fast,
                     TMediaInfoCallback callback);
    // Collects, then calls back; marks itself terminated also when the collector throws (the
    // exception then goes on to the requester, without a call back).
    void Execute();
    bool Terminated() const { return terminated_; }

private:
    std::string fileName_;
    TMediaInfoRec* record_;
    std::uint16_t tag_;
    bool fast_;
    TMediaInfoCallback callback_;
    bool terminated_ = false;
};

// Creates a request, executes it on this thread and releases it.
void RequestMediaInfo(const std::string& fileName, TMediaInfoRec& record, std::uint16_t tag, bool fast,
                      TMediaInfoCallback callback);

} // namespace qv
