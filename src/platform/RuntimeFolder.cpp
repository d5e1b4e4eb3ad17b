/*
 * Makes the per-user runtime folder and keeps it only if lstat shows a real folder owned by the
 * effective user with no group or other bits. Each refusal is explained in *error.
 */
#include "platform/RuntimeFolder.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/EnvDirs.h"

namespace qv {

bool CheckPrivateFolder(const std::string& dir, std::string* error) {
    struct stat st {};
    std::string why;
    // lstat, not stat, inspects a symbolic link itself, so a link fails the folder test.
    if (::lstat(dir.c_str(), &st) != 0)
        why = std::strerror(errno);
    else if (!S_ISDIR(st.st_mode))
        why = "it is not a folder";
    else if (st.st_uid != ::geteuid())
        why = "it belongs to another user (uid " + std::to_string(st.st_uid) + ")";
    else if ((st.st_mode & 077) != 0)
        why = "other users can reach it (it must have mode 0700)";
    if (why.empty()) return true;
    if (error) *error = "the player's folder " + dir + " is not used: " + why;
    return false;
}

std::string RuntimeFolder(std::string* error) {
    std::string runtime = XdgRuntimeDir();
    std::string dir = runtime.empty() ? "/tmp/quorvista-" + std::to_string(::geteuid())
                                      : runtime + (runtime.back() == '/' ? "" : "/") + "quorvista";
    // EEXIST is accepted because an existing folder, whoever made it, is then judged by
    // CheckPrivateFolder.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        if (error) *error = "the player's folder " + dir + " cannot be made: " + std::strerror(errno);
        return {};
    }
    if (!CheckPrivateFolder(dir, error)) return {};
    return dir + "/";
}

} // namespace qv
