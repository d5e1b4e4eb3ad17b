// The entry points of Quorvista.wlx, with C linkage. Every entry catches what its work throws: an
// exception must never cross into the host (the launcher, the file manager).
//
// The entry points of the file manager's viewer (ListLoad, ListCloseWindow, ListGetDetectString,
// ListGetPreviewBitmap) join these here, each listed in exports.map as well.
#include <cstdint>
#include <cstdio>
#include <exception>

#include "plugin/LibraryState.h"
#include "plugin/StandaloneStart.h"

#define QV_EXPORT extern "C" __attribute__((visibility("default")))

QV_EXPORT void QvSetStartLock(int fd) noexcept {
    try {
        qv::TakeStartLock(fd);
    } catch (...) {
    }
}

QV_EXPORT void QvSetStartFile(const char* name) noexcept {
    try {
        if (name) qv::SetStartFile(name);
    } catch (...) {
    }
}

QV_EXPORT void CreateShowApplication(std::int32_t itemIndex, std::int64_t position) noexcept {
    try {
        qv::RunStandalonePlayer(itemIndex, position);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Quorvista: the player stopped: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Quorvista: the player stopped\n");
    }
    qv::ReleaseStartLock();
}
