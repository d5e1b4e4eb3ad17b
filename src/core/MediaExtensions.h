// Every extension the player knows, in one table: the kind the viewer and the launcher give it,
// whether the folder search and the playlist take it, the stream kind the information collector
// gives a stream it cannot describe, which of our own readers reads it, and whether the
// [FILEEXT] section of the settings file takes it unless the user switches it off. A new format
// is one row here.
//
// Header-only on purpose: the launcher links nothing but the platform layer and still decides
// with the same rows (its shorter list is the `launcher` column).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/FileSys.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

namespace qv {

enum TMediaKind : std::uint8_t {
    mkVideo = 1,
    mkAudio = 2,
    mkOther = 3, // not a known media file; also a folder
    mkMidi = 4,
    mkPlaylist = 5,
    mkUserExt = 6, // listed by the user in the [FILEEXT] section of the settings file
};

// The stream kind by extension alone, for a stream whose format says nothing (values of the
// information record's stream kinds; ekVideo becomes 4 when the caller knows there is no video).
enum TExtStreamKind : std::uint8_t { ekNone = 0, ekAudio = 1, ekVideo = 2, ekMidi = 3, ekPicture = 5 };

// Which of our own information readers reads the format.
enum class TInfoReaderId : std::uint8_t { None, Avi, Mpeg, Wave, Ogg, Ac3, Wma };

struct TMediaExtRow {
    std::string_view ext; // upper case, without the dot
    TMediaKind kind;      // mkOther: the viewer does not take it by its kind
    bool launcher;        // the launcher takes it (fewer than the viewer)
    bool searched;        // the media file search collects it
    bool playable;        // the playlist's AddFile takes it
    TExtStreamKind streamKind;
    TInfoReaderId reader;
    // On in [FILEEXT] unless the user sets its key to 0: the containers and codecs a Linux
    // desktop's videos and music come in. Such a file (kind mkOther by its extension) takes its
    // kind, video or audio, from its streams when it opens.
    bool fileExtDefault = false;
};

inline constexpr TMediaExtRow kMediaExtensions[] = {
    // ext     kind        launch search play   stream     reader   [FILEEXT] default
    {"AVI", mkVideo, true, true, true, ekVideo, TInfoReaderId::Avi},
    {"WMV", mkVideo, true, true, true, ekVideo, TInfoReaderId::None},
    {"MPG", mkVideo, true, true, true, ekVideo, TInfoReaderId::None},
    {"MPEG", mkVideo, true, true, true, ekVideo, TInfoReaderId::None},
    {"DAT", mkVideo, true, true, false, ekNone, TInfoReaderId::None},
    {"RM", mkVideo, false, true, true, ekNone, TInfoReaderId::None},
    {"DIVX", mkOther, false, true, true, ekNone, TInfoReaderId::Avi},
    {"ASF", mkAudio, true, true, true, ekVideo, TInfoReaderId::None},
    {"WAV", mkAudio, true, true, true, ekAudio, TInfoReaderId::Wave},
    {"WMA", mkAudio, true, true, true, ekAudio, TInfoReaderId::Wma},
    {"OGG", mkAudio, true, true, true, ekAudio, TInfoReaderId::Ogg},
    {"MP1", mkAudio, true, true, true, ekAudio, TInfoReaderId::None}, // left to the media detector
    {"MP2", mkAudio, true, true, true, ekAudio, TInfoReaderId::None}, // likewise
    {"MP3", mkAudio, true, true, true, ekAudio, TInfoReaderId::Mpeg},
    {"OMG", mkAudio, false, false, true, ekNone, TInfoReaderId::None},
    {"RA", mkAudio, false, true, true, ekAudio, TInfoReaderId::None},
    {"AU", mkAudio, false, false, true, ekNone, TInfoReaderId::None},
    {"MID", mkMidi, true, true, true, ekMidi, TInfoReaderId::None},
    {"KAR", mkMidi, true, true, true, ekMidi, TInfoReaderId::None},
    {"M3U", mkPlaylist, true, false, false, ekNone, TInfoReaderId::None},
    {"PLS", mkPlaylist, true, false, false, ekNone, TInfoReaderId::None},
    {"LAP", mkPlaylist, true, false, false, ekNone, TInfoReaderId::None},
    {"MPL", mkPlaylist, true, false, false, ekNone, TInfoReaderId::None},
    {"CRV", mkPlaylist, true, false, false, ekNone, TInfoReaderId::None},
    {"CDA", mkOther, false, true, true, ekAudio, TInfoReaderId::None},
    {"AC3", mkOther, false, false, false, ekNone, TInfoReaderId::Ac3},
    {"VOB", mkOther, false, false, false, ekVideo, TInfoReaderId::None},
    {"MOV", mkOther, false, true, true, ekVideo, TInfoReaderId::None, true},
    {"MP4", mkOther, false, true, true, ekVideo, TInfoReaderId::None, true},
    {"M4A", mkOther, false, true, true, ekVideo, TInfoReaderId::None, true},
    {"MKV", mkOther, false, true, true, ekNone, TInfoReaderId::None, true},
    {"WEBM", mkOther, false, true, true, ekNone, TInfoReaderId::None, true},
    {"FLAC", mkOther, false, true, true, ekNone, TInfoReaderId::None, true},
    {"OPUS", mkOther, false, true, true, ekNone, TInfoReaderId::None, true},
    {"AAC", mkOther, false, true, true, ekNone, TInfoReaderId::None, true},
    {"MPU", mkOther, false, false, false, ekAudio, TInfoReaderId::None},
    {"AIFF", mkOther, false, false, false, ekAudio, TInfoReaderId::None},
    {"BMP", mkOther, false, false, false, ekPicture, TInfoReaderId::None},
    {"JPG", mkOther, false, false, false, ekPicture, TInfoReaderId::None},
};

// The extension of the file-name part (after the last "/"), after its last ".", upper-cased in
// ASCII, without the dot; empty when there is no dot.
inline std::string UpperExt(std::string_view fileName) {
    const std::string_view name = NamePart(fileName);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : AsciiUpper(name.substr(dot + 1));
}

// The row of an extension given without its dot, in any letter case; null when unknown.
inline const TMediaExtRow* FindMediaExt(std::string_view extNoDot) {
    const std::string ext = AsciiUpper(extNoDot);
    for (const TMediaExtRow& row : kMediaExtensions)
        if (row.ext == ext) return &row;
    return nullptr;
}

// The row of a file name's extension; null when unknown.
inline const TMediaExtRow* MediaExtOf(std::string_view fileName) {
    const std::string ext = UpperExt(fileName);
    return ext.empty() ? nullptr : FindMediaExt(ext);
}

// The row of an extension given with its dot (".avi"); null when unknown or without the dot.
inline const TMediaExtRow* MediaExtOfDotted(std::string_view extWithDot) {
    if (extWithDot.size() < 2 || extWithDot[0] != '.') return nullptr;
    return FindMediaExt(extWithDot.substr(1));
}

// Whether the [FILEEXT] section of settingsFile takes the extension (given without its dot, any
// letter case): its key as an integer, non-zero is on; a missing key (or no settings file, "")
// gives the row's default. The section is only read, never written.
inline bool FileExtEnabled(std::string_view extNoDot, const std::string& settingsFile) {
    if (extNoDot.empty()) return false;
    const TMediaExtRow* row = FindMediaExt(extNoDot);
    const bool dflt = row && row->fileExtDefault;
    if (settingsFile.empty()) return dflt;
    return ini::ReadInt(settingsFile, "FILEEXT", AsciiUpper(extNoDot), dflt ? 1 : 0) != 0;
}

} // namespace qv
