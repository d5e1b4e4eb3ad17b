// What kind of storage holds a path. The settings must not live on storage that can go away
// (a stick, a network share, a RAM disk), so the settings location asks this.
#pragma once

#include <string>
#include <string_view>

namespace qv {

enum class DriveKind { Fixed, Removable, Network, Ram, Optical, Unknown };

// The kind of the file system that holds path (the deepest existing folder of it). A path
// starting with "//" or "smb://" is a network path.
DriveKind DriveKindOf(const std::string& path);

// The file system that holds path is mounted read-only (nothing on it can be changed, whatever
// the file's own permission bits say). False when it cannot be told.
bool OnReadOnlyFileSystem(const std::string& path);

// The pure parts, for tests: the kind by mount type and the mount's source (the device for
// block devices), with `removableFlag` the content of /sys/block/<disk>/removable ("" unknown).
DriveKind ClassifyMount(std::string_view fsType, std::string_view source, std::string_view removableFlag);

// The mount point, file-system type and source of the mount that holds path, from the text of
// /proc/self/mountinfo (the longest mount point that is a prefix of path wins).
struct MountEntry {
    std::string mountPoint, fsType, source;
};
bool FindMount(std::string_view mountinfo, std::string_view path, MountEntry& out);

} // namespace qv
