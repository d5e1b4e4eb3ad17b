// The org.mpris.MediaPlayer2 interface of the player's MPRIS object: who the player is, what it
// opens, Raise and Quit (the window's close, command 10). Full screen is offered only where the
// bridge says the window can go to full screen on request.
#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>

#include "windows/main/MprisBridge.h"

namespace qv {

class MprisRoot final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ CanQuit)
    Q_PROPERTY(bool Fullscreen READ Fullscreen WRITE SetFullscreen)
    Q_PROPERTY(bool CanSetFullscreen READ CanSetFullscreen)
    Q_PROPERTY(bool CanRaise READ CanRaise)
    Q_PROPERTY(bool HasTrackList READ HasTrackList)
    Q_PROPERTY(QString Identity READ Identity)
    Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)

public:
    // object: the object registered on the bus (the adaptor is its child).
    MprisRoot(QObject* object, MprisBridge& bridge);

    bool CanQuit() const { return true; }
    bool Fullscreen() const;
    void SetFullscreen(bool on);
    bool CanSetFullscreen() const;
    bool CanRaise() const { return true; }
    bool HasTrackList() const { return false; }
    QString Identity() const;
    QString DesktopEntry() const;
    QStringList SupportedUriSchemes() const;
    QStringList SupportedMimeTypes() const;

public slots:
    void Raise();
    void Quit();

private:
    MprisBridge& bridge_;
};

} // namespace qv
