// The entry points of Quorvista.wlx, with C linkage. Every entry catches what its work throws: an
// exception must never cross into the host (the launcher, the file manager).
//
// The file manager's viewer entries follow the Lister plug-in interface with the types of a Qt
// host: a window is a QWidget*, a bitmap a QImage* the caller frees with QvFreePreviewBitmap.
// Every entry is listed in exports.map as well.
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>

#include "config/PluginSettPath.h"
#include "config/SettingsContext.h"
#include "plugin/LibraryState.h"
#include "plugin/ListLoad.h"
#include "plugin/PluginTrace.h"
#include "plugin/PreviewBitmap.h"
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

QV_EXPORT void* ListLoad(void* parentWin, const char* fileToLoad, int /*showFlags*/) noexcept {
    try {
        if (!parentWin || !fileToLoad) return nullptr;
        return qv::ListerLoad(static_cast<QWidget*>(parentWin), fileToLoad);
    } catch (const std::exception& e) {
        qv::PluginTrace(std::string("ListLoad failed: ") + e.what());
    } catch (...) {
        qv::PluginTrace("ListLoad failed");
    }
    return nullptr;
}

QV_EXPORT void ListCloseWindow(void* listWin) noexcept {
    try {
        qv::ListerCloseWindow(static_cast<QWidget*>(listWin));
    } catch (...) {
        qv::PluginTrace("ListCloseWindow failed");
    }
}

// "MULTIMEDIA", cut so that the text and its NUL fit in maxLen bytes; nothing for no buffer.
QV_EXPORT void ListGetDetectString(char* detectString, int maxLen) noexcept {
    if (!detectString || maxLen <= 0) return;
    static constexpr char kDetect[] = "MULTIMEDIA";
    const std::size_t n = std::min(sizeof kDetect - 1, static_cast<std::size_t>(maxLen) - 1);
    std::memcpy(detectString, kDetect, n);
    detectString[n] = '\0';
}

QV_EXPORT void* ListGetPreviewBitmap(const char* fileToLoad, int width, int height, char* /*contentBuf*/,
                                     int /*contentBufLen*/) noexcept {
    try {
        if (!fileToLoad) return nullptr;
        const qv::TSettingsContext& settings = qv::EnsureLibrarySettings();
        QImage picture = qv::PreviewBitmap(fileToLoad, width, height, settings.Paths.SettingsFile);
        return picture.isNull() ? nullptr : new QImage(std::move(picture));
    } catch (...) {
        return nullptr;
    }
}

QV_EXPORT void QvFreePreviewBitmap(void* bitmap) noexcept {
    delete static_cast<QImage*>(bitmap);
}
