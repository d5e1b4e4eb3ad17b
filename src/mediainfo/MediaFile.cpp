/*
 * Serves a file's bytes, or bytes in memory, to the readers through three cached buffers. Serve
 * picks the head, the tail or the moving window and loads the one that is missing. Load fills a
 * buffer from memory, from the descriptor, or from the descriptor with saved patches laid over it.
 * Every public read clears the failure flag first, so LastReadFailed speaks only of the latest
 * read.
 */
#include "mediainfo/MediaFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <cstring>
#include <unistd.h>

namespace qv {

// Each patch is clipped to the range asked for. With start 100, n 50 and a 100-byte patch at
// offset 120, its first 30 bytes go to dst + 20. Later patches win where two overlap.
void ApplyPatches(const std::vector<BytePatch>& patches, std::uint64_t start, std::uint8_t* dst, std::size_t n) {
    for (const BytePatch& p : patches) {
        const std::uint64_t from = std::max(start, p.offset);
        const std::uint64_t to = std::min(start + n, p.offset + p.bytes.size());
        if (from < to)
            std::memcpy(dst + (from - start), p.bytes.data() + (from - p.offset),
                        static_cast<std::size_t>(to - from));
    }
}

bool MediaFile::Open(const std::string& fileName) {
    Close();
    // O_NONBLOCK keeps the open itself from waiting on a FIFO; only regular files are read.
    FileHandle fd(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd) return false;
    return Open(std::move(fd));
}

bool MediaFile::Open(FileHandle fd) {
    Close();
    struct stat st {};
    // When fstat fails, st stays zeroed, so the error given is EINVAL.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    fd_ = std::move(fd);
    // Only SetPatches later makes size_ differ from fileSize_, which Load still needs to know
    // where the file's own bytes end.
    size_ = fileSize_ = static_cast<std::uint64_t>(st.st_size);
    return true;
}

void MediaFile::Open(FileHandle fd, std::uint64_t size) {
    Close();
    fd_ = std::move(fd);
    size_ = fileSize_ = size;
}

void MediaFile::SetPatches(std::uint64_t length, std::vector<BytePatch> patches) {
    patches_ = std::move(patches);
    size_ = length;
    // The buffers hold bytes read without the patches, so they must be reloaded.
    for (Buffer* b : {&head_, &tail_, &window_})
        b->loaded = false;
}

void MediaFile::Open(MediaBytes bytes) {
    Close();
    inMemory_ = true;
    memory_ = bytes;
    size_ = bytes.size();
}

void MediaFile::Close() {
    fd_.reset();
    patches_.clear();
    fileSize_ = 0;
    inMemory_ = false;
    memory_ = {};
    size_ = 0;
    failed_ = false;
    systemReads_ = 0;
    // The byte vectors keep their capacity; only loaded and length mark them empty.
    for (Buffer* b : {&head_, &tail_, &window_}) {
        b->loaded = false;
        b->length = 0;
    }
}

void MediaFile::Load(Buffer& b, std::uint64_t start, std::size_t n) {
    if (b.bytes.size() < n) b.bytes.resize(n);
    ++systemReads_;
    // A read error, or a file that shrank: what was read stays usable.
    bool failed = false;
    std::size_t got = 0;
    if (inMemory_) {
        got = start < memory_.size() ? std::min<std::size_t>(n, memory_.size() - start) : 0;
        if (got) std::memcpy(b.bytes.data(), memory_.data() + start, got);
    } else if (patches_.empty()) {
        got = qv::ReadAt(fd_.get(), start, b.bytes.data(), n, &failed);
    } else {
        // The file's own bytes as far as it has them, the saved ones over them; what lies past
        // its end is all saved (a write only ever cut a file inside a saved region).
        const std::size_t own =
            start < fileSize_ ? static_cast<std::size_t>(std::min<std::uint64_t>(n, fileSize_ - start)) : 0;
        got = own ? qv::ReadAt(fd_.get(), start, b.bytes.data(), own, &failed) : 0;
        // Only a full read of the own bytes extends got to n with zeros past the file's end. A
        // short read keeps got short, and patches are laid only over what was read.
        if (got == own) {
            std::memset(b.bytes.data() + own, 0, n - own);
            got = n;
        }
        ApplyPatches(patches_, start, b.bytes.data(), got);
    }
    if (failed) failed_ = true;
    b.start = start;
    b.length = got;
    b.loaded = true;
}

const MediaFile::Buffer& MediaFile::Serve(std::uint64_t pos, std::size_t n, std::size_t readAhead) {
    if (!head_.loaded && pos < kHeadCache)
        Load(head_, 0, static_cast<std::size_t>(std::min<std::uint64_t>(size_, kHeadCache)));
    for (const Buffer* b : {&head_, &tail_, &window_})
        if (b->Covers(pos, n)) return *b;
    // Only a read that lies in the tail loads it: one that begins further in front would need
    // the window anyway.
    const std::uint64_t tailStart = size_ > kTailCache ? size_ - kTailCache : 0;
    if (!tail_.loaded && pos >= tailStart) {
        Load(tail_, tailStart, static_cast<std::size_t>(size_ - tailStart));
        if (tail_.Covers(pos, n)) return tail_;
    }
    const std::size_t want = std::max({n, readAhead, kWindow});
    Load(window_, pos, static_cast<std::size_t>(std::min<std::uint64_t>(want, size_ - pos)));
    return window_;
}

ByteView MediaFile::ReadAt(std::uint64_t pos, std::size_t n, std::size_t readAhead) {
    failed_ = false;
    if (!IsOpen() || pos >= size_ || n == 0) return {};
    n = static_cast<std::size_t>(std::min<std::uint64_t>(n, size_ - pos));
    const Buffer& b = Serve(pos, n, readAhead);
    // A short load can leave the buffer ending before pos; Covers(pos, 0) then turns that into an
    // empty view.
    return b.Covers(pos, 0) ? b.From(pos, n) : ByteView();
}

ByteView MediaFile::Window(std::uint64_t pos, std::size_t minBytes, std::size_t readAhead) {
    failed_ = false;
    if (!IsOpen() || pos >= size_) return {};
    const std::size_t n =
        static_cast<std::size_t>(std::min<std::uint64_t>(std::max<std::size_t>(minBytes, 1), size_ - pos));
    const Buffer& b = Serve(pos, n, readAhead);
    return b.Covers(pos, 0) ? b.From(pos, SIZE_MAX) : ByteView();
}

ByteView MediaFile::Peek(std::uint64_t pos, std::size_t n) {
    failed_ = false;
    if (!IsOpen() || pos >= size_ || n == 0) return {};
    n = static_cast<std::size_t>(std::min<std::uint64_t>(std::min(n, kPeek), size_ - pos));
    // A look into a head or tail not yet loaded goes through ReadAt, which loads the whole region
    // for the readers that look there later.
    if (!head_.loaded && pos < kHeadCache) return ReadAt(pos, n);
    for (const Buffer* b : {&head_, &tail_, &window_})
        if (b->Covers(pos, n)) return b->From(pos, n);
    const std::uint64_t tailStart = size_ > kTailCache ? size_ - kTailCache : 0;
    if (!tail_.loaded && pos >= tailStart) return ReadAt(pos, n);
    // Exactly n bytes replace the window, so a scan that relied on the window reloads it on its
    // next read.
    Load(window_, pos, n);
    return window_.Covers(pos, 0) ? window_.From(pos, n) : ByteView();
}

bool MediaFile::ReadExact(std::uint64_t pos, std::size_t n, ByteView& out, std::size_t readAhead) {
    out = ReadAt(pos, n, readAhead);
    return out.size() == n;
}

bool ReadCursor::Read(std::size_t n, ByteView& out) {
    // The position moves only on success, so a failed read leaves the place unchanged.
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
