/*
 * Publishes the player on D-Bus. Start creates the two adaptors on this object, registers it at
 * the MPRIS path, then claims the shared name or else a per-process name, and undoes the
 * registration if neither can be had. From then on it mirrors the bridge: each changed signal
 * schedules one deferred SendChanges. SendChanges rereads the bridge into a TShown snapshot,
 * compares it with the last one sent, and emits PropertiesChanged for each interface with only the
 * differing keys. A seeked signal first flushes any pending change, so listeners see the new track
 * before its position.
 */
#include "windows/main/MprisService.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QStringList>
#include <QTimer>

#include "windows/main/MprisPlayer.h"
#include "windows/main/MprisRoot.h"

namespace qv {
namespace {

const QString kRootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

// Takes name only when nobody holds it: a running player's name is never taken over, and the
// request is not queued behind it.
bool TakeName(QDBusConnection& bus, const QString& name) {
    QDBusConnectionInterface* bus_daemon = bus.interface();
    if (!bus_daemon) return false;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus_daemon->registerService(
        name, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    // An invalid reply (a bus error) counts as failure, and so does a name that is already owned
    // or queued.
    return reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
}

} // namespace

MprisService::MprisService(MprisBridge* bridge, QObject* parent)
    : MprisService(bridge, QDBusConnection::sessionBus(), parent) {}

MprisService::MprisService(MprisBridge* bridge, const QDBusConnection& bus, QObject* parent)
    : QObject(parent), bridge_(bridge), bus_(bus) {
    // The bridge becomes this object's child, so it is deleted together with the service.
    bridge_->setParent(this);
    Start();
}

MprisService::~MprisService() {
    if (!name_.isEmpty()) bus_.unregisterService(name_);
    if (objectRegistered_) bus_.unregisterObject(QString::fromLatin1(kObjectPath));
}

void MprisService::Start() {
    // Without a connection nothing is created: the service stays inactive and Active() returns
    // false.
    if (!bus_.isConnected()) return;
    root_ = new MprisRoot(this, *bridge_);
    player_ = new MprisPlayer(this, *bridge_, bus_);
    // ExportAdaptors exposes the interfaces of the two adaptors, which are children of this
    // object, rather than this object's own slots.
    objectRegistered_ =
        bus_.registerObject(QString::fromLatin1(kObjectPath), this, QDBusConnection::ExportAdaptors);
    if (!objectRegistered_) return;

    const QString base = QString::fromLatin1(kServiceName);
    const QString own =
        base + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid());
    // The shared name is tried first. With pid 4321, for example, the fallback is the shared name
    // plus ".instance4321".
    for (const QString& name : {base, own}) {
        if (TakeName(bus_, name)) {
            name_ = name;
            break;
        }
    }
    if (name_.isEmpty()) {
        // Without a name the object is withdrawn again, so the destructor has nothing left to
        // undo.
        bus_.unregisterObject(QString::fromLatin1(kObjectPath));
        objectRegistered_ = false;
        return;
    }

    // The first snapshot is taken before the signals are connected, so the first SendChanges
    // reports only what changed after start-up.
    shown_ = Read();
    connect(bridge_, &MprisBridge::changed, this, &MprisService::ScheduleUpdate);
    connect(bridge_, &MprisBridge::seeked, this, &MprisService::SendSeeked);
}

MprisService::TShown MprisService::Read() const {
    TShown s;
    s.Status = bridge_->Status();
    s.Track = bridge_->Track();
    s.Volume = bridge_->Volume();
    s.Caps = MprisCapsOf(s.Track, bridge_->EntryCount());
    s.CanSetFullScreen = bridge_->CanSetFullScreen();
    s.FullScreen = s.CanSetFullScreen && bridge_->IsFullScreen();
    return s;
}

// Changes come in bursts (a state change, then its buttons): one comparison after the burst.
void MprisService::ScheduleUpdate() {
    if (updatePending_) return;
    updatePending_ = true;
    // A zero timeout runs SendChanges once control returns to the event loop, after the rest of
    // the burst has been handled.
    QTimer::singleShot(0, this, &MprisService::SendChanges);
}

void MprisService::SendChanges() {
    updatePending_ = false;
    const TShown now = Read();
    // Nothing is sent when the snapshot is unchanged, e.g. after a time tick, since the position
    // is not part of TShown.
    if (now == shown_) return;
    QVariantMap player;
    if (now.Status != shown_.Status)
        player.insert(QStringLiteral("PlaybackStatus"), MprisStatusText(now.Status));
    if (now.Track != shown_.Track) player.insert(QStringLiteral("Metadata"), MprisMetadataOf(now.Track));
    if (now.Volume != shown_.Volume) player.insert(QStringLiteral("Volume"), MprisVolumeOf(now.Volume));
    // Compares one capability through a member pointer and adds it under its MPRIS name only if it
    // changed.
    const auto caps = [&](const char* key, bool TMprisCaps::*member) {
        if (now.Caps.*member != shown_.Caps.*member) player.insert(QLatin1String(key), now.Caps.*member);
    };
    caps("CanGoNext", &TMprisCaps::CanGoNext);
    caps("CanGoPrevious", &TMprisCaps::CanGoPrevious);
    caps("CanPlay", &TMprisCaps::CanPlay);
    caps("CanPause", &TMprisCaps::CanPause);
    caps("CanSeek", &TMprisCaps::CanSeek);
    QVariantMap root;
    if (now.CanSetFullScreen != shown_.CanSetFullScreen)
        root.insert(QStringLiteral("CanSetFullscreen"), now.CanSetFullScreen);
    if (now.FullScreen != shown_.FullScreen) root.insert(QStringLiteral("Fullscreen"), now.FullScreen);
    // The new snapshot becomes the baseline, so the next comparison starts from what is being sent
    // now.
    shown_ = now;
    if (!player.isEmpty()) SendPropertiesChanged(kPlayerInterface, player);
    if (!root.isEmpty()) SendPropertiesChanged(kRootInterface, root);
}

void MprisService::SendSeeked() {
    // A new track and its seek arrive in their order.
    if (updatePending_) SendChanges();
    // The position is read from the player after the flush, and so is already in microseconds.
    emit player_->Seeked(player_->Position());
}

void MprisService::SendPropertiesChanged(const QString& interface, const QVariantMap& changed) {
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kObjectPath),
                                                     QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The third argument is the empty list of invalidated properties, because every changed value
    // is sent in full.
    signal << interface << changed << QStringList();
    bus_.send(signal);
}

} // namespace qv
