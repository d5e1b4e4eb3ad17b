/*
 * Maps the per-user, per-desktop instance record from POSIX shared memory and converts between its
 * fixed little-endian byte layout and plain field values. OpenNamed opens or creates the object,
 * refuses it unless its type, owner, permission bits and size are right, and hands the mapping to
 * a TInstanceRecord that unmaps it on destruction. The window ids, Reserved and Mode are read and
 * written through atomic_ref on the shared bytes. The file name and placement are written byte by
 * byte and read from a private copy of the record. InstanceKey and InstanceRecordName derive the
 * object's name from the effective uid and the environment.
 */
#include "platform/InstanceRecord.h"

#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/TextCodec.h"

namespace qv {
namespace {

// The shared words are stored little-endian whatever the host; atomics work on native words.
constexpr std::uint32_t LeWord(std::uint32_t v) {
    // On a little-endian host the stored and native orders agree. Otherwise the bytes are swapped,
    // e.g. 0x11223344 becomes 0x44332211. Swapping twice restores the value, so the same function
    // serves both load and store.
    if constexpr (std::endian::native == std::endian::little) return v;
    return ((v & 0xFFu) << 24) | ((v & 0xFF00u) << 8) | ((v >> 8) & 0xFF00u) | (v >> 24);
}

// atomic_ref needs each word aligned; the offsets 0, 260 and 308 are multiples of 4, and the mmap
// base is page-aligned.
static_assert(irec::kPlayerWnd % alignof(std::uint32_t) == 0 && irec::kListerWnd % alignof(std::uint32_t) == 0 &&
                  irec::kReserved % alignof(std::uint32_t) == 0,
              "the shared words must be aligned for atomic access");
// 4 + 1 + 255 = 260, 264 + 44 = 308 and 312 + 4 = 316, so the fields tile the record with no gap
// or overlap.
static_assert(irec::kFileName + 1 + irec::kFileNameMax == irec::kListerWnd);
static_assert(irec::kListerPlacement + irec::kPlacementSize == irec::kReserved);
static_assert(irec::kMode + 4 == kInstanceRecordSize);

// The atomic word holds the stored (little-endian) bytes, so every caller passes values through
// LeWord.
std::atomic_ref<std::uint32_t> Word(std::uint8_t* base, std::size_t off) {
    return std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(base + off));
}

TWindowPlacement ReadPlacement(ByteView b, std::size_t off) {
    TWindowPlacement p;
    // The pointers follow the layout order, so field i sits at off + 4 * i; the eleven fields fill
    // the 44 bytes exactly.
    std::int32_t* fields[] = {&p.length,
                              &p.flags,
                              &p.showCmd,
                              &p.ptMinPosition.x,
                              &p.ptMinPosition.y,
                              &p.ptMaxPosition.x,
                              &p.ptMaxPosition.y,
                              &p.rcNormalPosition.left,
                              &p.rcNormalPosition.top,
                              &p.rcNormalPosition.right,
                              &p.rcNormalPosition.bottom};
    static_assert(sizeof fields / sizeof fields[0] * 4 == irec::kPlacementSize);
    for (std::size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = b.les32(off + 4 * i);
    return p;
}

// Negative coordinates are stored as their two's-complement bit pattern through the cast to
// uint32.
void WritePlacement(std::span<std::uint8_t> b, std::size_t off, const TWindowPlacement& p) {
    const std::int32_t fields[] = {p.length,
                                   p.flags,
                                   p.showCmd,
                                   p.ptMinPosition.x,
                                   p.ptMinPosition.y,
                                   p.ptMaxPosition.x,
                                   p.ptMaxPosition.y,
                                   p.rcNormalPosition.left,
                                   p.rcNormalPosition.top,
                                   p.rcNormalPosition.right,
                                   p.rcNormalPosition.bottom};
    for (std::size_t i = 0; i < std::size(fields); ++i)
        PutLE32(b, off + 4 * i, static_cast<std::uint32_t>(fields[i]));
}

// The length byte gives how many of the following bytes belong to the name; there is no
// terminator.
std::string ReadFileName(ByteView b) {
    std::size_t n = b.u8(irec::kFileName);
    ByteView text = b.sub(irec::kFileName + 1, n);
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

// All 255 bytes are cleared before the copy so that a shorter name leaves no tail of the old one.
// The cut keeps the size at 255 or less, so it fits the length byte.
void WriteFileName(std::span<std::uint8_t> b, std::string_view name) {
    std::string_view cut = Utf8Cut(name, irec::kFileNameMax);
    std::uint8_t* dst = b.data() + irec::kFileName;
    std::memset(dst + 1, 0, irec::kFileNameMax);
    std::memcpy(dst + 1, cut.data(), cut.size());
    dst[0] = static_cast<std::uint8_t>(cut.size());
}

// Only the first 64 bytes are kept. Each byte outside the allowed set becomes '_', so a multi-byte
// UTF-8 character turns into several '_'. For example, "a/b" gives "a_b".
std::string Sanitize(std::string_view s) {
    std::string out;
    for (char c : s.substr(0, 64)) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '-' || c == '_';
        out += ok ? c : '_';
    }
    return out;
}

// ":0.0" and ":0" name the same X server; the screen number is not a desktop of its own.
std::string XDisplayKey(std::string d) {
    std::size_t colon = d.rfind(':');
    if (colon != std::string::npos) {
        std::size_t dot = d.find('.', colon);
        if (dot != std::string::npos) d.erase(dot);
    }
    return d;
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

} // namespace

TInstanceFields ReadInstanceFields(ByteView b) {
    TInstanceFields f;
    f.playerWnd = b.le32(irec::kPlayerWnd);
    f.fileName = ReadFileName(b);
    f.listerWnd = b.le32(irec::kListerWnd);
    f.listerPlacement = ReadPlacement(b, irec::kListerPlacement);
    f.reserved = b.le32(irec::kReserved);
    f.mode = b.u8(irec::kMode);
    return f;
}

// The zero-initialised array leaves the padding and the unused name bytes at 0.
std::array<std::uint8_t, kInstanceRecordSize> WriteInstanceFields(const TInstanceFields& f) {
    std::array<std::uint8_t, kInstanceRecordSize> out{};
    PutLE32(out, irec::kPlayerWnd, f.playerWnd);
    WriteFileName(out, f.fileName);
    PutLE32(out, irec::kListerWnd, f.listerWnd);
    WritePlacement(out, irec::kListerPlacement, f.listerPlacement);
    PutLE32(out, irec::kReserved, f.reserved);
    out[irec::kMode] = f.mode;
    return out;
}

// An empty variable counts as unset and falls through to the next source.
std::string InstanceKey() {
    const char* over = std::getenv("QV_INSTANCE");
    if (over && *over) return Sanitize(over);
    const char* x = std::getenv("DISPLAY");
    if (x && *x) return Sanitize(XDisplayKey(x));
    const char* w = std::getenv("WAYLAND_DISPLAY");
    if (w && *w) return Sanitize(w);
    return "console";
}

// The uid is the effective one, the same one OpenNamed requires as the object's owner.
std::string InstanceRecordName() {
    return "/QUORVISTA-" + std::to_string(::geteuid()) + "-" + InstanceKey();
}

std::unique_ptr<TInstanceRecord> TInstanceRecord::Open(std::string* error) {
    return OpenNamed(InstanceRecordName(), error);
}

std::unique_ptr<TInstanceRecord> TInstanceRecord::OpenNamed(const std::string& name, std::string* error) {
    const std::string shown = "the instance record /dev/shm" + name;
    // Without O_EXCL an existing object is opened. O_NOFOLLOW refuses a symbolic link, and mode
    // 0600 applies only when the object is created.
    int fd = ::shm_open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        SetError(error, shown + " cannot be opened: " + std::strerror(errno));
        return nullptr;
    }
    struct stat st {};
    std::string refusal;
    // The first failing check sets refusal and skips the rest. A size of 0 marks a fresh object,
    // which ftruncate zero-fills to 316 bytes. The mode text prints the three octal digits, e.g.
    // 0644 as "644".
    if (::fstat(fd, &st) != 0)
        refusal = std::string(" cannot be examined: ") + std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        refusal = " is not a plain shared memory object";
    else if (st.st_uid != ::geteuid())
        refusal = " belongs to another user (uid " + std::to_string(st.st_uid) + "); it is not used";
    else if ((st.st_mode & 077) != 0)
        refusal = " can be reached by other users (mode " + std::to_string((st.st_mode >> 6) & 7) +
                  std::to_string((st.st_mode >> 3) & 7) + std::to_string(st.st_mode & 7) + "); it is not used";
    else if (st.st_size == 0 && ::ftruncate(fd, kInstanceRecordSize) != 0)
        refusal = std::string(" cannot be given its size: ") + std::strerror(errno);
    else if (st.st_size != 0 && st.st_size != static_cast<off_t>(kInstanceRecordSize))
        refusal = " has " + std::to_string(st.st_size) + " bytes instead of " +
                  std::to_string(kInstanceRecordSize) + "; it is not used";
    if (!refusal.empty()) {
        ::close(fd);
        SetError(error, shown + refusal);
        return nullptr;
    }
    void* p = ::mmap(nullptr, kInstanceRecordSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    // errno is saved before close, which may change it. The mapping stays valid after the
    // descriptor is closed.
    int mapErr = errno;
    ::close(fd);
    if (p == MAP_FAILED) {
        SetError(error, shown + " cannot be mapped: " + std::strerror(mapErr));
        return nullptr;
    }
    // The object takes ownership of the mapping; the destructor unmaps it.
    return std::unique_ptr<TInstanceRecord>(new TInstanceRecord(name, static_cast<std::uint8_t*>(p)));
}

TInstanceRecord::~TInstanceRecord() {
    ::munmap(base_, kInstanceRecordSize);
}

std::uint32_t TInstanceRecord::PlayerWnd() const {
    return LeWord(Word(base_, irec::kPlayerWnd).load());
}
void TInstanceRecord::SetPlayerWnd(std::uint32_t id) {
    Word(base_, irec::kPlayerWnd).store(LeWord(id));
}
bool TInstanceRecord::ReplacePlayerWnd(std::uint32_t expected, std::uint32_t id) {
    // expected is converted to stored order so that the comparison works on the raw word. On
    // failure e receives the current word, which is discarded.
    std::uint32_t e = LeWord(expected);
    return Word(base_, irec::kPlayerWnd).compare_exchange_strong(e, LeWord(id));
}

std::uint32_t TInstanceRecord::ListerWnd() const {
    return LeWord(Word(base_, irec::kListerWnd).load());
}
void TInstanceRecord::SetListerWnd(std::uint32_t id) {
    Word(base_, irec::kListerWnd).store(LeWord(id));
}
bool TInstanceRecord::ReplaceListerWnd(std::uint32_t expected, std::uint32_t id) {
    std::uint32_t e = LeWord(expected);
    return Word(base_, irec::kListerWnd).compare_exchange_strong(e, LeWord(id));
}

// The other fields are copied out whole and decoded from the copy; a writer in another process
// may be changing them meanwhile, which at worst gives a mixed name (requests carry their own).
std::string TInstanceRecord::FileName() const {
    return Snapshot().fileName;
}
// These bytes are written without atomics; a concurrent reader may see part of the old name and
// part of the new.
void TInstanceRecord::SetFileName(std::string_view name) {
    WriteFileName(std::span<std::uint8_t>(base_, kInstanceRecordSize), name);
}

TWindowPlacement TInstanceRecord::ListerPlacement() const {
    return Snapshot().listerPlacement;
}
void TInstanceRecord::SetListerPlacement(const TWindowPlacement& p) {
    WritePlacement(std::span<std::uint8_t>(base_, kInstanceRecordSize), irec::kListerPlacement, p);
}

std::uint32_t TInstanceRecord::Reserved() const {
    return LeWord(Word(base_, irec::kReserved).load());
}
void TInstanceRecord::SetReserved(std::uint32_t v) {
    Word(base_, irec::kReserved).store(LeWord(v));
}

// A single byte has no byte order, so no LeWord is needed.
std::uint8_t TInstanceRecord::Mode() const {
    return std::atomic_ref<std::uint8_t>(base_[irec::kMode]).load();
}
void TInstanceRecord::SetMode(TPlayerMode m) {
    std::atomic_ref<std::uint8_t>(base_[irec::kMode]).store(m);
}

// The memcpy may race with writers. The four atomic fields are then read again atomically, so each
// of them is a whole value.
TInstanceFields TInstanceRecord::Snapshot() const {
    std::array<std::uint8_t, kInstanceRecordSize> copy;
    std::memcpy(copy.data(), base_, copy.size());
    TInstanceFields f = ReadInstanceFields(ByteView(copy.data(), copy.size()));
    f.playerWnd = PlayerWnd();
    f.listerWnd = ListerWnd();
    f.reserved = Reserved();
    f.mode = Mode();
    return f;
}

// shm_unlink removes only the name; mappings that already exist keep working, and the next Open
// creates a fresh zero-filled record.
bool UnlinkInstanceRecord(const std::string& name) {
    return ::shm_unlink(name.c_str()) == 0;
}

} // namespace qv
