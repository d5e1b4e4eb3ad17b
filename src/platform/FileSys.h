// Small file-system helpers shared by the settings, the playlist files and the tools.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qv {

bool FileExists(const std::string& path); // a regular file (after following links)
bool DirExists(const std::string& path);
// Creates one folder level (mode 0755 less the umask); true when it exists afterwards.
bool CreateDir(const std::string& path);
// Creates the folder and any missing parents.
bool CreateDirs(const std::string& path);

// Folder + name: the name alone when the folder is empty, appended when the folder ends with
// "/", otherwise joined with "/".
std::string JoinPath(std::string_view folder, std::string_view name);

// The folder part of a path with its trailing "/" ("" when there is none), and the name part.
std::string_view DirPart(std::string_view path);
std::string_view NamePart(std::string_view path);
// The folder that holds path (a trailing "/" of path is ignored), with its trailing "/";
// "" when there is none.
std::string ParentDir(std::string_view path);

// The whole content of a file, or nullopt when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Replaces path with data so that a crash at any moment leaves either the old file or the new
// one: writes a temporary file in the same folder, flushes it to disk and renames it over path.
// Keeps the permission bits of an existing file. On failure the old file is untouched, the
// temporary file is removed and *error (when given) says why.
bool WriteFileAtomic(const std::string& path, std::string_view data, std::string* error = nullptr);

// Flushes the folder that holds fileName, so that a rename or a removal in it is on disk.
void FsyncFolderOf(const std::string& fileName);

// Test hook: when set, WriteFileAtomic stops right before the rename (as a crash there would)
// and reports failure, leaving the temporary file behind.
void SetAtomicWriteCrashBeforeRename(bool on);

} // namespace qv
