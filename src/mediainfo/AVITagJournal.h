// The crash-safety journal of the INFO tag writer. Before the writer changes a byte it saves the
// regions it will overwrite (the header part up to the movie list and the tail from the resume
// position) and the file's length into a hidden file beside the video, flushed to disk and put in
// place by a rename, so that the journal is either complete or absent. While the journal exists
// the file may be half written; restoring writes the saved bytes back and cuts the file to its old
// length, which gives the original file byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mediainfo/AVITag.h"
#include "platform/FileHandle.h"

namespace qv::avitag {

struct JournalRegion {
    std::uint64_t offset = 0;
    std::vector<std::uint8_t> bytes;
};

struct Journal {
    std::uint64_t device = 0, inode = 0; // the file the journal belongs to
    std::uint64_t length = 0;            // its length before the write
    std::vector<JournalRegion> regions;
};

std::vector<std::uint8_t> EncodeJournal(const Journal& j);
// False when the bytes are not a complete journal.
bool DecodeJournal(const std::vector<std::uint8_t>& bytes, Journal& j);

// Writes the journal for the file (temporary name, fsync, rename, fsync of the folder).
bool SaveJournal(const std::string& fileName, const Journal& j);

// Removes the journal and flushes the folder.
bool RemoveJournal(const std::string& fileName);

// With the file open for writing and locked exclusively: when a journal exists, writes its regions
// back, restores the length, flushes and removes the journal. A journal of another file (the name
// now denotes a different file) is stale and removed. False when a journal exists and could not be
// applied.
bool RestoreFromJournal(const std::string& fileName, int fd);

// Runs the test hook of a write step (AviTagWriteStep).
void AviTagStep(AviTagWriteStep step);

} // namespace qv::avitag
