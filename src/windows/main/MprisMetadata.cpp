/*
 * Converts the player's track, status and volume to and from the values an MPRIS D-Bus service
 * exchanges: track object paths, file URIs, the metadata map, status names, capability flags, seek
 * plans and MIME types taken from the player's extension table. Every function is a stateless
 * conversion. The Plan functions return a default-constructed TMprisSeek when a request cannot
 * apply, and otherwise a step for the caller to carry out. The player counts in milliseconds and
 * the bus in microseconds, so every crossing multiplies or divides by 1000.
 */
#include "windows/main/MprisMetadata.h"

#include <QDBusObjectPath>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/MediaExtensions.h"

namespace qv {
namespace {

// The media types of each extension the player takes, as the desktop's shared MIME database
// names them. An empty list: the format has no registered type (the player still opens such
// files when they are handed over). Types are separated by spaces.
struct TMimeRow {
    std::string_view ext;
    std::string_view types;
};
const TMimeRow kMimeRows[] = {
    {"AVI", "video/x-msvideo video/avi video/vnd.avi"},
    {"WMV", "video/x-ms-wmv"},
    {"MPG", "video/mpeg"},
    {"MPEG", "video/mpeg"},
    {"DAT", ""},
    {"RM", "application/vnd.rn-realmedia"},
    {"DIVX", "video/x-msvideo"},
    {"ASF", "video/x-ms-asf"},
    {"WAV", "audio/x-wav audio/wav"},
    {"WMA", "audio/x-ms-wma"},
    {"OGG", "audio/ogg audio/x-vorbis+ogg application/ogg"},
    {"MP1", "audio/mpeg"},
    {"MP2", "audio/mpeg audio/mp2"},
    {"MP3", "audio/mpeg"},
    {"OMG", ""},
    {"RA", "audio/x-pn-realaudio audio/vnd.rn-realaudio"},
    {"AU", "audio/basic"},
    {"MID", "audio/midi audio/x-midi"},
    {"KAR", "audio/midi audio/x-midi"},
    {"M3U", "audio/x-mpegurl audio/mpegurl"},
    {"PLS", "audio/x-scpls"},
    {"LAP", ""},
    {"MPL", ""},
    {"CRV", ""},
    {"CDA", ""},
    {"MOV", "video/quicktime"},
    {"MP4", "video/mp4"},
    {"M4A", "audio/mp4 audio/x-m4a"},
    {"MKV", "video/x-matroska"},
    {"WEBM", "video/webm"},
    {"FLAC", "audio/flac audio/x-flac"},
    {"OPUS", "audio/x-opus+ogg audio/ogg"},
    {"AAC", "audio/aac audio/x-aac"},
};

// An extension counts if the player plays it or hands it to a launcher.
bool TakenByPlayer(const TMediaExtRow& row) {
    return row.playable || row.launcher;
}

// The longest URI that can name a path: every byte of PATH_MAX escaped, and the prefix.
constexpr std::size_t kMaxUriLength = 3 * 4096 + 32;

// The unreserved characters of RFC 3986 pass into a URI without escaping.
bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Returns -1 for any character that is not a hex digit, which the decoder treats as a malformed
// escape.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Comparing sizes first skips the upper-casing for strings that cannot match.
bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && AsciiUpper(a) == AsciiUpper(b);
}

} // namespace

// Serial 0 maps to the no-track path; serial 42 gives "/org/quorvista/track/42".
QString MprisTrackId(std::uint64_t serial) {
    if (serial == 0) return QString::fromLatin1(kMprisNoTrack);
    return QStringLiteral("/org/quorvista/track/") + QString::number(serial);
}

QString FileUriOf(std::string_view fileName) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char ch : fileName) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c) || c == '/') {
            uri += ch;
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return QString::fromLatin1(uri.data(), static_cast<int>(uri.size()));
}

std::optional<std::string> FileNameOfUri(std::string_view uri) {
    // The length cap applies before any scanning.
    if (uri.size() > kMaxUriLength) return std::nullopt;
    const std::size_t colon = uri.find(':');
    if (colon == std::string_view::npos || !EqualsAsciiNoCase(uri.substr(0, colon), "file"))
        return std::nullopt;
    std::string_view rest = uri.substr(colon + 1);
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        if (slash == std::string_view::npos) return std::nullopt;
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && !EqualsAsciiNoCase(host, "localhost")) return std::nullopt;
        rest.remove_prefix(slash);
    }
    if (!rest.starts_with('/')) return std::nullopt;

    std::string name;
    name.reserve(rest.size());
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char ch = rest[i];
        const auto c = static_cast<unsigned char>(ch);
        // A raw control byte, query marker or fragment marker rejects the whole URI rather than
        // being dropped.
        if (c < 0x20 || c == 0x7F || ch == '?' || ch == '#') return std::nullopt;
        if (ch != '%') {
            name += ch;
            continue;
        }
        // Two characters must follow '%', so a path ending in "%4" is rejected.
        if (i + 2 >= rest.size()) return std::nullopt;
        const int hi = HexValue(rest[i + 1]);
        const int lo = HexValue(rest[i + 2]);
        // %00 is rejected, so a decoded name never holds a NUL byte.
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return std::nullopt;
        name += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return name;
}

