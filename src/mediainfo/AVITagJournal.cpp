/*
 * Saves, checks, applies and removes the tag writer's crash journal. EncodeJournal and
 * DecodeJournal turn a Journal into bytes and back: a magic text, the file's device, inode and old
 * length, the saved regions, and a closing checksum over everything before it. SaveJournal puts
 * those bytes beside the video through a temporary name, and RemoveJournal deletes them.
 * LoadJournal reads them back and checks that they belong to the open file. RestoreFromJournal
 * writes the regions back and cuts the file to its old length. OpenAviForReading runs that undo
 * before any read, or hands the journal to the reader when the file cannot be written.
 */
#include "mediainfo/AVITagJournal.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "mediainfo/AVITag.h"
#include "platform/Bytes.h"
#include "platform/FileSys.h"

namespace qv::avitag {
namespace {

// Eight bytes at the start of every journal; a file without them is never taken for a journal.
constexpr std::string_view kMagic = "QVTAGJ01";
// Caps the region count read from a journal, so a damaged count cannot make the decoder loop over
// billions of entries.
constexpr std::size_t kMaxRegions = 16;

// The 64-bit FNV-1a hash (well-known offset basis and prime). It detects a torn or damaged
// journal; it is not a secret.
std::uint64_t Fnv1a(const std::uint8_t* p, std::size_t n) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (std::size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 0x100000001b3ULL;
    return h;
}

} // namespace

// Layout, all little-endian: magic (8), device, inode and length (8 each), region count (4), then
// for each region its offset (8), its byte count (8) and its bytes, and finally the checksum (8).
std::vector<std::uint8_t> EncodeJournal(const Journal& j) {
    std::vector<std::uint8_t> out;
    AppendBytes(out, kMagic);
    AppendLE64(out, j.device);
    AppendLE64(out, j.inode);
    AppendLE64(out, j.length);
    AppendLE32(out, static_cast<std::uint32_t>(j.regions.size()));
    for (const JournalRegion& r : j.regions) {
        AppendLE64(out, r.offset);
        AppendLE64(out, r.bytes.size());
        out.insert(out.end(), r.bytes.begin(), r.bytes.end());
    }
    // The checksum covers the magic and every field. A journal cut short by a crash then fails
    // DecodeJournal instead of restoring part of the data.
    AppendLE64(out, Fnv1a(out.data(), out.size()));
    return out;
}

// Fills `j` only partly when it fails, so callers must ignore `j` after false.
bool DecodeJournal(const std::vector<std::uint8_t>& bytes, Journal& j) {
    ByteView v(bytes);
    // 44 bytes is the smallest journal: 8 of magic plus 36 of fixed fields (device 8, inode 8,
    // length 8, count 4, checksum 8). With zero regions the last check needs exactly 44.
    if (v.size() < kMagic.size() + 36 || !v.matches(0, kMagic)) return false;
    // `body` is everything before the trailing checksum. The region walk below must end exactly
    // there.
    const std::size_t body = v.size() - 8;
    if (v.le64(body) != Fnv1a(v.data(), body)) return false;
    std::size_t off = kMagic.size();
    j.device = v.le64(off);
    j.inode = v.le64(off + 8);
    j.length = v.le64(off + 16);
    const std::uint32_t count = v.le32(off + 24);
    off += 28;
    if (count > kMaxRegions) return false;
    j.regions.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        // Each region needs 16 header bytes before the checksum starts; without that, its offset
        // and size would be read out of the checksum.
        if (!v.has(off, 16) || off + 16 > body) return false;
        JournalRegion r;
        r.offset = v.le64(off);
        const std::uint64_t n = v.le64(off + 8);
        off += 16;
        // Written as `n > body - off` rather than `off + n > body`, so a huge `n` from the file
        // cannot wrap around.
        if (n > body - off) return false;
        ByteView b = v.sub(off, static_cast<std::size_t>(n));
        r.bytes.assign(b.data(), b.data() + b.size());
        // Each region must lie inside the old length. Writing it back therefore never leaves bytes
        // past the point where RestoreFromJournal truncates.
        if (r.offset > j.length || r.bytes.size() > j.length - r.offset) return false;
        off += static_cast<std::size_t>(n);
        j.regions.push_back(std::move(r));
    }
    // Leftover bytes between the last region and the checksum mean the count and the content
    // disagree, so the journal is refused.
    return off == body;
}

// The journal reaches its final name only once complete and flushed. A crash before the rename
// leaves only the ".new" file, which readers delete as a write that never touched the video.
bool SaveJournal(const std::string& fileName, const Journal& j, std::uint32_t fileMode) {
    const std::string path = AviTagJournalPath(fileName);
    const std::string tmp = path + ".new";
    const std::vector<std::uint8_t> bytes = EncodeJournal(j);
    FileHandle fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd) return false;
    // Keeps the video's read bits and always adds owner read and write. For example, mode 0440
    // gives 0640 and 0644 stays 0644.
    bool ok = ::fchmod(fd.get(), (fileMode & 0444) | 0600) == 0;
    ok = ok && WriteAllAt(fd.get(), 0, bytes.data(), bytes.size());
    // Test hook point: the bytes are written but neither flushed nor renamed.
    if (ok) AviTagStep(AviTagWriteStep::JournalSaved);
    ok = ok && ::fsync(fd.get()) == 0;
    // close runs even after an earlier failure, because it sits on the left of `&&`. Its error
    // still counts, since a delayed write error can surface there.
    ok = fd.close() && ok;
    // On any failure the temporary file is deleted and the real journal name is never created. The
    // caller must then leave the video untouched.
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Flushes the folder so the rename itself survives a power loss, not only the journal's bytes.
    FsyncFolderOf(fileName);
    return true;
}

