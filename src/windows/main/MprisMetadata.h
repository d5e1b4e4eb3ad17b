// The values MPRIS speaks, made from the player's own: track ids, file URIs in both directions,
// the metadata map, the volume scale, the seek rules and the media types the player takes. No
// bus is needed here; the service and its adaptors use these.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "windows/main/MprisBridge.h"

namespace qv {

// The track id of "nothing is playing".
inline constexpr char kMprisNoTrack[] = "/org/mpris/MediaPlayer2/TrackList/NoTrack";

// "/org/quorvista/track/<serial>" (digits only, so always a valid object path); the no-track
// id for serial 0.
QString MprisTrackId(std::uint64_t serial);

// A file URI for a local file name: every byte outside the unreserved characters and "/" is
// percent-encoded, so names that are not UTF-8 survive the round trip.
QString FileUriOf(std::string_view fileName);

// The local file a URI names: "file:///path", "file://localhost/path" or "file:/path" (the
// scheme in any letter case), percent-decoded to the name's bytes. nullopt for any other
// scheme, another host, a query or fragment, a malformed or NUL escape, a control character,
// a relative path or a URI longer than any path could be.
std::optional<std::string> FileNameOfUri(std::string_view uri);

// Text for the bus: UTF-8 (invalid sequences replaced), without control characters.
QString BusText(std::string_view text);

// The Metadata map of a track: mpris:trackid, and for an open file xesam:url, xesam:title,
// xesam:artist (a list), xesam:album and mpris:length (microseconds) where known.
QVariantMap MprisMetadataOf(const TMprisTrack& track);

QString MprisStatusText(TMprisStatus status);

// MPRIS volume (0.0..1.0) to the player's 0..100: values outside are held at the ends; nullopt
// for a value that is not a number.
std::optional<int> PlayerVolumeOf(double volume);
inline double MprisVolumeOf(int volume) {
    return volume / 100.0;
}

// What a relative seek does: nothing (no file, or a length that is not known), move to a time,
// or go on to the next entry (past the end of the file).
struct TMprisSeek {
    enum TKind : std::uint8_t { None, To, Next } Kind = None;
    std::int64_t Ms = 0;
    bool operator==(const TMprisSeek&) const = default;
};
TMprisSeek PlanSeek(const TMprisTrack& track, std::int64_t positionMs, std::int64_t offsetUs);
// An absolute seek: to positionUs when the id names the shown track and the position lies
// within it; nothing otherwise.
TMprisSeek PlanSetPosition(const TMprisTrack& track, const QString& trackId, std::int64_t positionUs);

// What the transport offers in a state.
struct TMprisCaps {
    bool CanGoNext = false;
    bool CanGoPrevious = false;
    bool CanPlay = false;
    bool CanPause = false;
    bool CanSeek = false;
    bool operator==(const TMprisCaps&) const = default;
};
TMprisCaps MprisCapsOf(const TMprisTrack& track, int entryCount);

// The media types of the extensions the player takes (the extension table's rows that the
// playlist or the launcher takes), each once.
QStringList MprisMimeTypes();
// Whether the media type table has a row for an extension (upper case, without the dot).
bool MprisKnowsExtension(std::string_view ext);

} // namespace qv
