/*
 * Implements the MPRIS Player interface as a thin layer over the bridge. Property reads ask the
 * bridge for status, track, volume and position and convert them with the MprisMetadata helpers.
 * Transport calls become window command codes passed to ExecCommand. Seek and SetPosition first
 * plan the move with PlanSeek or PlanSetPosition, and only then call SeekTo or send the next
 * command. OpenUri checks the URI and the file before dispatching, and sends its own refusals
 * through the bus connection that is kept alongside the bridge.
 */
#include "windows/main/MprisPlayer.h"

#include <QDBusError>
#include <algorithm>

#include "core/MediaKinds.h"
#include "platform/FileSys.h"
#include "windows/main/CommandCodes.h"
#include "windows/main/MprisMetadata.h"

namespace qv {

MprisPlayer::MprisPlayer(QObject* object, MprisBridge& bridge, const QDBusConnection& bus)
    : QDBusAbstractAdaptor(object), bridge_(bridge), bus_(bus) {}

QString MprisPlayer::PlaybackStatus() const {
    return MprisStatusText(bridge_.Status());
}

// The rate is fixed at 1.0; a rate of 0 is taken as a pause, every other value is ignored.
void MprisPlayer::SetRate(double rate) {
    // Only an exact zero pauses. The property still reads 1.0 afterwards, because Rate() is fixed.
    if (rate == 0.0) bridge_.ExecCommand(cmPause, 0);
}

QVariantMap MprisPlayer::Metadata() const {
    return MprisMetadataOf(bridge_.Track());
}

double MprisPlayer::Volume() const {
    return MprisVolumeOf(bridge_.Volume());
}

void MprisPlayer::SetVolume(double volume) {
    // PlayerVolumeOf clamps, so 1.3 gives 100; NaN gives nullopt and the call is dropped.
    const std::optional<int> wanted = PlayerVolumeOf(volume);
    if (!wanted) return;
    // The command is given the difference from the current level: at 40, a request of 0.75 (75)
    // sends +35. No command is sent when the two are equal.
    const int delta = *wanted - bridge_.Volume();
    if (delta != 0) bridge_.ExecCommand(cmVolume, delta);
}

qlonglong MprisPlayer::Position() const {
    // Serial 0 is the no-track state, so 0 is reported then. Otherwise a negative position is
    // clamped to 0 and milliseconds are scaled to microseconds, e.g. 2500 ms gives 2500000.
    if (bridge_.Track().Serial == 0) return 0;
    return qlonglong(std::max<std::int64_t>(bridge_.PositionMs(), 0)) * 1000;
}

bool MprisPlayer::CanGoNext() const {
    return MprisCapsOf(bridge_.Track(), bridge_.EntryCount()).CanGoNext;
}

bool MprisPlayer::CanGoPrevious() const {
    return MprisCapsOf(bridge_.Track(), bridge_.EntryCount()).CanGoPrevious;
}

bool MprisPlayer::CanPlay() const {
    return MprisCapsOf(bridge_.Track(), bridge_.EntryCount()).CanPlay;
}

bool MprisPlayer::CanPause() const {
    return MprisCapsOf(bridge_.Track(), bridge_.EntryCount()).CanPause;
}

bool MprisPlayer::CanSeek() const {
    return MprisCapsOf(bridge_.Track(), bridge_.EntryCount()).CanSeek;
}

void MprisPlayer::Next() {
    bridge_.ExecCommand(cmNext, 0);
}

void MprisPlayer::Previous() {
    bridge_.ExecCommand(cmPrev, 0);
}

void MprisPlayer::Pause() {
    bridge_.ExecCommand(cmPause, 0);
}

void MprisPlayer::PlayPause() {
    bridge_.ExecCommand(cmPlayPause, 0);
}

void MprisPlayer::Stop() {
    bridge_.ExecCommand(cmStop, 0);
}

void MprisPlayer::Play() {
    bridge_.ExecCommand(cmPlay, 0);
}

void MprisPlayer::Seek(qlonglong Offset) {
    // Offset is in microseconds and the position in milliseconds. PlanSeek combines them and
    // decides whether to move, skip to the next entry, or do nothing.
    const TMprisSeek seek = PlanSeek(bridge_.Track(), bridge_.PositionMs(), Offset);
    if (seek.Kind == TMprisSeek::Next)
        bridge_.ExecCommand(cmNext, 0);
    else if (seek.Kind == TMprisSeek::To)
        bridge_.SeekTo(seek.Ms);
}

void MprisPlayer::SetPosition(const QDBusObjectPath& TrackId, qlonglong Position) {
    // Only a To plan acts. A foreign or stale track id, or a position outside the track, leaves
    // playback unchanged and sends no error reply.
    const TMprisSeek seek = PlanSetPosition(bridge_.Track(), TrackId.path(), Position);
    if (seek.Kind == TMprisSeek::To) bridge_.SeekTo(seek.Ms);
}

// A local file only, handed over as another process hands one over: a playlist file is loaded
// (502), anything else is played (500).
void MprisPlayer::OpenUri(const QString& Uri, const QDBusMessage& message) {
    const QByteArray bytes = Uri.toUtf8();
    // The QString is turned back into UTF-8 bytes so that FileNameOfUri can percent-decode them to
    // the raw bytes of the file name.
    const std::optional<std::string> name = FileNameOfUri(std::string_view(bytes.constData(), bytes.size()));
    if (!name) {
        Refuse(message, QDBusError::errorString(QDBusError::InvalidArgs),
               QStringLiteral("only local file URIs are opened"));
        return;
    }
    if (!FileExists(*name)) {
        Refuse(message, QDBusError::errorString(QDBusError::InvalidArgs), QStringLiteral("no such file"));
        return;
    }
    // The media kind of the name decides between loading it as a playlist and playing it. The name
    // goes as ExecCommand's file argument with param 0.
    const std::int32_t code = MediaKindOf(*name) == mkPlaylist ? cmLoadPlaylist : cmPlayFile;
    if (!bridge_.ExecCommand(code, 0, *name))
        Refuse(message, QDBusError::errorString(QDBusError::Failed),
               QStringLiteral("the player did not open the file"));
}

void MprisPlayer::Refuse(const QDBusMessage& message, const QString& error, const QString& text) {
    // Marking the reply as delayed stops the adaptor from sending its automatic empty reply for
    // this slot, so the error sent here is the caller's only answer.
    message.setDelayedReply(true);
    bus_.send(message.createErrorReply(error, text));
}

} // namespace qv