bool RemoveJournal(const std::string& fileName) {
    // A journal that is already gone counts as removed.
    bool ok = ::unlink(AviTagJournalPath(fileName).c_str()) == 0 || errno == ENOENT;
    FsyncFolderOf(fileName);
    return ok;
}

// Returns None only when the journal path does not exist. Any other lstat failure, or an
// unreadable or undecodable journal, is Damaged.
JournalState LoadJournal(const std::string& fileName, int fd, Journal& j) {
    const std::string path = AviTagJournalPath(fileName);
    struct stat js;
    // lstat does not follow a symbolic link at the journal path; the S_ISREG check below then
    // reports a link as Damaged.
    if (::lstat(path.c_str(), &js) != 0) return errno == ENOENT ? JournalState::None : JournalState::Damaged;
    if (!S_ISREG(js.st_mode)) return JournalState::Damaged;
    auto text = ReadWholeFile(path);
    if (!text) return JournalState::Damaged;
    std::vector<std::uint8_t> bytes(text->begin(), text->end());
    if (!DecodeJournal(bytes, j)) return JournalState::Damaged;
    struct stat st;
    if (::fstat(fd, &st) != 0) return JournalState::Damaged;
    // The same name now denotes another file (replaced or renamed over), so the saved bytes must
    // not be written into it.
    if (static_cast<std::uint64_t>(st.st_dev) != j.device || static_cast<std::uint64_t>(st.st_ino) != j.inode)
        return JournalState::Stale;
    return JournalState::Valid;
}

// Both names are checked, because a crash can leave either one behind.
bool JournalLeftovers(const std::string& fileName) {
    const std::string path = AviTagJournalPath(fileName);
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 || ::lstat((path + ".new").c_str(), &st) == 0;
}

// On success `fd` holds a shared lock (when locks work), and `before` is set only in the read-only
// case.
int OpenAviForReading(const std::string& fileName, FileHandle& fd, std::optional<Journal>& before) {
    before.reset();
    // O_NONBLOCK keeps the open from hanging on a FIFO. The S_ISREG check below then refuses it.
    fd.reset(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd) return itOpenError;
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) return itReadError;
    if (!S_ISREG(st.st_mode)) {
        // errno is saved before fd.reset() so that closing the descriptor cannot overwrite it.
        const int why = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        fd.reset();
        errno = why;
        return itOpenError;
    }
    // A file system without locks (some network mounts) is read as it stands: no writer of ours
    // could have locked it either.
    bool locks = LockFile(fd.get(), LOCK_SH);
    // ENOLCK and EOPNOTSUPP mean the file system has no flock; any other failure refuses the file.
    if (!locks && errno != ENOLCK && errno != EOPNOTSUPP) return itOpenError;
    // Writers hold the exclusive lock from before their journal exists until it is gone, so what
    // a shared lock finds was left by a write that never finished.
    if (!JournalLeftovers(fileName)) return itOk;
    // The undo writes the file, so it runs under the same exclusive lock writers use. This keeps a
    // live writer from racing it.
    if (locks && !LockFile(fd.get(), LOCK_EX)) return itOpenError;
    ::unlink((AviTagJournalPath(fileName) + ".new").c_str());
    Journal j;
    // None: only a ".new" file was present, and it was just removed. Stale: the journal is removed
    // and the file read as it stands.
    switch (LoadJournal(fileName, fd.get(), j)) {
    case JournalState::None:
        break;
    case JournalState::Damaged:
        return itJournalFailed;
    case JournalState::Stale:
        RemoveJournal(fileName);
        break;
    case JournalState::Valid: {
        // The lock stays with fd; the undo writes through a second descriptor.
        FileHandle rw(::open(fileName.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
        if (rw) {
            // A journal that cannot be applied fails the read, rather than letting it see a
            // half-written file.
            if (!RestoreFromJournal(fileName, rw.get())) return itJournalFailed;
        } else if (errno == EACCES || errno == EPERM || errno == EROFS) {
            // The file cannot be written (no permission, read-only mount). The journal stays in
            // place, and the caller reads the old bytes through `before`.
            before = std::move(j);
        } else {
            return itJournalFailed;
        }
        break;
    }
    }
    // Goes back from exclusive to shared, so other readers are not held out while this one reads.
    return !locks || LockFile(fd.get(), LOCK_SH) ? itOk : itOpenError;
}

// The caller must already hold the exclusive lock on `fd`, opened for writing.
bool RestoreFromJournal(const std::string& fileName, int fd) {
    // A journal left under its temporary name was never complete; the file was not touched.
    ::unlink((AviTagJournalPath(fileName) + ".new").c_str());
    Journal j;
    switch (LoadJournal(fileName, fd, j)) {
    case JournalState::None:
        return true;
    case JournalState::Damaged:
        return false;
    case JournalState::Stale:
        return RemoveJournal(fileName);
    case JournalState::Valid:
        break;
    }
    // The regions are written first, then the file is cut to its old length. This also removes
    // anything the interrupted write appended past the original end.
    for (const JournalRegion& r : j.regions)
        if (!WriteAllAt(fd, r.offset, r.bytes.data(), r.bytes.size())) return false;
    if (::ftruncate(fd, static_cast<off_t>(j.length)) != 0) return false;
    // The restored bytes are flushed before the journal is deleted. Otherwise a crash could lose
    // both the journal and the undo.
    if (::fsync(fd) != 0) return false;
    return RemoveJournal(fileName);
}

} // namespace qv::avitag
