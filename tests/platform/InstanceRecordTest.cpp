/*
 * Tests the shared instance record: a fixed 316-byte little-endian image of TInstanceFields, its
 * mapping into a POSIX shared memory object through TInstanceRecord::OpenNamed, and the checks
 * made before such an object is used. WriteInstanceFields and ReadInstanceFields convert between
 * the struct and bytes. OpenNamed maps a named object so that setters through one handle show in
 * the getters of another. The Clear and Replace calls change a window id only when it holds the
 * expected value. Each test uses a name made unique by pid and a counter, and removes the object
 * at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/InstanceRecord.h"

namespace qv {
namespace {

// The pid keeps concurrent test processes apart and the counter keeps names within one process
// apart. The leading slash is the form shm_open expects of a portable name.
std::string UniqueName(const char* what) {
    static int serial = 0;
    return "/QUORVISTA-test-" + std::to_string(::getpid()) + "-" + what + "-" + std::to_string(++serial);
}

// A shared memory object made by hand, removed at the end of the test.
struct ShmFixture {
    explicit ShmFixture(const char* what) : name(UniqueName(what)) {}
    ~ShmFixture() { ::shm_unlink(name.c_str()); }
    // The object is created exclusively with 0600, and the wanted mode is then set with fchmod
    // because the mode given to shm_open is reduced by the umask. The caller must close the
    // returned descriptor.
    int Make(mode_t mode, off_t size) const {
        int fd = ::shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::fchmod(fd, mode), 0);
        EXPECT_EQ(::ftruncate(fd, size), 0);
        return fd;
    }
    std::string name;
};

// Traced offsets: bytes 0-3 hold playerWnd low byte first (0x44 at 0, 0x11 at 3), byte 4 is the
// name length and the name starts at 5. listerWnd is at 260, the 44-byte placement runs from 264
// to 307 and reserved is at 308. The mode is one byte at 312, and bytes 313-315 stay zero.
TEST(InstanceRecord, FieldsLieAtTheirOffsetsLittleEndian) {
    TInstanceFields f;
    f.playerWnd = 0x11223344;
    f.fileName = "/m/a.mp3";
    f.listerWnd = 0xA1B2C3D4;
    f.listerPlacement = {44, 2, 0, {-1000, 0}, {-1000, -1000}, {-1000, -1000, 0, 7}};
    f.reserved = 5;
    f.mode = pmStandalone;
    auto img = WriteInstanceFields(f);
    ASSERT_EQ(img.size(), 316u);
    ByteView b(img.data(), img.size());
    EXPECT_EQ(b.u8(0), 0x44);
    EXPECT_EQ(b.u8(3), 0x11);
    EXPECT_EQ(b.u8(4), 8); // the length byte
    EXPECT_TRUE(b.matches(5, "/m/a.mp3"));
    EXPECT_EQ(b.u8(13), 0); // no NUL is needed, but the rest of the slot is clean
    EXPECT_EQ(b.le32(260), 0xA1B2C3D4u);
    EXPECT_EQ(b.les32(264), 44);
    EXPECT_EQ(b.les32(276), -1000); // ptMinPosition.x
    EXPECT_EQ(b.les32(304), 7);     // rcNormalPosition.bottom
    EXPECT_EQ(b.le32(308), 5u);
    EXPECT_EQ(b.u8(312), 2);
    EXPECT_EQ(b.u8(313) | b.u8(314) | b.u8(315), 0);
    EXPECT_EQ(ReadInstanceFields(b), f);
    // A short image reads its missing fields as 0.
    TInstanceFields part = ReadInstanceFields(b.sub(0, 6));
    EXPECT_EQ(part.playerWnd, 0x11223344u);
    EXPECT_EQ(part.fileName, "/");
    EXPECT_EQ(part.listerWnd, 0u);
}

// The one-byte length allows at most 255 name bytes, and a character that would cross that limit
// is dropped whole. For example, 253 'a' plus a three-byte character would need 256 bytes, so only
// 253 are kept.
TEST(InstanceRecord, TheFileNameIsCutAtACharacterBoundary) {
    struct Case {
        std::string name;
        std::size_t kept;
    } cases[] = {
        {std::string(255, 'a'), 255},
        {std::string(300, 'a'), 255},
        {std::string(254, 'a') + "\xC3\xA9", 254},              // a two-byte letter that does not fit
        {std::string(253, 'a') + "\xC3\xA9" + "b", 255},        // one that just fits
        {std::string(253, 'a') + "\xE6\x9B\xB2", 253},          // three bytes, two would fit
        {"", 0},
    };
    for (const Case& c : cases) {
        TInstanceFields f;
        f.fileName = c.name;
        auto img = WriteInstanceFields(f);
        // Byte 4 of the image is the stored name length.
        EXPECT_EQ(img[4], c.kept);
        EXPECT_EQ(ReadInstanceFields(ByteView(img.data(), img.size())).fileName, c.name.substr(0, c.kept));
    }
}

// Two handles on one name map the same object. A newly made object reads as a default
// TInstanceFields, and each field set through either handle is read back through the other. Both
// handles are reset before the object is unlinked.
TEST(InstanceRecord, TwoMappingsShareOneZeroFilledRecord) {
    std::string name = UniqueName("share");
    auto a = TInstanceRecord::OpenNamed(name);
    auto b = TInstanceRecord::OpenNamed(name);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Snapshot(), TInstanceFields{}); // a fresh record: pmInLister, no window
    a->SetPlayerWnd(7);
    a->SetMode(pmQuickView);
    a->SetFileName("/x/y.ogg");
    TWindowPlacement p{44, 0, 0, {1, 2}, {3, 4}, {5, 6, 7, 8}};
    b->SetListerPlacement(p);
    b->SetListerWnd(9);
    EXPECT_EQ(b->PlayerWnd(), 7u);
    EXPECT_EQ(b->Mode(), pmQuickView);
    EXPECT_EQ(b->FileName(), "/x/y.ogg");
    EXPECT_EQ(a->ListerPlacement(), p);
    EXPECT_EQ(a->ListerWnd(), 9u);
    a.reset();
    b.reset();
    EXPECT_TRUE(UnlinkInstanceRecord(name));
}

// Clear zeroes a window field only when it still holds the given id, and reports whether it did.
// ReplacePlayerWnd(old, new) likewise writes only if the field equals old, here 0 after the clear.
// This way a window that is closing cannot wipe out the id of a successor.
TEST(InstanceRecord, AWindowClearsOnlyItsOwnId) {
    std::string name = UniqueName("cas");
    auto rec = TInstanceRecord::OpenNamed(name);
    ASSERT_TRUE(rec);
    rec->SetPlayerWnd(0x100);
    rec->SetPlayerWnd(0x200); // another player took the place meanwhile
    EXPECT_FALSE(rec->ClearPlayerWnd(0x100));
    EXPECT_EQ(rec->PlayerWnd(), 0x200u);
    EXPECT_FALSE(rec->ClearPlayerWnd(0)); // "no window" clears nothing
    EXPECT_TRUE(rec->ClearPlayerWnd(0x200));
    EXPECT_EQ(rec->PlayerWnd(), 0u);

    rec->SetListerWnd(0x300);
    EXPECT_FALSE(rec->ClearListerWnd(0x301));
    EXPECT_EQ(rec->ListerWnd(), 0x300u);
    EXPECT_TRUE(rec->ClearListerWnd(0x300));
    EXPECT_FALSE(rec->ReplacePlayerWnd(5, 6));
    EXPECT_TRUE(rec->ReplacePlayerWnd(0, 6));
    EXPECT_EQ(rec->PlayerWnd(), 6u);
    rec.reset();
    UnlinkInstanceRecord(name);
}

// OpenNamed refuses an object with any group or other permission bit, as the 0602 case shows, and
// one whose size is not 316. The error names both the reason and the object. A size of 0 is the
// exception: the object is grown to 316, which the stat through /dev/shm confirms.
TEST(InstanceRecord, ARecordThatIsNotTheUsersOwnOrNotOfItsSizeIsRefused) {
    struct Case {
        const char* what;
        mode_t mode;
        off_t size;
        const char* message;
    } cases[] = {
        {"0644", 0644, 316, "can be reached by other users"},
        {"0660", 0660, 316, "can be reached by other users"},
        {"0602", 0602, 316, "can be reached by other users"},
        {"short", 0600, 100, "has 100 bytes"}, // mapping it would fault past its end
        {"long", 0600, 4096, "has 4096 bytes"},
    };
    for (const Case& c : cases) {
        ShmFixture shm(c.what);
        ::close(shm.Make(c.mode, c.size));
        std::string error;
        EXPECT_EQ(TInstanceRecord::OpenNamed(shm.name, &error), nullptr) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find(shm.name), std::string::npos) << error;
    }
    // An empty object (a creator that has not yet sized it) is given its size.
    ShmFixture empty("empty");
    ::close(empty.Make(0600, 0));
    EXPECT_NE(TInstanceRecord::OpenNamed(empty.name), nullptr);
    struct stat st {};
    EXPECT_EQ(::stat(("/dev/shm" + empty.name).c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 316);
}

// A /dev/shm entry that is a symbolic link is refused, even when it points to a 0600 file of the
// same user. Handing an object to another owner needs root, hence the skip.
TEST(InstanceRecord, ARecordOfAnotherUserOrALinkIsRefused) {
    ShmFixture link("link");
    std::string target = "/dev/shm" + UniqueName("target");
    ::close(::open(target.c_str(), O_RDWR | O_CREAT, 0600));
    ASSERT_EQ(::symlink(target.c_str(), ("/dev/shm" + link.name).c_str()), 0);
    std::string error;
    EXPECT_EQ(TInstanceRecord::OpenNamed(link.name, &error), nullptr);
    ::unlink(target.c_str());

    if (::geteuid() != 0) GTEST_SKIP() << "giving the record to another user needs root";
    ShmFixture foreign("foreign");
    int fd = foreign.Make(0600, 316);
    ASSERT_EQ(::fchown(fd, 65534, 65534), 0);
    ::close(fd);
    EXPECT_EQ(TInstanceRecord::OpenNamed(foreign.name, &error), nullptr);
    EXPECT_NE(error.find("belongs to another user"), std::string::npos) << error;
}

// InstanceKey takes QV_INSTANCE first, then DISPLAY with its screen number dropped and ':' turned
// into '_', then WAYLAND_DISPLAY, and otherwise "console". Characters such as '/' and space become
// '_', so the key cannot form a path. InstanceRecordName adds a prefix and the effective uid.
TEST(InstanceRecord, TheKeyTellsDesktopsApart) {
    struct Case {
        const char* instance;
        const char* display;
        const char* wayland;
        const char* key;
    } cases[] = {
        {"t1", ":0", nullptr, "t1"},
        {nullptr, ":0.0", "wayland-0", "_0"}, // the screen number is no desktop of its own
        {nullptr, ":0", nullptr, "_0"},
        {nullptr, "localhost:10.0", nullptr, "localhost_10"},
        {nullptr, nullptr, "wayland-1", "wayland-1"},
        {nullptr, nullptr, nullptr, "console"},
        {"../../etc/x y", nullptr, nullptr, ".._.._etc_x_y"}, // never a path of its own
    };
    const char* keys[] = {"QV_INSTANCE", "DISPLAY", "WAYLAND_DISPLAY"};
    // The three variables are saved here and restored after the loop, so later tests see the
    // environment they started with.
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i)
        if (const char* v = std::getenv(keys[i])) saved[i] = v;
    for (const Case& c : cases) {
        const char* values[] = {c.instance, c.display, c.wayland};
        for (int i = 0; i < 3; ++i)
            values[i] ? ::setenv(keys[i], values[i], 1) : ::unsetenv(keys[i]);
        EXPECT_EQ(InstanceKey(), c.key);
        EXPECT_EQ(InstanceRecordName(), "/QUORVISTA-" + std::to_string(::geteuid()) + "-" + c.key);
    }
    for (int i = 0; i < 3; ++i)
        saved[i] ? ::setenv(keys[i], saved[i]->c_str(), 1) : ::unsetenv(keys[i]);
}

} // namespace
} // namespace qv
