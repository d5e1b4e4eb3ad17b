#include "mediainfo/AVITagWalk.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>
#include <unistd.h>

#include "mediainfo/AVITag.h"
#include "platform/Bytes.h"
#include "platform/FileHandle.h"

namespace qv::avitag {

bool FileReader::read(std::uint64_t off, void* dst, std::size_t n) {
    if (fd_ >= 0 && patches_) {
        if (off > size_ || n > size_ - off) return false;
        auto* d = static_cast<std::uint8_t*>(dst);
        const std::size_t own =
            off < fileSize_ ? static_cast<std::size_t>(std::min<std::uint64_t>(n, fileSize_ - off)) : 0;
        if (own && !ReadAllAt(fd_, off, d, own)) return false;
        std::memset(d + own, 0, n - own);
        ApplyPatches(*patches_, off, d, n);
        return true;
    }
    if (fd_ >= 0) return ReadAllAt(fd_, off, dst, n);
    if (off > memory_.size() || n > memory_.size() - off) return false;
    if (n) std::memcpy(dst, memory_.data() + off, n);
    return true;
}

bool FileReader::copy(std::uint64_t off, std::uint64_t n, std::vector<std::uint8_t>& out) {
    while (n > 0) {
        std::size_t piece = n < buf_.size() ? static_cast<std::size_t>(n) : buf_.size();
        if (!read(off, buf_.data(), piece)) return false;
        out.insert(out.end(), buf_.begin(), buf_.begin() + static_cast<std::ptrdiff_t>(piece));
        off += piece;
        n -= piece;
    }
    return true;
}

namespace {

// Deeper nesting than this is not an AVI file but an attempt to exhaust the stack.
constexpr int kMaxDepth = 32;

void PatchSize(std::vector<std::uint8_t>& out, std::size_t sizeField) {
    std::uint64_t size = out.size() - sizeField - 4;
    PutLE32(std::span(out), sizeField, static_cast<std::uint32_t>(size));
}

class Walker {
public:
    Walker(FileReader& file, bool head) : file_(file), head_(head) {}

    HeadCopy* headOut = nullptr;
    TailCopy* tailOut = nullptr;
    bool done = false;

    // Walks the chunks of [off, end) at the given depth into out. 0 or a result code.
    int walk(std::uint64_t off, std::uint64_t end, int depth, std::vector<std::uint8_t>& out) {
        if (depth > kMaxDepth) return itBadStructure;
        while (!done && end - off >= 8) {
            std::uint8_t hdr[12];
            if (!file_.read(off, hdr, 8)) return itReadError;
            ByteView h(hdr, 8);
            const std::string id = h.fourcc(0);
            const std::uint64_t size = h.le32(4);
            const std::uint64_t data = off + 8;
            // A missing pad byte after the last chunk of a region is tolerated.
            std::uint64_t next = data + size + (size & 1);
            const bool fits = size <= end - data;
            if (fits && next > end) next = end;

            if (head_ && depth == 0 && id == "LIST" && size >= 4 && end - data >= 4) {
                if (!file_.read(data, hdr + 8, 4)) return itReadError;
                if (ByteView(hdr, 12).matches(8, "movi")) {
                    // Where the movie list ends may lie past the end of a cut-off file; the
                    // caller refuses that.
                    headOut->moviPos = off;
                    headOut->resume = data + size + (size & 1);
                    done = true;
                    return 0;
                }
            }
            if (!fits || (id == "LIST" && size < 4)) {
                // A chunk that claims more than its region holds: in the header part that is a
                // damaged file; behind the index the bytes are kept as they are.
                if (head_) return itBadStructure;
                if (depth == 0) tailOut->damagedAt = out.size();
                return file_.copy(off, end - off, out) ? 0 : itReadError;
            }

            if (id == "LIST") {
                if (!file_.read(data, hdr + 8, 4)) return itReadError;
                const std::string type = ByteView(hdr, 12).fourcc(8);
                if (type == "movi") {
                    if (head_) return itBadStructure; // not at the top level
                    // A further movie list behind the first one is copied whole, never walked.
                    if (!file_.copy(off, next - off, out)) return itReadError;
                } else if (type == "INFO") {
                    // dropped: the new INFO list replaces it
                } else if (type == "MID ") {
                    // The list's own header is dropped; its chunks go into the enclosing list.
                    if (int rc = walk(data + 4, data + size, depth + 1, out)) return rc;
                } else {
                    const std::size_t at = out.size();
                    out.insert(out.end(), hdr, hdr + 12);
                    if (int rc = walk(data + 4, data + size, depth + 1, out)) return rc;
                    PatchSize(out, at + 4);
                }
            } else if (id == "JUNK") {
                // filler: dropped, the new filler is made in front of the movie list
            } else if (id == "idx1" && depth == 0) {
                if (head_) return itNoMovieList;
                tailOut->resume = next;
                out.clear();
            } else if (size > 0) {
                out.insert(out.end(), hdr, hdr + 8);
                if (!file_.copy(data, size, out)) return itReadError;
                if (size & 1) out.push_back(0);
            }
            off = next;
        }
        // Fewer than 8 bytes left in a region cannot hold a chunk: they are padding and dropped.
        return 0;
    }

private:
    FileReader& file_;
    bool head_;
};

} // namespace

int CopyHead(FileReader& file, HeadCopy& head) {
    head.bytes.clear();
    AppendBytes(head.bytes, "RIFF");
    AppendLE32(head.bytes, 0);
    AppendBytes(head.bytes, "AVI ");
    Walker w(file, true);
    w.headOut = &head;
    if (int rc = w.walk(12, file.size(), 0, head.bytes)) return rc;
    return w.done ? 0 : itNoMovieList;
}

int CopyTail(FileReader& file, std::uint64_t from, std::uint64_t end, TailCopy& tail) {
    tail.bytes.clear();
    tail.resume = from;
    Walker w(file, false);
    w.tailOut = &tail;
    return w.walk(from, end, 0, tail.bytes);
}

} // namespace qv::avitag
