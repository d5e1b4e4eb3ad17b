// Read-only access to one media file for the readers. A file is opened once per request and
// every reader of that request (MPEG audio and both tag readers) reads through the same
// handle. The first and last few KiB are fetched with one read each on first use, because
// every reader looks there (tag headers, the first frames, the ID3v1/Lyrics3 footer, the
// encoder's vendor text), so a typical file costs open, two reads and close. Reads elsewhere go
// through a moving 16 KiB window, so walks over many small items (ID3v2 frames, RIFF chunks, a
// frame search through junk) cost one system call per window, not one per item.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qv {

class MediaFile {
public:
    MediaFile() = default;
    explicit MediaFile(const std::string& fileName) { Open(fileName); }
    ~MediaFile() { Close(); }
    MediaFile(const MediaFile&) = delete;
    MediaFile& operator=(const MediaFile&) = delete;

    // Regular files only: a folder, FIFO or device is refused (a FIFO would block the reader).
    bool Open(const std::string& fileName);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    std::int64_t Size() const { return size_; }

    // Reads up to n bytes at off into dst; returns the count read (short at the end of the file,
    // 0 at or past it), or -1 on an error or a negative offset.
    std::int64_t ReadAt(std::int64_t off, std::size_t n, std::uint8_t* dst);
    // The same into out (resized to the count read); false on an error.
    bool ReadAt(std::int64_t off, std::size_t n, std::vector<std::uint8_t>& out);

    static constexpr std::size_t kHeadCache = 8192;
    static constexpr std::size_t kTailCache = 4096;
    static constexpr std::size_t kWindow = 16384;

private:
    struct Window {
        std::int64_t start = 0;
        std::vector<std::uint8_t> bytes;
        bool loaded = false;
        bool Covers(std::int64_t off, std::size_t n) const {
            return loaded && off >= start &&
                   off - start + static_cast<std::int64_t>(n) <= static_cast<std::int64_t>(bytes.size());
        }
    };
    std::int64_t RawRead(std::int64_t off, std::size_t n, std::uint8_t* dst);
    bool Load(Window& w, std::int64_t start, std::size_t n);

    int fd_ = -1;
    std::int64_t size_ = 0;
    Window head_, tail_, window_;
};

} // namespace qv
