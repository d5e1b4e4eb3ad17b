// The org.mpris.MediaPlayer2.Player interface of the player's MPRIS object: the transport
// mapped onto the window's commands (Play 301, Pause 302, PlayPause 350, Stop 303, Next 351,
// Previous 352, the volume through 400, a file through 500 or a playlist through 502), seeking,
// and what plays. Every argument comes from another process and is checked here: URIs name an
// existing local file or are refused with an error, positions and offsets are held within the
// file, volumes within 0.0..1.0, the rate is fixed.
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QVariantMap>

#include "windows/main/MprisBridge.h"

namespace qv {

class MprisPlayer final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(double Rate READ Rate WRITE SetRate)
    Q_PROPERTY(QVariantMap Metadata READ Metadata)
    Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
    Q_PROPERTY(qlonglong Position READ Position)
    Q_PROPERTY(double MinimumRate READ Rate)
    Q_PROPERTY(double MaximumRate READ Rate)
    Q_PROPERTY(bool CanGoNext READ CanGoNext)
    Q_PROPERTY(bool CanGoPrevious READ CanGoPrevious)
    Q_PROPERTY(bool CanPlay READ CanPlay)
    Q_PROPERTY(bool CanPause READ CanPause)
    Q_PROPERTY(bool CanSeek READ CanSeek)
    Q_PROPERTY(bool CanControl READ CanControl)

public:
    // object: the object registered on bus (the adaptor is its child).
    MprisPlayer(QObject* object, MprisBridge& bridge, const QDBusConnection& bus);

    QString PlaybackStatus() const;
    double Rate() const { return 1.0; }
    void SetRate(double rate);
    QVariantMap Metadata() const;
    double Volume() const;
    void SetVolume(double volume);
    qlonglong Position() const;
    bool CanGoNext() const;
    bool CanGoPrevious() const;
    bool CanPlay() const;
    bool CanPause() const;
    bool CanSeek() const;
    bool CanControl() const { return true; }

public slots:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong Offset);
    void SetPosition(const QDBusObjectPath& TrackId, qlonglong Position);
    void OpenUri(const QString& Uri, const QDBusMessage& message);

signals:
    void Seeked(qlonglong Position);

private:
    void Refuse(const QDBusMessage& message, const QString& error, const QString& text);

    MprisBridge& bridge_;
    QDBusConnection bus_;
};

} // namespace qv
