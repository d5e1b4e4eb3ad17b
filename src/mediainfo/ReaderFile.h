// The file a format reader reads during one call: opened read-only, regular files only (a FIFO or
// a device could block or never end), read by position through a read-ahead window so that the
// many small reads of a header walk or a chunk scan cost a few system calls. Closed when the
// object goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Bytes.h"

namespace qv {

class ReaderFile {
public:
    static constexpr std::size_t kDefaultReadAhead = 8192;

    ReaderFile() = default;
    ~ReaderFile();
    ReaderFile(const ReaderFile&) = delete;
    ReaderFile& operator=(const ReaderFile&) = delete;

    bool Open(const std::string& fileName);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    std::uint64_t Size() const { return size_; }

    // The bytes [pos, pos + n) as far as the file holds them: fewer at its end, none past it or
    // after a read error. When the window must be refilled, at least readAhead bytes are fetched.
    // The view stays valid until the next read.
    ByteView ReadAt(std::uint64_t pos, std::size_t n, std::size_t readAhead = kDefaultReadAhead);

    // The bytes from pos to the end of the window, at least minBytes of them when the file holds
    // them (the window is refilled from pos with readAhead bytes when it holds fewer). For
    // scans that step through a file.
    ByteView Window(std::uint64_t pos, std::size_t minBytes, std::size_t readAhead);

    // Exactly n bytes at pos, or false.
    bool ReadExact(std::uint64_t pos, std::size_t n, ByteView& out,
                   std::size_t readAhead = kDefaultReadAhead);

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::vector<std::uint8_t> buf_;
    std::uint64_t bufPos_ = 0;
    std::size_t bufLen_ = 0;
};

// A read position over a ReaderFile, as a stream reader moves: reads advance it, seeks and skips
// may go past the end (the next read then fails).
class ReadCursor {
public:
    explicit ReadCursor(ReaderFile& file, std::uint64_t pos = 0) : file_(file), pos_(pos) {}

    std::uint64_t Pos() const { return pos_; }
    void Seek(std::uint64_t pos) { pos_ = pos; }
    void Skip(std::uint64_t n) { pos_ = n > UINT64_MAX - pos_ ? UINT64_MAX : pos_ + n; }

    // Exactly n bytes, or false (the position is then unchanged).
    bool Read(std::size_t n, ByteView& out);
    bool U8(std::uint8_t& v);
    bool LE16(std::uint16_t& v);
    bool LE32(std::uint32_t& v);
    bool LE64(std::uint64_t& v);

private:
    ReaderFile& file_;
    std::uint64_t pos_;
};

} // namespace qv
