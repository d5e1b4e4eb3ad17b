// The two chunk walks of the INFO tag writer over an open AVI file: the header part in front of
// the movie list, and the chunks between the movie list and the end of the first RIFF form.
// Both build an in-memory copy without INFO lists and JUNK chunks; sizes of the lists they copy
// are recomputed from what was copied.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "mediainfo/MediaFile.h"

namespace qv::avitag {

// Chunk data is moved through a buffer of this size; bigger chunks are copied in pieces.
constexpr std::size_t kChunkBuffer = 0x20000;

// Positional reads of an open file descriptor, or of bytes in memory standing for a file.
class FileReader {
public:
    FileReader(int fd, std::uint64_t size) : fd_(fd), size_(size), fileSize_(size), buf_(kChunkBuffer) {}
    // The file as `length` bytes with the patches over its own bytes.
    FileReader(int fd, std::uint64_t fileSize, std::uint64_t length, const std::vector<BytePatch>* patches)
        : fd_(fd), size_(length), fileSize_(fileSize), patches_(patches), buf_(kChunkBuffer) {}
    explicit FileReader(std::span<const std::uint8_t> bytes)
        : memory_(bytes), size_(bytes.size()), fileSize_(bytes.size()), buf_(kChunkBuffer) {}
    std::uint64_t size() const { return size_; }
    // Reads exactly n bytes at off; false on a short read or an error.
    bool read(std::uint64_t off, void* dst, std::size_t n);
    // Appends n bytes from off to out, through the chunk buffer.
    bool copy(std::uint64_t off, std::uint64_t n, std::vector<std::uint8_t>& out);

private:
    int fd_ = -1;
    std::span<const std::uint8_t> memory_;
    std::uint64_t size_;
    std::uint64_t fileSize_;
    const std::vector<BytePatch>* patches_ = nullptr;
    std::vector<std::uint8_t> buf_;
};

struct HeadCopy {
    std::vector<std::uint8_t> bytes; // "RIFF" size "AVI " and the kept chunks
    std::uint64_t moviPos = 0;       // offset of the movie list's "LIST"
    std::uint64_t resume = 0;        // first byte after the movie list
};

// Walks from offset 12 to the first top-level movie list. Returns an InfoTagResult code: 0, a read
// error, a damaged structure, or no movie list in front of the index.
int CopyHead(FileReader& file, HeadCopy& head);

struct TailCopy {
    std::vector<std::uint8_t> bytes;
    std::uint64_t resume = 0; // where the rewritten tail starts (after a top-level idx1, if any)
    // Where in bytes the kept bytes of a top-level chunk that claims more than the tail holds
    // start: that chunk's size takes in whatever follows it, so nothing new may go behind it.
    std::size_t damagedAt = SIZE_MAX;
};

// Walks [from, end): INFO lists and JUNK chunks are dropped, a top-level idx1 moves the resume
// position behind itself and discards what was copied before it. Returns 0 or a read error.
int CopyTail(FileReader& file, std::uint64_t from, std::uint64_t end, TailCopy& tail);

} // namespace qv::avitag
