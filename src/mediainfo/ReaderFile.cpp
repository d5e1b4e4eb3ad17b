/*
 * Reads one regular file by position through a single reusable buffer. ReadAt answers from the
 * buffer when the request lies wholly inside it, and otherwise refills it from the requested
 * position with at least the read-ahead size. Window and ReadExact are built on ReadAt, and
 * ReadCursor turns ReadExact into sequential reads of little-endian integers. Every returned view
 * points into the buffer, so any later read may overwrite or reallocate what an earlier view
 * shows.
 */
#include "mediainfo/ReaderFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

ReaderFile::~ReaderFile() {
    Close();
}

bool ReaderFile::Open(const std::string& fileName) {
    // Closing first means a reopen releases the earlier descriptor and empties the window, and a
    // failed open leaves the object closed.
    Close();
    // O_NONBLOCK keeps the open itself from waiting on a FIFO; only regular files are read.
    int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    size_ = static_cast<std::uint64_t>(st.st_size);
    bufPos_ = 0;
    bufLen_ = 0;
    return true;
}

void ReaderFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
    bufLen_ = 0;
}

ByteView ReaderFile::ReadAt(std::uint64_t pos, std::size_t n, std::size_t readAhead) {
    if (fd_ < 0 || pos >= size_) return {};
    std::size_t avail = static_cast<std::size_t>(std::min<std::uint64_t>(n, size_ - pos));
    // The offset test comes first so that bufLen_ minus the offset cannot wrap. For example, with
    // a window at 1000 holding 8192 bytes, a request at 9000 for 100 bytes is served; at 9100 only
    // 92 bytes remain, so it refills.
    if (pos >= bufPos_ && pos - bufPos_ <= bufLen_ && avail <= bufLen_ - (pos - bufPos_))
        return ByteView(buf_.data() + (pos - bufPos_), avail);

    std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(std::max(avail, readAhead), size_ - pos));
    if (buf_.size() < want) buf_.resize(want);
    std::size_t got = 0;
    while (got < want) {
        // Short reads are retried from where they stopped, and an interrupted call is repeated.
        ssize_t r = ::pread(fd_, buf_.data() + got, want - got, static_cast<off_t>(pos + got));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break; // a file that shrank, or a read error: what was read stays usable
        got += static_cast<std::size_t>(r);
    }
    bufPos_ = pos;
    // The window records only what was actually read, so the hit test above never serves bytes
    // that were not filled.
    bufLen_ = got;
    return ByteView(buf_.data(), std::min(avail, got));
}

ByteView ReaderFile::Window(std::uint64_t pos, std::size_t minBytes, std::size_t readAhead) {
    ByteView b = ReadAt(pos, minBytes, readAhead);
    if (b.empty()) return b;
    // After a hit or a refill, pos lies inside the window, so this is the rest of the buffered
    // data and may be longer than minBytes.
    return ByteView(b.data(), bufLen_ - (pos - bufPos_));
}

bool ReaderFile::ReadExact(std::uint64_t pos, std::size_t n, ByteView& out, std::size_t readAhead) {
    out = ReadAt(pos, n, readAhead);
    // A short view, whether at the end of the file or after a read error, gives false, and out
    // still holds the bytes that were read.
    return out.size() == n;
}

bool ReadCursor::Read(std::size_t n, ByteView& out) {
    if (!file_.ReadExact(pos_, n, out)) return false;
    pos_ += n;
    return true;
}

bool ReadCursor::U8(std::uint8_t& v) {
    ByteView b;
    if (!Read(1, b)) return false;
    v = b.u8(0);
    return true;
}

// v is assigned only on success and keeps its old value when fewer than two bytes remain.
bool ReadCursor::LE16(std::uint16_t& v) {
    ByteView b;
    if (!Read(2, b)) return false;
    v = b.le16(0);
    return true;
}

bool ReadCursor::LE32(std::uint32_t& v) {
    ByteView b;
    if (!Read(4, b)) return false;
    v = b.le32(0);
    return true;
}

bool ReadCursor::LE64(std::uint64_t& v) {
    ByteView b;
    if (!Read(8, b)) return false;
    v = b.le64(0);
    return true;
}

} // namespace qv
