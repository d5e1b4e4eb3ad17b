/*
 * Classifies files by the upper-cased extension of their name part, checked against fixed
 * extension lists, and formats playback times as text. MediaKindOf tries the video, audio, MIDI
 * and playlist lists in that order. ListerMediaKind adds a directory check and falls back to a
 * per-extension flag in the settings file's FILEEXT section. IsSearchedMediaExt and
 * StreamKindByExt use separate lists whose entries start with a dot, so they compare dotted
 * extensions. ExtractField picks one separator-delimited field, counting fields from 1.
 */
#include "engine/MediaKinds.h"

#include <array>
#include <cstdio>

#include "config/APIIni.h"
#include "config/PluginSettPath.h"
#include "platform/FileSys.h"
#include "platform/TextCodec.h"

namespace qv {
namespace {

// Linear scan with exact, case-sensitive comparison; every caller upper-cases the value first,
// which is why all the lists hold upper-case entries only.
template <std::size_t N> bool OneOf(const std::array<std::string_view, N>& list, std::string_view v) {
    for (std::string_view x : list)
        if (x == v) return true;
    return false;
}

// Undotted entries, matched against the result of UpperExt.
constexpr std::array<std::string_view, 6> kVideo = {"RM", "AVI", "WMV", "MPG", "MPEG", "DAT"};
constexpr std::array<std::string_view, 10> kAudio = {"WAV", "WMA", "ASF", "OGG", "MP1",
                                                     "MP2", "MP3", "OMG", "RA",  "AU"};
constexpr std::array<std::string_view, 2> kMidi = {"MID", "KAR"};
constexpr std::array<std::string_view, 5> kPlaylist = {"M3U", "PLS", "LAP", "MPL", "CRV"};

// Dotted entries, compared with AsciiUpper of the caller's argument, so the argument must carry
// its dot: ".mp3" matches, "mp3" does not.
constexpr std::array<std::string_view, 18> kSearched = {".AVI",  ".ASF", ".WMV", ".MPG", ".MPEG", ".DAT",
                                                        ".DIVX", ".MP1", ".MP2", ".MP3", ".WAV",  ".OGG",
                                                        ".WMA",  ".CDA", ".RA",  ".RM",  ".MID",  ".KAR"};

// StreamKindByExt checks these dotted lists in the order video, audio, picture, MIDI and returns
// the code of the first list that matches.
constexpr std::array<std::string_view, 9> kStreamVideo = {".AVI", ".MPEG", ".ASF", ".VOB", ".MOV",
                                                          ".MPG", ".MP4",  ".M4A", ".WMV"};
constexpr std::array<std::string_view, 10> kStreamAudio = {".MP1", ".MP2", ".MP3", ".WAV",  ".OGG",
                                                           ".WMA", ".MPU", ".RA",  ".AIFF", ".CDA"};
constexpr std::array<std::string_view, 2> kStreamPicture = {".BMP", ".JPG"};
constexpr std::array<std::string_view, 2> kStreamMidi = {".MID", ".KAR"};

} // namespace

// Returns field n, counted from 1. For example, text "a;b;c" with separator ";" and n 2 skips one
// separator, leaving "b;c", and returns "b". An n of 0 or less, or an empty separator, returns the
// whole text.
std::string ExtractField(std::string_view text, std::string_view separator, int n) {
    if (n <= 0) return std::string(text);
    std::string_view rest = text;
    if (!separator.empty()) {
        // Each pass skips one separator. Once no separator is left, rest stops moving, so an n
        // past the last field returns the last field: "a;b" with n 5 gives "b".
        for (int i = 1; i < n; ++i) {
            std::size_t at = rest.find(separator);
            if (at != std::string_view::npos) rest = rest.substr(at + separator.size());
        }
    }
    if (separator.empty()) return std::string(text);
    return std::string(rest.substr(0, rest.find(separator)));
}

// Takes the text after the last dot of NamePart's result and upper-cases it, so "clip.Mp3" gives
// "MP3". A name with no dot, or ending in a dot, gives an empty string.
std::string UpperExt(std::string_view fileName) {
    std::string_view name = NamePart(fileName);
    std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : AsciiUpper(name.substr(dot + 1));
}

TMediaKind MediaKindOf(std::string_view fileName) {
    const std::string ext = UpperExt(fileName);
    if (OneOf(kVideo, ext)) return mkVideo;
    if (OneOf(kAudio, ext)) return mkAudio;
    if (OneOf(kMidi, ext)) return mkMidi;
    if (OneOf(kPlaylist, ext)) return mkPlaylist;
    return mkOther;
}

// A directory is mkOther even when its name ends in a media extension.
TMediaKind ListerMediaKind(const std::string& fileName) {
    if (DirExists(fileName)) return mkOther;
    TMediaKind kind = MediaKindOf(fileName);
    if (kind != mkOther) return kind;
    const std::string ext = UpperExt(fileName);
    // With no extension there is no key to look up in the settings.
    if (ext.empty()) return mkOther;
    // An extension outside the fixed lists counts as mkUserExt only when its key in the FILEEXT
    // section of SettingsFile reads true.
    return IniBool("FILEEXT", ext, SettingsFile, true, false) ? mkUserExt : mkOther;
}

bool IsSearchedMediaExt(std::string_view extWithDot) {
    return OneOf(kSearched, AsciiUpper(extWithDot));
}

int StreamKindByExt(std::string_view fileName, bool videoFlag) {
    // The dot is prepended so the result matches the dotted lists. A name with no extension
    // becomes ".", which matches nothing and returns 0.
    const std::string ext = "." + UpperExt(fileName);
    // Only the video extensions depend on videoFlag; all the other lists map to one fixed code
    // each.
    if (OneOf(kStreamVideo, ext)) return videoFlag ? 2 : 4;
    if (OneOf(kStreamAudio, ext)) return 1;
    if (OneOf(kStreamPicture, ext)) return 5;
    if (OneOf(kStreamMidi, ext)) return 3;
    return 0;
}

std::string FormatTimeText(std::int64_t positionMs, std::int64_t durationMs, bool remaining, bool shortForm) {
    // Splits t into hours, minutes and seconds by integer division, dropping milliseconds. For
    // example, position 3 725 000 gives 1, 2, 5 and "1:02:05". With remaining set, duration 600
    // 000 and position 125 500 give t 474 500, which is 7 min 54 s.
    const std::int64_t t = remaining ? durationMs - positionMs : positionMs;
    const std::int64_t h = t / 3600000;
    const std::int64_t m = (t - h * 3600000) / 60000;
    const std::int64_t s = (t - h * 3600000 - m * 60000) / 1000;
    char buf[64];
    // The short form drops the hour field only when the whole duration is under one hour. The 600
    // 000 example above then prints "07:54", with "%2.2lld" padding each field to two digits.
    if (shortForm && durationMs / 3600000 <= 0)
        std::snprintf(buf, sizeof buf, "%2.2lld:%2.2lld", static_cast<long long>(m),
                      static_cast<long long>(s));
    else
        std::snprintf(buf, sizeof buf, "%lld:%2.2lld:%2.2lld", static_cast<long long>(h),
                      static_cast<long long>(m), static_cast<long long>(s));
    // Remaining time is prefixed with "-", so the example above becomes "-07:54".
    return remaining ? "-" + std::string(buf) : std::string(buf);
}

} // namespace qv
