/*
 * Builds RIFF AVI files byte by byte from nested chunk helpers and walks finished files to record
 * where their top-level chunks and movie list sit. It also provides file helpers that copy and
 * compare while keeping holes, so that files larger than a gigabyte stay cheap, and runs external
 * tools with their standard output captured. ParseAvi and SameRange are what the write checks use
 * to prove a file kept its layout and its movie bytes.
 */
#include "AVITagTestSupport.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Bytes.h"

// posix_spawnp takes the environment explicitly; the tools inherit this process's own environment.
extern char** environ;

namespace qv::test {

Bytes Cat(const std::vector<Bytes>& parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Filled(std::size_t n, std::uint8_t value) {
    return Bytes(n, value);
}

// The header is the four-character id plus a little-endian size that counts the data without
// padding. An odd size gets a zero pad byte outside that count: 3 data bytes give a size field of
// 3 and 12 bytes in all.
Bytes Chunk(std::string_view id, const Bytes& data) {
    Bytes out;
    AppendBytes(out, id);
    AppendLE32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() & 1) out.push_back(0);
    return out;
}

// A terminating zero is stored with the text: "Original" becomes 9 bytes of data, padded to 10.
Bytes Chunk(std::string_view id, std::string_view text) {
    Bytes data(text.begin(), text.end());
    data.push_back(0);
    return Chunk(id, data);
}

// The list type is the first four bytes of the data, so the list's size counts the type plus all
// parts.
Bytes List(std::string_view type, const std::vector<Bytes>& parts) {
    Bytes data;
    AppendBytes(data, type);
    Bytes body = Cat(parts);
    data.insert(data.end(), body.begin(), body.end());
    return Chunk("LIST", data);
}

Bytes Riff(std::string_view form, const std::vector<Bytes>& parts) {
    Bytes data;
    AppendBytes(data, form);
    Bytes body = Cat(parts);
    data.insert(data.end(), body.begin(), body.end());
    return Chunk("RIFF", data);
}

// avih and strh follow the standard AVI header layouts, with the total frame count at offset 16
// and width and height of 16 at offsets 32 and 36.
Bytes MakeAvi(const AviLayout& layout) {
    Bytes avih(56, 0);
    PutLE32(avih, 0, 40000); // 25 frames a second
    PutLE32(avih, 16, static_cast<std::uint32_t>(layout.frames));
    PutLE32(avih, 32, 16);
    PutLE32(avih, 36, 16);
    Bytes strh(56, 0);
    std::memcpy(strh.data(), "vids", 4);
    Bytes strf(40, 0);
    PutLE32(strf, 0, 40);
    std::vector<Bytes> frames;
    Bytes idx;
    // idx1 offsets count from the movi type field, so the first frame chunk starts at 4. Frame i
    // holds 100+2i bytes, always even, so each chunk takes 108+2i bytes: frame 1 sits at 112. The
    // flag value 0x10 marks each frame as a key frame.
    std::uint32_t at = 4;
    for (int i = 0; i < layout.frames; ++i) {
        Bytes frame(100 + 2 * i, static_cast<std::uint8_t>(0x40 + i));
        AppendBytes(idx, "00dc");
        AppendLE32(idx, 0x10);
        AppendLE32(idx, at);
        AppendLE32(idx, static_cast<std::uint32_t>(frame.size()));
        frames.push_back(Chunk("00dc", frame));
        at += static_cast<std::uint32_t>(frames.back().size());
    }
    // The order inside the one RIFF form is hdrl, the caller's chunks, movi, idx1 and then the
    // chunks placed behind the index.
    std::vector<Bytes> parts{
        List("hdrl", {Chunk("avih", avih), List("strl", {Chunk("strh", strh), Chunk("strf", strf)}),
                      Filled(layout.hdrlPadding, 0)})};
    parts.insert(parts.end(), layout.beforeMovi.begin(), layout.beforeMovi.end());
    parts.push_back(List("movi", frames));
    parts.push_back(Chunk("idx1", idx));
    parts.insert(parts.end(), layout.afterIndex.begin(), layout.afterIndex.end());
    return Riff("AVI ", parts);
}

namespace {

// The descriptor is closed when the object goes out of scope. Opening throws on failure, and the
// 0644 mode applies only when a file is created. read is true only when all n bytes were read.
struct File {
    int fd;
    explicit File(const std::string& path, int flags = O_RDONLY)
        : fd(::open(path.c_str(), flags | O_CLOEXEC, 0644)) {
        if (fd < 0) throw std::runtime_error("cannot open " + path);
    }
    ~File() { ::close(fd); }
    bool read(std::uint64_t off, void* p, std::size_t n) const {
        return ::pread(fd, p, n, static_cast<off_t>(off)) == static_cast<ssize_t>(n);
    }
};

} // namespace

// Stops at the first problem, leaving valid false and the reason in problem. On success the form
// must hold exactly one movie list at top level, and topLevel lists names like "LIST:hdrl" with
// their offsets.
AviShape ParseAvi(const std::string& path) {
    AviShape shape;
    File f(path);
    const std::uint64_t size = FileSize(path);
    std::uint8_t h[12];
    if (!f.read(0, h, 12) || std::memcmp(h, "RIFF", 4) != 0 || std::memcmp(h + 8, "AVI ", 4) != 0) {
        shape.problem = "not a RIFF AVI form";
        return shape;
    }
    shape.formEnd = 8 + std::uint64_t(ByteView(h, 12).le32(4));
    if (shape.formEnd > size) {
        shape.problem = "RIFF size past the end of the file";
        return shape;
    }
    int movies = 0;
    std::function<bool(std::uint64_t, std::uint64_t, int)> walk = [&](std::uint64_t off, std::uint64_t end,
                                                                      int depth) -> bool {
        while (off < end) {
            // Inside a list, fewer than 8 trailing bytes are taken as padding; at top level the
            // same bytes are an error.
            if (depth > 0 && end - off < 8) return true; // padding at the end of a list
            if (end - off < 8 || !f.read(off, h, 8)) return (shape.problem = "chunk header cut off"), false;
            const std::string id(reinterpret_cast<char*>(h), 4);
            const std::uint64_t n = ByteView(h, 8).le32(4);
            // next skips the pad byte of an odd chunk, but the bounds check below uses the
            // unpadded size, so a final odd chunk may leave its pad byte outside the parent.
            const std::uint64_t next = off + 8 + n + (n & 1);
            if (off + 8 + n > end) return (shape.problem = id + " runs past its parent"), false;
            std::string name = id;
            if (id == "LIST") {
                if (n < 4 || !f.read(off + 8, h + 8, 4)) return (shape.problem = "short LIST"), false;
                const std::string type(reinterpret_cast<char*>(h + 8), 4);
                name += ":" + type;
                // The movie list is not walked; moviEnd excludes any pad byte.
                if (type == "movi") {
                    if (depth != 0) return (shape.problem = "nested movie list"), false;
                    ++movies;
                    shape.moviPos = off;
                    shape.moviEnd = off + 8 + n;
                } else if (!walk(off + 12, off + 8 + n, depth + 1)) {
                    return false;
                }
            }
            if (depth == 0) {
                shape.topLevel.push_back(name);
                shape.topLevelPos.push_back(off);
            }
            // Clamping keeps a pad byte that falls past the parent from pushing the walk beyond
            // its end.
            off = next > end ? end : next;
        }
        return true;
    };
    if (!walk(12, shape.formEnd, 0)) return shape;
    if (movies != 1) {
        shape.problem = "not exactly one movie list";
        return shape;
    }
    // Further RIFF forms (OpenDML) follow the first one back to back.
    for (std::uint64_t off = shape.formEnd + (shape.formEnd & 1); off < size;) {
        if (!f.read(off, h, 12) || std::memcmp(h, "RIFF", 4) != 0) {
            shape.problem = "bytes behind the RIFF form";
            return shape;
        }
        shape.topLevel.push_back("RIFF:" + std::string(reinterpret_cast<char*>(h + 8), 4));
        shape.topLevelPos.push_back(off);
        off += 8 + std::uint64_t(ByteView(h, 12).le32(4));
    }
    shape.valid = true;
    return shape;
}

// Each call makes a new, uniquely named folder under the build folder; nothing removes it.
std::string TempDir() {
    std::string tmpl = std::string(QV_TEST_BINARY_DIR) + "/avitag-XXXXXX";
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
    return tmpl;
}

void WriteFile(const std::string& path, const Bytes& data) {
    File f(path, O_WRONLY | O_CREAT | O_TRUNC);
    if (::write(f.fd, data.data(), data.size()) != static_cast<ssize_t>(data.size()))
        throw std::runtime_error("write " + path);
}

// A missing file reports size 0.
std::uint64_t FileSize(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

// A short read gives fewer bytes, and a failed read gives none.
Bytes ReadRange(const std::string& path, std::uint64_t off, std::uint64_t n) {
    File f(path);
    Bytes out(static_cast<std::size_t>(n));
    ssize_t got = ::pread(f.fd, out.data(), out.size(), static_cast<off_t>(off));
    out.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return out;
}

Bytes ReadFile(const std::string& path) {
    return ReadRange(path, 0, FileSize(path));
}

// ftruncate sets the full size first, so holes at the end stay holes. Only the ranges that
// SEEK_DATA and SEEK_HOLE report as data are copied; the gaps between them are never written and
// read back as zeros. Copying stops when no data lies past pos.
void SparseCopy(const std::string& from, const std::string& to) {
    File in(from);
    File out(to, O_WRONLY | O_CREAT | O_TRUNC);
    const std::uint64_t size = FileSize(from);
    if (::ftruncate(out.fd, static_cast<off_t>(size)) != 0) throw std::runtime_error("ftruncate");
    std::vector<char> buf(1 << 20);
    off_t pos = 0;
    while (static_cast<std::uint64_t>(pos) < size) {
        off_t data = ::lseek(in.fd, pos, SEEK_DATA);
        if (data < 0) break;
        off_t hole = ::lseek(in.fd, data, SEEK_HOLE);
        for (off_t p = data; p < hole;) {
            ssize_t n = ::pread(in.fd, buf.data(), std::min<off_t>(hole - p, off_t(buf.size())), p);
            if (n <= 0 || ::pwrite(out.fd, buf.data(), static_cast<std::size_t>(n), p) != n)
                throw std::runtime_error("copy");
            p += n;
        }
        pos = hole;
    }
}

// Both files must have all n bytes. When neither has data at pos, both read as zeros up to the
// nearer next data, so that span is skipped unread. Otherwise up to 1 MiB is read from each and
// compared.
bool SameRange(const std::string& a, const std::string& b, std::uint64_t off, std::uint64_t n) {
    File fa(a), fb(b);
    std::vector<char> ba(1 << 20), bb(1 << 20);
    const off_t end = static_cast<off_t>(off + n);
    off_t pos = static_cast<off_t>(off);
    while (pos < end) {
        off_t da = ::lseek(fa.fd, pos, SEEK_DATA), db = ::lseek(fb.fd, pos, SEEK_DATA);
        if (da < 0) da = end;
        if (db < 0) db = end;
        const off_t skip = std::min(da, db);
        if (skip > pos) { // a hole in both files
            pos = std::min(skip, end);
            continue;
        }
        const std::size_t len = static_cast<std::size_t>(std::min<off_t>(end - pos, off_t(ba.size())));
        if (::pread(fa.fd, ba.data(), len, pos) != static_cast<ssize_t>(len) ||
            ::pread(fb.fd, bb.data(), len, pos) != static_cast<ssize_t>(len) ||
            std::memcmp(ba.data(), bb.data(), len) != 0)
            return false;
        pos += static_cast<off_t>(len);
    }
    return true;
}

// Standard output goes to a pipe and standard error to /dev/null. O_CLOEXEC keeps both pipe ends
// out of the child except the dup2 copy on fd 1. The parent closes its write end before reading,
// so the read loop ends when the child's output closes. The result is the exit code, or -1 if
// spawning failed or the child did not exit normally.
int Run(const std::vector<std::string>& argv, std::string* output) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    ::close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    if (rc != 0) return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (output) *output = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HaveTool(const std::string& name) {
    // The shell's command -v exits with 0 only when the name is found.
    return Run({"sh", "-c", "command -v " + name}) == 0;
}

// Codec names, frame counts and the stream count serve as a fingerprint that must match before and
// after a write; an empty string means ffprobe failed.
std::string ProbeStreams(const std::string& path) {
    std::string out;
    if (Run({"ffprobe", "-v", "error", "-show_entries", "stream=codec_name,nb_frames:format=nb_streams",
             "-of", "compact", path},
            &out) != 0)
        return {};
    return out;
}

} // namespace qv::test
