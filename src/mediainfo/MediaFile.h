// Read-only access to one media file for the readers during one request. Regular files only: a
// folder, FIFO or device is refused (a FIFO would block a reader, a device might never end). A
// file is opened once per request, and all readers of that request (MPEG audio and both tag
// readers) read through the same object.
//
// The bytes may also come from memory (a fuzzer's input, a file already read): they are served
// through the same buffers as a file's, so a reader runs the same code either way.
//
// Reads are served from three buffers, so that the many small reads of a header walk or a chunk
// scan cost few system calls. The first 8 KiB and the last 4 KiB are fetched with one read each
// on first use, because every reader looks there (tag headers, the first frames or objects, the
// ID3v1/Lyrics3 footer, the encoder's vendor text, the last Ogg page): a typical file costs open,
// two reads and close. Reads elsewhere go through a moving window of at least 16 KiB, refilled
// from the position read, so walks over many small items (ID3v2 frames, RIFF chunks, a frame
// search through junk) cost one system call per window, not one per item.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/Bytes.h"
#include "platform/FileHandle.h"

namespace qv {

// Bytes in memory that a reader's in-memory entry takes in place of a file.
using MediaBytes = std::span<const std::uint8_t>;

// Bytes that stand in for a file's own at an offset (the saved state of an interrupted write).
struct BytePatch {
    std::uint64_t offset = 0;
    std::vector<std::uint8_t> bytes;
};
// Copies the parts of the patches that fall into [start, start + n) over dst.
void ApplyPatches(const std::vector<BytePatch>& patches, std::uint64_t start, std::uint8_t* dst, std::size_t n);

class MediaFile {
public:
    static constexpr std::size_t kHeadCache = 4096;
    static constexpr std::size_t kTailCache = 4096;
    static constexpr std::size_t kWindow = 16384;
    static constexpr std::size_t kPeek = 4096;

    MediaFile() = default;
    ~MediaFile() { Close(); }
    MediaFile(const MediaFile&) = delete;
    MediaFile& operator=(const MediaFile&) = delete;

    // False with errno set when the file cannot be opened or is no regular file (EISDIR for a
    // folder, EINVAL for anything else).
    bool Open(const std::string& fileName);
    // Takes an open descriptor (refused like a name when it is no regular file).
    bool Open(FileHandle fd);
    // Takes an open regular file whose size the caller has just asked for.
    void Open(FileHandle fd, std::uint64_t size);
    // Serves the bytes as the file's content; they must outlive the reads.
    void Open(MediaBytes bytes);
    // Serves the open file as `length` bytes with the patches over its own: the file as it was
    // before an interrupted write that could not be undone. Bytes past the file's end that no
    // patch covers read as missing.
    void SetPatches(std::uint64_t length, std::vector<BytePatch> patches);
    void Close();
    bool IsOpen() const { return fd_.ok() || inMemory_; }
    std::uint64_t Size() const { return size_; }

    // The bytes [pos, pos + n) as far as the file holds them: fewer at its end, none past it.
    // When the window must be refilled, at least readAhead bytes are fetched (never fewer than
    // kWindow, so a hint only ever widens the window). The view stays
    // valid until the next read: a caller that reads again while it still needs bytes copies
    // them first.
    ByteView ReadAt(std::uint64_t pos, std::size_t n, std::size_t readAhead = kWindow);

    // The bytes from pos to the end of the buffer that holds them, at least minBytes of them when
    // the file holds them. For scans that step through a file.
    ByteView Window(std::uint64_t pos, std::size_t minBytes, std::size_t readAhead = kWindow);

    // A single look at up to kPeek bytes somewhere in the file: loads only those bytes when no
    // buffer holds them (a window's read-ahead would be wasted on one look).
    ByteView Peek(std::uint64_t pos, std::size_t n);

    // Exactly n bytes at pos, or false.
    bool ReadExact(std::uint64_t pos, std::size_t n, ByteView& out, std::size_t readAhead = kWindow);

    // True when the last read met a system error: it then gave only what was read before the
    // error, so a reader that must tell a short file from a failing one asks here.
    bool LastReadFailed() const { return failed_; }

    // The system reads issued since Open: what the buffers save.
    std::size_t SystemReads() const { return systemReads_; }

private:
    struct Buffer {
        std::uint64_t start = 0;
        std::size_t length = 0;
        std::vector<std::uint8_t> bytes; // at least length long; kept between refills
        bool loaded = false;
        bool Covers(std::uint64_t pos, std::size_t n) const {
            return loaded && pos >= start && pos - start <= length && n <= length - (pos - start);
        }
        ByteView From(std::uint64_t pos, std::size_t n) const {
            return ByteView(bytes.data(), length).sub(static_cast<std::size_t>(pos - start), n);
        }
    };
    // The buffer that holds [pos, pos + n) after loading what is missing; n is within the file.
    const Buffer& Serve(std::uint64_t pos, std::size_t n, std::size_t readAhead);
    void Load(Buffer& b, std::uint64_t start, std::size_t n);

    FileHandle fd_;
    std::uint64_t fileSize_ = 0; // of the file itself, when patches make Size() differ
    std::vector<BytePatch> patches_;
    bool inMemory_ = false;
    MediaBytes memory_;
    std::uint64_t size_ = 0;
    bool failed_ = false;
    std::size_t systemReads_ = 0;
    Buffer head_, tail_, window_;
};

// A read position over a MediaFile, as a stream reader moves: reads advance it, seeks and skips
// may go past the end (the next read then fails).
class ReadCursor {
public:
    explicit ReadCursor(MediaFile& file, std::uint64_t pos = 0) : file_(file), pos_(pos) {}

    std::uint64_t Pos() const { return pos_; }
    void Seek(std::uint64_t pos) { pos_ = pos; }
    void Skip(std::uint64_t n) { pos_ = n > UINT64_MAX - pos_ ? UINT64_MAX : pos_ + n; }

    // Exactly n bytes, or false (the position is then unchanged). The view stays valid until the
    // next read of the file.
    bool Read(std::size_t n, ByteView& out);
    bool U8(std::uint8_t& v);
    bool LE16(std::uint16_t& v);
    bool LE32(std::uint32_t& v);
    bool LE64(std::uint64_t& v);

private:
    MediaFile& file_;
    std::uint64_t pos_;
};

} // namespace qv
