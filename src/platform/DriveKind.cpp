/*
 * Decides what kind of storage holds a path by reading /proc/self/mountinfo. DriveKindOf walks up
 * to the deepest existing folder and resolves it. FindMount then finds the deepest mount that
 * contains it. For /dev/ sources the disk's removable flag is read from sysfs, and fsType, source
 * and flag go to ClassifyMount. FindMount and ClassifyMount work only on text, so tests can call
 * them without a live system.
 */
#include "platform/DriveKind.h"

#include <array>
#include <climits>
#include <cstdlib>
#include <sstream>
#include <sys/statvfs.h>

#include "platform/FileSys.h"
#include "platform/TextCodec.h"

namespace qv {
namespace {

constexpr std::array kNetworkTypes = {
    "nfs",  "nfs4",      "cifs",       "smb3",        "smbfs",           "ncpfs",     "afs",   "9p",
    "ceph", "glusterfs", "fuse.sshfs", "fuse.rclone", "fuse.gvfsd-fuse", "fuse.s3fs", "davfs", "fuse.davfs2"};
constexpr std::array kRamTypes = {"tmpfs", "ramfs"};
constexpr std::array kOpticalTypes = {"iso9660", "udf"};

template <class List> bool In(const List& list, std::string_view v) {
    for (std::string_view x : list)
        if (x == v) return true;
    return false;
}

// "\040" in mountinfo fields stands for a space (and \011, \012, \134 likewise).
std::string Unescape(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto octal = [&](std::size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '7'; };
        // "\040" gives 0*64 + 4*8 + 0 = 32, a space; a backslash that is not followed by three
        // octal digits is copied as it is.
        if (s[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            out += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
            i += 3;
            continue;
        }
        out += s[i];
    }
    return out;
}

bool UnderMount(std::string_view path, std::string_view mp) {
    // The root holds every absolute path; any other mount point must end at a separator, so
    // "/media/usb" holds "/media/usb/a" but not "/media/usb2/a".
    if (mp == "/") return !path.empty() && path.front() == '/';
    return path.substr(0, mp.size()) == mp && (path.size() == mp.size() || path[mp.size()] == '/');
}

// The disk of a partition device: sda1 -> sda, nvme0n1p2 -> nvme0n1, mmcblk0p1 -> mmcblk0.
std::string DiskOf(std::string dev) {
    // A name that is already a whole disk under /sys/block is kept, so "nvme0n1" is not cut to
    // "nvme0n"; the 'p' is removed only after a digit, so "nvme0n1p2" loses "2" and then "p".
    if (DirExists("/sys/block/" + dev)) return dev;
    std::string base = dev;
    while (!base.empty() && base.back() >= '0' && base.back() <= '9')
        base.pop_back();
    if (!base.empty() && base.back() == 'p' && base.size() > 1 && base[base.size() - 2] >= '0' &&
        base[base.size() - 2] <= '9')
        base.pop_back();
    return base;
}

} // namespace

DriveKind ClassifyMount(std::string_view fsType, std::string_view source, std::string_view removableFlag) {
    // The order decides: a network type or a "//" source wins over everything else, then RAM, then
    // optical, and only then the removable flag.
    if (In(kNetworkTypes, fsType) || fsType.substr(0, 4) == "nfs" || source.substr(0, 2) == "//")
        return DriveKind::Network;
    if (In(kRamTypes, fsType)) return DriveKind::Ram;
    if (In(kOpticalTypes, fsType) || source.substr(0, 7) == "/dev/sr") return DriveKind::Optical;
    // Trimmed because the flag file's content may end in a newline.
    if (Trim(removableFlag) == "1") return DriveKind::Removable;
    return DriveKind::Fixed;
}

bool FindMount(std::string_view mountinfo, std::string_view path, MountEntry& out) {
    bool found = false;
    std::istringstream in{std::string(mountinfo)};
    std::string line;
    while (std::getline(in, line)) {
        // id parent major:minor root mount-point options [optional fields] - type source super-options
        std::istringstream f(line);
        std::string id, parent, devno, root, mp;
        if (!(f >> id >> parent >> devno >> root >> mp)) continue;
        std::string tok;
        // Skips the optional fields, whose number varies, up to the "-" separator.
        while (f >> tok && tok != "-") {
        }
        std::string type, source;
        if (!(f >> type >> source)) continue;
        std::string mount = Unescape(mp);
        if (!UnderMount(path, mount)) continue;
        // Later lines stack over earlier ones at the same point; the deepest point wins.
        if (!found || mount.size() >= out.mountPoint.size()) {
            out = {mount, type, Unescape(source)};
            found = true;
        }
    }
    return found;
}

bool OnReadOnlyFileSystem(const std::string& path) {
    struct statvfs st;
    return ::statvfs(path.c_str(), &st) == 0 && (st.f_flag & ST_RDONLY) != 0;
}

DriveKind DriveKindOf(const std::string& path) {
    if (path.substr(0, 2) == "//" || AsciiLower(path.substr(0, 6)) == "smb://") return DriveKind::Network;
    // The deepest existing folder of the path, resolved.
    std::string probe = path;
    // With only /mnt/x present, "/mnt/x/new/file" stops at "/mnt/x/"; ParentDir of "/" is "/",
    // which ends the loop, and a relative name can end empty and is then resolved as ".".
    while (!probe.empty() && !DirExists(probe) && !FileExists(probe)) {
        std::string parent = ParentDir(probe);
        if (parent == probe) break;
        probe = parent;
    }
    char buf[PATH_MAX];
    // Mountinfo lists resolved mount points, so symbolic links are resolved before matching; when
    // that fails, the unresolved path is matched.
    std::string real = ::realpath(probe.empty() ? "." : probe.c_str(), buf) ? buf : probe;

    auto mountinfo = ReadWholeFile("/proc/self/mountinfo");
    MountEntry m;
    // Unknown when mountinfo cannot be read or no listed mount holds the path.
    if (!mountinfo || !FindMount(*mountinfo, real, m)) return DriveKind::Unknown;
    std::string removable;
    if (m.source.substr(0, 5) == "/dev/") {
        std::string dev = m.source.substr(5);
        if (auto r = ReadWholeFile("/sys/block/" + DiskOf(dev) + "/removable")) removable = *r;
    }
    return ClassifyMount(m.fsType, m.source, removable);
}

} // namespace qv