QString BusText(std::string_view text) {
    QString s = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
    // Control characters, including the tab and newline, become spaces: "A\tB" is sent as "A B".
    for (QChar& c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char(' ');
    return s;
}

QVariantMap MprisMetadataOf(const TMprisTrack& track) {
    QVariantMap map;
    map.insert(QStringLiteral("mpris:trackid"),
               QVariant::fromValue(QDBusObjectPath(MprisTrackId(track.Serial))));
    // With nothing open, the map holds only the no-track id.
    if (track.Serial == 0) return map;
    map.insert(QStringLiteral("xesam:url"), FileUriOf(track.FileName));
    map.insert(QStringLiteral("xesam:title"), BusText(track.Title));
    // MPRIS defines artist as a list of strings, so the single artist is wrapped in one.
    if (!track.Artist.empty()) map.insert(QStringLiteral("xesam:artist"), QStringList{BusText(track.Artist)});
    if (!track.Album.empty()) map.insert(QStringLiteral("xesam:album"), BusText(track.Album));
    // Milliseconds become microseconds: 2500 ms is sent as 2500000.
    if (track.LengthMs > 0) map.insert(QStringLiteral("mpris:length"), qlonglong(track.LengthMs) * 1000);
    return map;
}

QString MprisStatusText(TMprisStatus status) {
    switch (status) {
    case TMprisStatus::Playing:
        return QStringLiteral("Playing");
    case TMprisStatus::Paused:
        return QStringLiteral("Paused");
    // Stopped also covers any value outside the two named cases.
    default:
        return QStringLiteral("Stopped");
    }
}

std::optional<int> PlayerVolumeOf(double volume) {
    if (std::isnan(volume)) return std::nullopt;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * 100.0));
}

TMprisSeek PlanSeek(const TMprisTrack& track, std::int64_t positionMs, std::int64_t offsetUs) {
    if (track.Serial == 0 || track.LengthMs <= 0) return {};
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    const std::int64_t lengthUs = track.LengthMs * 1000;
    // The position is clamped into the track first, so a stale position past the end with a zero
    // offset gives To at the track's length, not Next.
    const std::int64_t positionUs = std::clamp<std::int64_t>(positionMs, 0, track.LengthMs) * 1000;
    // The offset may be any 64-bit value: the sum is held instead of overflowing.
    const std::int64_t target = offsetUs > 0 && positionUs > kMax - offsetUs ? kMax : positionUs + offsetUs;
    // For a 200000 ms track at 190000 ms, an offset of +15000000 µs reaches 205000000 µs, past the
    // end, which means the next entry. An offset of -300000000 µs clamps to To 0.
    if (target > lengthUs) return {TMprisSeek::Next, 0};
    return {TMprisSeek::To, std::max<std::int64_t>(target, 0) / 1000};
}

TMprisSeek PlanSetPosition(const TMprisTrack& track, const QString& trackId, std::int64_t positionUs) {
    // A track id other than the current one, for example from before a track change, is ignored.
    if (track.Serial == 0 || track.LengthMs <= 0 || trackId != MprisTrackId(track.Serial)) return {};
    // The end itself is allowed; 61500999 µs truncates to 61500 ms.
    if (positionUs < 0 || positionUs > track.LengthMs * 1000) return {};
    return {TMprisSeek::To, positionUs / 1000};
}

TMprisCaps MprisCapsOf(const TMprisTrack& track, int entryCount) {
    TMprisCaps caps;
    const bool open = track.Serial != 0;
    // Next and previous need any entry because they wrap. Play needs an open file or entries;
    // pause needs an open file; seek also needs a known length.
    caps.CanGoNext = caps.CanGoPrevious = entryCount > 0;
    caps.CanPlay = open || entryCount > 0;
    caps.CanPause = open;
    caps.CanSeek = open && track.LengthMs > 0;
    return caps;
}

// Types are collected in the order of kMediaExtensions with duplicates dropped, so audio/mpeg
// appears once although three extensions list it. Rows with an empty type list add nothing.
QStringList MprisMimeTypes() {
    QStringList types;
    for (const TMediaExtRow& row : kMediaExtensions) {
        if (!TakenByPlayer(row)) continue;
        for (const TMimeRow& mime : kMimeRows) {
            if (mime.ext != row.ext) continue;
            const QString list = QString::fromLatin1(mime.types.data(), static_cast<int>(mime.types.size()));
            for (const QString& type : list.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                if (!types.contains(type)) types << type;
        }
    }
    return types;
}

// The comparison is exact and case-sensitive against the upper-case rows. It is also true for rows
// with no registered type, such as "CDA".
bool MprisKnowsExtension(std::string_view ext) {
    return std::any_of(std::begin(kMimeRows), std::end(kMimeRows),
                       [&](const TMimeRow& r) { return r.ext == ext; });
}

} // namespace qv
