// Small file-system helpers shared by the settings, the playlist files and the tools.
#pragma once

#include <functional>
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

// The path without "." steps, doubled "/" and the ".." steps that follow a name, by the text
// alone (no look at the disk: after a symbolic link to a folder ".." leads elsewhere). A trailing
// "/" stays; "" and a relative path that becomes empty give ".".
std::string LexicallyNormal(std::string_view path);

// The whole content of a file, or nullopt when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// The file a write of path really changes: the final target of a symbolic link (settings and
// playlists are often links into a dotfiles folder), path itself otherwise.
std::string WriteTargetOf(const std::string& path);

// Replaces path with data so that a crash at any moment leaves either the old file or the new
// one: writes a temporary file in the same folder, flushes it to disk and renames it over path
// (over a link's target: the link stays a link). Keeps the permission bits of an existing file.
// On failure the old file is untouched, the temporary file is removed and *error (when given)
// says why.
//
// The temporary file has no name while it is written (O_TMPFILE where the file system offers
// it), so a writer killed then leaves nothing. It is named ".<name>~qv<pid>.<random>" only for
// the moment between naming and renaming (and for the whole write where O_TMPFILE is missing);
// every write removes such names of the same file whose process no longer runs.
bool WriteFileAtomic(const std::string& path, std::string_view data, std::string* error = nullptr);

// What stands between the file name and the process id in the temporary name.
inline constexpr std::string_view kAtomicTempInfix = "~qv";

// Flushes the folder that holds fileName, so that a rename or a removal in it is on disk.
void FsyncFolderOf(const std::string& fileName);

// Test hooks. The stage hook runs when a write has its data on disk and when its temporary file
// has been named; returning false stops the write there as a failure. Crash-before-rename stops
// every write right before the rename, as a failure.
enum class AtomicWriteStage { DataWritten, Named };
void SetAtomicWriteHook(std::function<bool(AtomicWriteStage)> hook);
void SetAtomicWriteCrashBeforeRename(bool on);

} // namespace qv
