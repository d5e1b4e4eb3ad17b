/*
 * Checks how file names are classified by extension for the library, the launcher, the lister and
 * the playlist, along with field extraction and time-text formatting. The ConfigWorld fixture
 * provides a settings directory. A [FILEEXT] section written into its Quorvista.ini mid-test
 * switches extensions on or off for ListerMediaKind, LauncherMediaKindOf, PreviewCandidate and the
 * detect string, while MediaKindOf ignores it. The launcher and preview calls take the settings
 * path explicitly; with an empty path, the user's additions are not seen.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "../config/ConfigFixture.h"
#include "core/MediaKinds.h"
#include "launcher/LauncherMediaKind.h"
#include "playlist/VXPlayList.h"

namespace qv {
namespace {

// Extensions match in any letter case, and only the last extension of the last path component
// counts. So "dir.mp3/readme", "archive.tar.gz" and a trailing dot are all other. The library
// knows .ra, .rm, .omg and .au, which the launcher does not.
TEST(MediaKinds, ByExtensionInTheLibraryAndTheLauncher) {
    struct Case {
        const char* name;
        TMediaKind library, launcher;
    } cases[] = {
        {"/video/clip.avi", mkVideo, mkVideo}, {"CLIP.AVI", mkVideo, mkVideo},
        {"song.Mp3", mkAudio, mkAudio},        {"list.crv", mkPlaylist, mkPlaylist},
        {"readme", mkOther, mkOther},          {"archive.tar.gz", mkOther, mkOther},
        {"radio.ra", mkAudio, mkOther},        {"clip.rm", mkVideo, mkOther},
        {"x.omg", mkAudio, mkOther},           {"x.au", mkAudio, mkOther},
        {"tune.KAR", mkMidi, mkMidi},          {"a.mid", mkMidi, mkMidi},
        {"dir.mp3/readme", mkOther, mkOther},  {"clip.", mkOther, mkOther},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MediaKindOf(c.name), c.library) << c.name;
        EXPECT_EQ(LauncherMediaKindOf(c.name, ""), c.launcher) << c.name;
    }
}

TEST(MediaKinds, ExtractField) {
    struct Case {
        const char *text, *sep;
        int n;
        const char* expected;
    } cases[] = {
        {".MP3", ".", 2, "MP3"}, {"clip.avi", ".avi", 1, "clip"}, {"clip", "", 1, "clip"},
        {"a|b|c", "|", 3, "c"},  {"a|b|c", "|", 5, "c"},          {"a|b", "|", 0, "a|b"},
        {"a||c", "|", 2, ""},
    };
    // n counts fields from 1, and an n past the last field gives the last field. n=0 returns the
    // whole text, and an empty field between two separators gives "". A separator may be several
    // characters, as with ".avi".
    for (const Case& c : cases)
        EXPECT_EQ(ExtractField(c.text, c.sep, c.n), c.expected) << c.text << " " << c.n;
}

using ListerKind = test::ConfigWorld;

TEST_F(ListerKind, FoldersAreOtherAndUserExtensionsComeFromTheSettings) {
    // A directory named like a video: the lister checks the file system and says other, while
    // MediaKindOf goes by the name alone.
    const std::string folder = dir.file("movie.avi");
    CreateDirs(folder);
    EXPECT_EQ(ListerMediaKind(folder), mkOther);
    EXPECT_EQ(MediaKindOf(folder), mkVideo);
    EXPECT_EQ(ListerMediaKind("/x/clip.avs"), mkOther);
    // Only numeric values switch an extension on. "1" adds AVS, "yes" is not a number and counts
    // as off, and "0" switches WEBM off even though the key is written in lower case.
    dir.write("plugins/quorvista/Quorvista.ini", "[FILEEXT]\nAVS=1\nYUV=yes\nwebm=0\n");
    EXPECT_EQ(ListerMediaKind("/x/clip.avs"), mkUserExt);
    EXPECT_EQ(ListerMediaKind("/x/raw.yuv"), mkOther); // not a number: false
    EXPECT_EQ(ListerMediaKind("/x/film.webm"), mkOther); // switched off, in any letter case
    EXPECT_EQ(ListerMediaKind("/x/song.mp3"), mkAudio);
}

// The formats of a Linux desktop are in [FILEEXT] unless the user switches one off there: for the
// viewer, the launcher and the previews alike. The section is never written.
TEST_F(ListerKind, TheModernFormatsAreOnUntilTheirKeyIsZero) {
    const std::string modern[] = {"MP4", "MKV", "WEBM", "MOV", "FLAC", "OPUS", "M4A", "AAC"};
    for (const std::string& ext : modern) {
        SCOPED_TRACE(ext);
        const std::string name = "/x/file." + AsciiLower(ext);
        // The library does not know these formats, yet every other check takes them by default
        // with no settings written.
        EXPECT_EQ(MediaKindOf(name), mkOther);
        EXPECT_EQ(ListerMediaKind(name), mkUserExt);
        EXPECT_EQ(LauncherMediaKindOf(name, SettingsFile), mkUserExt);
        EXPECT_TRUE(PreviewCandidate(name, SettingsFile));
        EXPECT_TRUE(IsPlayableFile(name));
        EXPECT_TRUE(IsSearchedMediaExt("." + ext));
    }
    const std::string ini = "[FILEEXT]\nMKV=0\nFLAC=0\nRA=1\n";
    dir.write("plugins/quorvista/Quorvista.ini", ini);
    for (const char* name : {"/x/film.mkv", "/x/song.flac"}) {
        EXPECT_EQ(ListerMediaKind(name), mkOther) << name;
        EXPECT_EQ(LauncherMediaKindOf(name, SettingsFile), mkOther) << name;
        EXPECT_FALSE(PreviewCandidate(name, SettingsFile)) << name;
    }
    EXPECT_EQ(ListerMediaKind("/x/film.mp4"), mkUserExt);
    // RA is added by the settings only, so the launcher finds it with the settings path and not
    // without it.
    EXPECT_EQ(LauncherMediaKindOf("/x/radio.ra", SettingsFile), mkUserExt); // the user added it
    EXPECT_EQ(LauncherMediaKindOf("/x/radio.ra", ""), mkOther);
    EXPECT_FALSE(PreviewCandidate("/x/song.mp3", SettingsFile));
    EXPECT_TRUE(PreviewCandidate("/x/clip.avi", SettingsFile));
    // Reading the file back unchanged shows that none of the calls above rewrote the settings.
    EXPECT_EQ(ReadWholeFile(SettingsFile).value_or(""), ini);
}

// The detect string a file manager gets names exactly the files the viewer takes.
TEST_F(ListerKind, TheDetectStringNamesWhatTheViewerTakes) {
    dir.write("plugins/quorvista/Quorvista.ini", "[FILEEXT]\nMKV=0\navs=1\nYUV=yes\nA\"B=1\n");
    const std::string detect = ListerDetectString(SettingsFile);
    std::vector<std::string> named;
    // Collects every quoted name after EXT=". Each must be one the lister accepts, so the detect
    // string never names a file the viewer would refuse.
    for (std::size_t at = 0; (at = detect.find("EXT=\"", at)) != std::string::npos;) {
        const std::size_t end = detect.find('"', at + 5);
        named.push_back(detect.substr(at + 5, end - at - 5));
        at = end;
    }
    for (const std::string& ext : named)
        EXPECT_NE(ListerMediaKind("/x/file." + ext), mkOther) << ext;
    for (const char* ext : {"AVI", "RM", "MP3", "M3U", "CRV", "MP4", "WEBM", "AVS"})
        EXPECT_NE(std::find(named.begin(), named.end(), ext), named.end()) << ext;
    // MKV is switched off, YUV's "yes" is not a number, and a key holding a quote must not be
    // written into the quoted list.
    for (const char* ext : {"MKV", "VOB", "YUV", "DIVX", "A\"B"})
        EXPECT_EQ(std::find(named.begin(), named.end(), ext), named.end()) << ext;
    EXPECT_EQ(detect.rfind("EXT=\"AVI\" | EXT=\"WMV\"", 0), 0u);
}

TEST(MediaKinds, PlaylistTakesItsOwnListOfExtensions) {
    // The playlist keeps its own list: .omg, .au, .divx, .cda and .kar are playable, while .m3u,
    // .ac3 and .avs are not. A bare "mp3" with no dot is not playable either.
    for (const char* f : {"/a/x.omg", "x.AU", "x.divx", "x.cda", "x.Kar"})
        EXPECT_TRUE(IsPlayableFile(f)) << f;
    for (const char* f : {"x.dat", "x.m3u", "x.ac3", "x.avs", "mp3"})
        EXPECT_FALSE(IsPlayableFile(f)) << f;
}

TEST(MediaKinds, SearchedExtensionsAndStreamKinds) {
    // Extensions are passed with their leading dot, and "avi" without one is refused.
    for (const char* e : {".avi", ".DIVX", ".cda", ".Kar"})
        EXPECT_TRUE(IsSearchedMediaExt(e)) << e;
    for (const char* e : {".omg", ".au", ".m3u", "avi", ""})
        EXPECT_FALSE(IsSearchedMediaExt(e)) << e;
    struct Case {
        const char* name;
        int withVideo, withoutVideo;
    } cases[] = {{"a.mp4", 2, 4}, {"a.aiff", 1, 1}, {"a.jpg", 5, 5}, {"a.kar", 3, 3}, {"a.mkv", 0, 0}};
    // The second argument changes the result only for some names: mp4 gives 2 with it and 4
    // without, the others give the same value either way.
    for (const Case& c : cases) {
        EXPECT_EQ(StreamKindByExt(c.name, true), c.withVideo) << c.name;
        EXPECT_EQ(StreamKindByExt(c.name, false), c.withoutVideo) << c.name;
    }
}

// Times are in milliseconds, so 65000 is 01:05. The short form drops hours while the duration is
// under an hour: 3,000,000 (50 min) gives "01:05", while 3,600,000 gives "0:01:05". Remaining time
// is 3,000,000 − 65,000 = 2,935,000, which is "-48:55". 999 truncates to "00:00". A position past
// the end clamps to "-00:00", and a negative position clamps to "00:00".
TEST(MediaKinds, TimeTexts) {
    struct Case {
        std::int64_t position, duration;
        bool remaining, shortForm;
        const char* expected;
    } cases[] = {
        {65000, 3000000, false, true, "01:05"},    {65000, 3600000, false, true, "0:01:05"},
        {65000, 3000000, true, true, "-48:55"},    {3725000, 7200000, false, false, "1:02:05"},
        {65000, 3000000, false, false, "0:01:05"}, {0, 0, false, true, "00:00"},
        {999, 3000000, false, true, "00:00"},      {36000000, 40000000, false, true, "10:00:00"},
        // The last tick can land past the end: no "-00:-01".
        {181000, 180000, true, true, "-00:00"},    {-500, 180000, false, true, "00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatTimeText(c.position, c.duration, c.remaining, c.shortForm), c.expected)
            << c.position << "/" << c.duration;
}

} // namespace
} // namespace qv
