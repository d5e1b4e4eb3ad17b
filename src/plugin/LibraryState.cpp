/*
 * Holds process-wide state: settings loaded once under call_once, the start-lock descriptor the
 * library owns and closes, and the start file name from the launcher.
 */
#include "plugin/LibraryState.h"

#include <mutex>
#include <unistd.h>

#include "config/Settings.h"
#include "config/SettingsContext.h"

namespace qv {
namespace {

int g_startLock = -1;
std::optional<std::string> g_startFile;

} // namespace

TSettingsContext& EnsureLibrarySettings() {
    static std::once_flag once;
    std::call_once(once, [] { LoadSettings(); });
    return ProcessSettingsContext();
}

void TakeStartLock(int fd) {
    // An earlier descriptor is closed first, so taking a new one never leaks the old.
    ReleaseStartLock();
    g_startLock = fd;
}

void ReleaseStartLock() {
    if (g_startLock >= 0) ::close(g_startLock);
    g_startLock = -1;
}

void SetStartFile(std::string name) {
    g_startFile = std::move(name);
}

std::optional<std::string> StartFile() {
    return g_startFile;
}

} // namespace qv
