/*
 * Locates the player library beside the launcher's real executable and its settings file, then
 * opens the library and resolves its three entries.
 */
#include "launcher/PlayerLibrary.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

#include "platform/FileSys.h"
#include "platform/SettingsLocation.h"

namespace qv {

std::string PlayerLibraryPath() {
    const char* over = std::getenv("QV_PLUGIN");
    if (over && *over) return over;
    char buf[PATH_MAX];
    // readlink does not add a terminating NUL, so the returned length bounds the string.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    // An unreadable or empty link yields an empty path, and PlayerSettingsFile then returns empty
    // as well.
    if (n <= 0) return {};
    return std::string(DirPart(std::string_view(buf, static_cast<std::size_t>(n)))) + "Quorvista.wlx";
}

std::string PlayerSettingsFile() {
    const std::string library = PlayerLibraryPath();
    if (library.empty()) return {};
    return SettingsFileFor(std::string(DirPart(library)), LibraryFileName(library));
}

bool LoadPlayerLibrary(const std::string& path, TPlayerLibrary& lib, std::string* error) {
    // RTLD_NOW makes a library with unresolved symbols fail here, not later at a call.
    void* h = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        const char* e = ::dlerror();
        if (error) *error = e ? e : path + ": cannot be loaded";
        return false;
    }
    // Only createShowApplication is required; the other two entries may stay null.
    lib.createShowApplication = reinterpret_cast<TCreateShowApplication>(::dlsym(h, kCreateShowApplicationName));
    lib.setStartLock = reinterpret_cast<TSetStartLock>(::dlsym(h, kSetStartLockName));
    lib.setStartFile = reinterpret_cast<TSetStartFile>(::dlsym(h, kSetStartFileName));
    if (!lib.createShowApplication) {
        // The handle is kept even on this failure path.
        if (error) *error = path + " has no entry " + kCreateShowApplicationName;
        return false;
    }
    return true;
}

} // namespace qv
