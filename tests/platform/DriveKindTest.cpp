/*
 * Tests mount classification. ClassifyMount maps a file system type, a mount source and the
 * removable flag's text to a DriveKind. FindMount picks, from mountinfo text, the deepest mount
 * point that holds a path. DriveKindOf recognises network paths by their form alone.
 */
#include <gtest/gtest.h>

#include "platform/DriveKind.h"

namespace qv {
namespace {

// The removable flag arrives as text, with or without a trailing newline, or empty. Network types
// include both kernel ones and FUSE ones with the "fuse." prefix, and overlay falls back to Fixed.
TEST(DriveKind, ClassifiesMountsByTypeSourceAndRemovableFlag) {
    struct Case {
        const char *type, *source, *removable;
        DriveKind expected;
    } cases[] = {
        {"ext4", "/dev/sda1", "0\n", DriveKind::Fixed},
        {"vfat", "/dev/sdb1", "1\n", DriveKind::Removable},
        {"nfs4", "server:/export", "", DriveKind::Network},
        {"cifs", "//server/share", "", DriveKind::Network},
        {"fuse.sshfs", "me@host:", "", DriveKind::Network},
        {"9p", "hostshare", "", DriveKind::Network},
        {"tmpfs", "tmpfs", "", DriveKind::Ram},
        {"iso9660", "/dev/sr0", "1", DriveKind::Optical},
        {"overlay", "overlay", "", DriveKind::Fixed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyMount(c.type, c.source, c.removable), c.expected) << c.type;
}

TEST(DriveKind, FindsTheDeepestMountThatHoldsThePath) {
    // The second mount point escapes its space as \040, which FindMount must decode to match
    // "/media/usb stick". The optional fields before "-" number none, one or two.
    const char* mountinfo = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                            "30 22 0:25 / /media/usb\\040stick rw - vfat /dev/sdb1 rw\n"
                            "31 22 0:26 / /media/usbx rw - ext4 /dev/sdc1 rw\n"
                            "32 22 0:27 / /tmp rw shared:5 master:1 - tmpfs tmpfs rw\n";
    struct Case {
        const char *path, *mount, *type;
    } cases[] = {
        {"/home/me/x", "/", "ext4"},
        {"/media/usb stick/Quorvista", "/media/usb stick", "vfat"},
        {"/media/usbx", "/media/usbx", "ext4"},
        {"/media/usb", "/", "ext4"}, // a prefix of a mount point is not inside it
        {"/tmp/a", "/tmp", "tmpfs"},
    };
    for (const Case& c : cases) {
        MountEntry m;
        ASSERT_TRUE(FindMount(mountinfo, c.path, m)) << c.path;
        EXPECT_EQ(m.mountPoint, c.mount) << c.path;
        EXPECT_EQ(m.fsType, c.type) << c.path;
    }
}

TEST(DriveKind, NetworkPathsAreKnownByTheirForm) {
    EXPECT_EQ(DriveKindOf("//server/share/x"), DriveKind::Network);
    EXPECT_EQ(DriveKindOf("smb://server/share"), DriveKind::Network);
    // Only requires that /proc/self gets some classification, not which one.
    EXPECT_NE(DriveKindOf("/proc/self"), DriveKind::Unknown);
}

} // namespace
} // namespace qv
