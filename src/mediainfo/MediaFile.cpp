#include "mediainfo/MediaFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

bool MediaFile::Open(const std::string& fileName) {
    Close();
    int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return false;
    }
    fd_ = fd;
    size_ = st.st_size;
    return true;
}

void MediaFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
    head_ = Window{};
    tail_ = Window{};
    window_ = Window{};
}

std::int64_t MediaFile::RawRead(std::int64_t off, std::size_t n, std::uint8_t* dst) {
    std::size_t done = 0;
    while (done < n) {
        ssize_t r =
            ::pread(fd_, dst + done, n - done, static_cast<off_t>(off + static_cast<std::int64_t>(done)));
        if (r < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (r == 0) break;
        done += static_cast<std::size_t>(r);
    }
    return static_cast<std::int64_t>(done);
}

bool MediaFile::Load(Window& w, std::int64_t start, std::size_t n) {
    w.start = start;
    w.bytes.resize(n);
    std::int64_t got = RawRead(start, n, w.bytes.data());
    if (got < 0) return false;
    w.bytes.resize(static_cast<std::size_t>(got));
    w.loaded = true;
    return true;
}

std::int64_t MediaFile::ReadAt(std::int64_t off, std::size_t n, std::uint8_t* dst) {
    if (fd_ < 0 || off < 0) return -1;
    if (off >= size_ || n == 0) return 0;
    const std::size_t avail = static_cast<std::size_t>(size_ - off);
    if (n > avail) n = avail;
    const std::int64_t end = off + static_cast<std::int64_t>(n);
    if (!head_.loaded && off < static_cast<std::int64_t>(kHeadCache))
        if (!Load(head_, 0, static_cast<std::size_t>(std::min<std::int64_t>(size_, kHeadCache)))) return -1;
    const std::int64_t tailStart = std::max<std::int64_t>(0, size_ - static_cast<std::int64_t>(kTailCache));
    if (!tail_.loaded && end > tailStart && !head_.Covers(off, n))
        if (!Load(tail_, tailStart, static_cast<std::size_t>(size_ - tailStart))) return -1;
    if (!head_.Covers(off, n) && !tail_.Covers(off, n) && !window_.Covers(off, n) && n <= kWindow)
        if (!Load(window_, off, static_cast<std::size_t>(std::min<std::int64_t>(size_ - off, kWindow))))
            return -1;
    for (const Window* w : {&head_, &tail_, &window_}) {
        if (w->Covers(off, n)) {
            std::memcpy(dst, w->bytes.data() + (off - w->start), n);
            return static_cast<std::int64_t>(n);
        }
    }
    return RawRead(off, n, dst);
}

bool MediaFile::ReadAt(std::int64_t off, std::size_t n, std::vector<std::uint8_t>& out) {
    out.resize(n);
    std::int64_t got = ReadAt(off, n, out.data());
    if (got < 0) {
        out.clear();
        return false;
    }
    out.resize(static_cast<std::size_t>(got));
    return true;
}

} // namespace qv
