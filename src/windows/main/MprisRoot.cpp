/*
 * Implements the MPRIS root interface. Identity values are fixed strings, the media types come
 * from MprisMimeTypes, and Raise, Quit and the full-screen toggle are passed to the bridge.
 */
#include "windows/main/MprisRoot.h"

#include "windows/main/CommandCodes.h"
#include "windows/main/MprisMetadata.h"

namespace qv {

MprisRoot::MprisRoot(QObject* object, MprisBridge& bridge) : QDBusAbstractAdaptor(object), bridge_(bridge) {}

bool MprisRoot::Fullscreen() const {
    // Reports false whenever full screen cannot be requested, which matches what SetFullscreen is
    // able to act on.
    return bridge_.CanSetFullScreen() && bridge_.IsFullScreen();
}

void MprisRoot::SetFullscreen(bool on) {
    // The window command toggles full screen, so it is sent only when the requested state differs
    // from the current one; otherwise a request for the current state would flip it.
    if (bridge_.CanSetFullScreen() && on != bridge_.IsFullScreen()) bridge_.ExecCommand(cmFullScreen, 0);
}

bool MprisRoot::CanSetFullscreen() const {
    return bridge_.CanSetFullScreen();
}

QString MprisRoot::Identity() const {
    return QStringLiteral("Quorvista");
}

// The desktop file the player is installed with (quorvista.desktop).
QString MprisRoot::DesktopEntry() const {
    return QStringLiteral("quorvista");
}

QStringList MprisRoot::SupportedUriSchemes() const {
    return {QStringLiteral("file")};
}

QStringList MprisRoot::SupportedMimeTypes() const {
    return MprisMimeTypes();
}

void MprisRoot::Raise() {
    bridge_.Raise();
}

void MprisRoot::Quit() {
    bridge_.ExecCommand(cmExit, 0);
}

} // namespace qv
