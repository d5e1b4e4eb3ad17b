// The player on the session bus as an MPRIS media player: the name
// org.mpris.MediaPlayer2.quorvista (org.mpris.MediaPlayer2.quorvista.instance<pid> when another
// player holds it), the object /org/mpris/MediaPlayer2 with the root and Player interfaces, the
// PropertiesChanged signal whenever a shown property really changed, and Seeked after a jump of
// the position. Desktop media keys and tools such as playerctl drive the player through it.
//
// Without a session bus, or when neither name can be had, the service stays inactive: no error
// is shown or logged, and the player works as before. The service owns its bridge. Create it
// after the objects the bridge works on and destroy it before them; the name and the object are
// given back when it goes, so a later player in the same process can take them again.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include "windows/main/MprisBridge.h"
#include "windows/main/MprisMetadata.h"

namespace qv {

class MprisRoot;
class MprisPlayer;

class MprisService final : public QObject {
    Q_OBJECT
public:
    static constexpr char kServiceName[] = "org.mpris.MediaPlayer2.quorvista";
    static constexpr char kObjectPath[] = "/org/mpris/MediaPlayer2";

    // On the session bus. The bridge becomes the service's child.
    explicit MprisService(MprisBridge* bridge, QObject* parent = nullptr);
    // On a bus of the caller's choice (the tests' own).
    MprisService(MprisBridge* bridge, const QDBusConnection& bus, QObject* parent = nullptr);
    ~MprisService() override;

    bool Active() const { return !name_.isEmpty(); }
    // The bus name taken; empty when inactive.
    const QString& ServiceName() const { return name_; }

private:
    // What PropertiesChanged reports, read from the bridge.
    struct TShown {
        TMprisStatus Status = TMprisStatus::Stopped;
        TMprisTrack Track;
        int Volume = 0;
        TMprisCaps Caps;
        bool CanSetFullScreen = false;
        bool FullScreen = false;
        bool operator==(const TShown&) const = default;
    };

    void Start();
    TShown Read() const;
    void ScheduleUpdate();
    void SendChanges();
    void SendSeeked();
    void SendPropertiesChanged(const QString& interface, const QVariantMap& changed);

    MprisBridge* bridge_;
    QDBusConnection bus_;
    MprisRoot* root_ = nullptr;
    MprisPlayer* player_ = nullptr;
    bool objectRegistered_ = false;
    QString name_;
    TShown shown_;
    bool updatePending_ = false;
};

} // namespace qv
