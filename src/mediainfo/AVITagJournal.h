// The crash-safety journal of the INFO tag writer. Before the writer changes a byte it saves the
// regions it will overwrite (the header part up to the movie list and the tail from the resume
// position) and the file's length into a hidden file beside the video, flushed to disk and put in
// place by a rename, so that the journal is either complete or absent. While the journal exists
// the file may be half written; restoring writes the saved bytes back and cuts the file to its old
// length, which gives the original file byte for byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mediainfo/AVITag.h"
#include "mediainfo/MediaFile.h"
#include "platform/FileHandle.h"

namespace qv::avitag {

using JournalRegion = BytePatch;

struct Journal {
    std::uint64_t device = 0, inode = 0; // the file the journal belongs to
    std::uint64_t length = 0;            // its length before the write
    std::vector<JournalRegion> regions;
};

std::vector<std::uint8_t> EncodeJournal(const Journal& j);
// False when the bytes are not a complete journal.
bool DecodeJournal(const std::vector<std::uint8_t>& bytes, Journal& j);

// Writes the journal for the file (temporary name, fsync, rename, fsync of the folder). It holds
// the file's bytes, so whoever may read the file may read it: it takes the file's read bits.
bool SaveJournal(const std::string& fileName, const Journal& j, std::uint32_t fileMode);

// Removes the journal and flushes the folder.
bool RemoveJournal(const std::string& fileName);

// With the file open for writing and locked exclusively: when a journal exists, writes its regions
// back, restores the length, flushes and removes the journal. A journal of another file (the name
// now denotes a different file) is stale and removed. False when a journal exists and could not be
// applied.
bool RestoreFromJournal(const std::string& fileName, int fd);

// What a journal beside a file says about it.
enum class JournalState { None, Valid, Stale, Damaged };
// Reads and checks the journal of the file open as fd: Stale when it belongs to another file.
JournalState LoadJournal(const std::string& fileName, int fd, Journal& j);

// True when a journal, or a journal left under its temporary name, stands beside the file.
bool JournalLeftovers(const std::string& fileName);

// Opens a regular file for reading under a shared lock held by `fd` (refusing a folder, FIFO or
// device with errno EISDIR or EINVAL). Leftovers of an interrupted tag write are dealt with first,
// under an exclusive lock: a journal under its temporary name is removed, and a journal is applied.
// When the file cannot be written, `before` gets the journal and the file is to be read as it
// was before the interrupted write (Journal::length bytes, the regions over the file's own); the
// journal then stays for a later undo. Returns an InfoTagResult code.
int OpenAviForReading(const std::string& fileName, FileHandle& fd, std::optional<Journal>& before);

// Runs the test hook of a write step (AviTagWriteStep).
void AviTagStep(AviTagWriteStep step);

} // namespace qv::avitag
