/*
 * Finds the user's home folder and XDG base folders from the environment, falling back to the
 * password database and to fixed subfolders of home.
 */
#include "platform/EnvDirs.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "platform/FileSys.h"

namespace qv {
namespace {
// An unset value and a relative one both give "", so a relative $XDG_CONFIG_HOME falls back to
// ~/.config.
std::string AbsoluteEnv(const char* name) {
    const char* v = std::getenv(name);
    return (v && v[0] == '/') ? std::string(v) : std::string();
}
} // namespace

std::string HomeDir() {
    std::string home = AbsoluteEnv("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

std::string XdgConfigHome() {
    std::string v = AbsoluteEnv("XDG_CONFIG_HOME");
    return v.empty() ? JoinPath(HomeDir(), ".config") : v;
}

std::string XdgDataHome() {
    std::string v = AbsoluteEnv("XDG_DATA_HOME");
    return v.empty() ? JoinPath(HomeDir(), ".local/share") : v;
}

std::string XdgRuntimeDir() {
    return AbsoluteEnv("XDG_RUNTIME_DIR");
}

} // namespace qv
