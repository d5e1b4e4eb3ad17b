// Playlist files: every format written and read back, the reading rules of each format, the
// naming rules of SaveAs, and that a failed save never damages the earlier file.
#include <gtest/gtest.h>
#include <unistd.h>

#include "TestSupport.h"
#include "mediainfo/VX_MediaInfo.h"
#include "platform/FileSys.h"
#include "playlist/PlaylistEntry.h"
#include "playlist/PlaylistFiles.h"
#include "playlist/VXPlayList.h"

namespace qv {
namespace {

using Lines = std::vector<std::string>;

// The fixture holds one list whose collector accepts every file. Load writes a file into the
// test's folder and returns its full name.
class PlaylistFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Plain M3U lines are looked up in the media information; here every playable file has
        // an empty record, so the title comes from the names.
        list.CollectInfo = [](TMediaInfoRec&, const std::string&) { return true; };
    }
    std::string Load(const std::string& name, const std::string& text) { return dir.write(name, text); }
    test::TempDir dir;
    TVXList list;
};

// CR LF, LF and CR each end a line, and a final line end adds no empty line. In "a\n\r\nb" the LF
// ends "a" and the CR LF ends an empty line. An empty text gives no lines, but a lone CR LF gives
// one empty line.
TEST(SplitLines, AcceptsEveryLineEndAndSkipsTheByteOrderMark) {
    struct Case {
        std::string text;
        Lines lines;
    } cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"\xEF\xBB\xBF#EXTM3U\r\n", {"#EXTM3U"}},
        {"", {}},
        {"\r\n", {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

// Stored form is path|title|length. In the title, "|" becomes %7C, and a "%" that would start %7C
// or %25 becomes %25. So "50%7C and %25" is stored as "50%257C and %2525" and reads back whole.
// The path keeps its own "|", since title and length hold none.
TEST(PlaylistEntry, EveryFieldComesBackWhole) {
    struct Case {
        std::string path, title, length, stored;
    } cases[] = {
        {"/m/a.mp3", "Artist - Song", "215", "/m/a.mp3|Artist - Song|215"},
        {"/m/x | y.mp3", "x | y", "3", "/m/x | y.mp3|x %7C y|3"},
        {"/m/||.mp3", "|", "", "/m/||.mp3|%7C|"},
        {"/m/p.mp3", "100% Hits", "1", "/m/p.mp3|100% Hits|1"}, // a lone "%" stays as it is
        {"/m/p.mp3", "50%7C and %25", "1", "/m/p.mp3|50%257C and %2525|1"},
        {"/m/p.mp3", "ends in %", "1", "/m/p.mp3|ends in %|1"},
        {"/m/p.mp3", "", "none", "/m/p.mp3||none"},
    };
    for (const Case& c : cases) {
        const std::string entry = MakeEntry(c.path, c.title, c.length);
        EXPECT_EQ(entry, c.stored);
        EXPECT_EQ(EntryPath(entry), c.path) << c.stored;
        EXPECT_EQ(EntryTitle(entry), c.title) << c.stored;
        EXPECT_EQ(EntryLength(entry), c.length) << c.stored;
    }
    // Line breaks anywhere and a "|" in the length cannot be stored.
    EXPECT_EQ(MakeEntry("/m/a\nb", "t\r", "1|2"), "/m/a b|t |1 2");
    // Lines with fewer fields read as they always did: a missing field gives the last one.
    EXPECT_EQ(EntryPath("/m/only"), "/m/only");
    // With one field, path and length are both the whole line. With two, length repeats the title.
    EXPECT_EQ(EntryLength("/m/only"), "/m/only");
    EXPECT_EQ(EntryPath("/m/a|Title"), "/m/a");
    EXPECT_EQ(EntryTitle("/m/a|Title"), "Title");
    EXPECT_EQ(EntryLength("/m/a|Title"), "Title");
}

// The extension is given with its dot, and case is ignored. ".m3u8" is M3U. A name without the
// dot, ".*", and unknown extensions give 0.
TEST(PlaylistFormats, IndexesAndExtensions) {
    struct Case {
        const char* ext;
        int index;
    } cases[] = {{".M3U", 1}, {".m3u", 1}, {".m3u8", 1}, {".PLS", 2}, {".lap", 3}, {".Mpl", 4},
                 {".CRV", 5}, {".*", 0},   {".txt", 0},  {"", 0},     {"M3U", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatIndexOf(c.ext), c.index) << c.ext;
    // Only the file's own name is judged. A folder named "x.m3u" does not make its contents a
    // playlist.
    EXPECT_TRUE(IsPlaylistExt("/x/list.M3u8"));
    EXPECT_FALSE(IsPlaylistExt("/x.m3u/list"));
}

// Each format written and read back: what comes back is what the format can hold.
// File names may hold "|", leading spaces and quotes, and titles "|": all come back.
TEST_F(PlaylistFilesTest, EveryFormatWrittenThenReadBack) {
    // The four entries are loaded from a CRV file and then saved in each format. M3U, PLS and MPL
    // store the length "none" as 0. LAP keeps no length, so every length reads back "none". CRV
    // returns the lines unchanged.
    const std::string a = dir.write("music/a.mp3"), b = dir.write("music/b, c: d.mp3");
    const std::string pipe = dir.write("music/Live | Unplugged.mp3"), spaced = dir.write("music/ \"x\" .mp3");
    const std::string pipeEntry = MakeEntry(pipe, "Band | Song", "7");
    const Lines written = {a + "|Crosby, Stills: Song|215", b + "|Title|none", pipeEntry,
                           spaced + "| Quoted |1"};
    struct Case {
        int format;
        Lines expected;
    } cases[] = {
        // Commas and colons stay in M3U titles; "none" is stored as 0.
        {pfM3U, {a + "|Crosby, Stills: Song|215", b + "|Title|0", pipeEntry, spaced + "| Quoted |1"}},
        {pfPLS, {a + "|Crosby, Stills: Song|215", b + "|Title|0", pipeEntry, spaced + "| Quoted |1"}},
        {pfLAP,
         {a + "|Crosby, Stills: Song|none", b + "|Title|none", MakeEntry(pipe, "Band | Song", "none"),
          spaced + "| Quoted |none"}},
        {pfMPL, {a + "|Crosby, Stills: Song|215", b + "|Title|0", pipeEntry, spaced + "| Quoted |1"}},
        {pfCRV, written},
    };
    for (const Case& c : cases) {
        TVXList out;
        std::string text;
        for (const auto& e : written)
            text += e + "\n";
        ASSERT_TRUE(out.LoadFromFile(dir.write("source.crv", text)));
        out.SaveAs(dir.file("round"), c.format);
        const std::string saved = dir.file("round") + std::string(FormatExt(c.format));
        EXPECT_EQ(out.FilePath, saved);
        const std::string bytes = test::Slurp(saved);
        // Each saved file ends in CR LF, and its first LF directly follows a CR.
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << c.format;
        EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1) << c.format;

        TVXList in;
        ASSERT_TRUE(in.LoadFromFile(saved)) << c.format;
        EXPECT_EQ(in.Items(), c.expected) << c.format;
        EXPECT_EQ(in.Format, c.format);
        // The third entry's escaped "|" in the title, and the "|" in its file name, both come back
        // through PathAt and TitleAt.
        EXPECT_EQ(in.PathAt(2), pipe) << c.format;
        EXPECT_EQ(in.TitleAt(2), "Band | Song") << c.format;
        // A path with a leading space and quotes is still matched by IndexOfPath.
        EXPECT_EQ(in.IndexOfPath(spaced), 3) << c.format;
    }
}

// CRV lines are kept even when the file is gone, a field is shifted or the line is empty. Saving
// writes them back byte for byte with CR LF ends.
TEST_F(PlaylistFilesTest, CrvKeepsEveryLineAsItStands) {
    // Missing files, shifted fields and empty lines are all kept in the player's own format.
    const Lines lines = {"/gone/a.mp3|A|1", "/x/Pipe|In|Path.mp3|T|5", "", "no fields", "/b.mp3|B|none"};
    std::string text;
    for (const auto& l : lines)
        text += l + "\r\n";
    ASSERT_TRUE(list.LoadFromFile(Load("own.crv", text)));
    EXPECT_EQ(list.Items(), lines);
    list.SaveAs(dir.file("copy.crv"), pfCRV);
    EXPECT_EQ(test::Slurp(dir.file("copy.crv")), text);
}

// A plain line's title is "<folder> - <name without extension>" with length 0, as in "lists -
// song|0". notes.txt is dropped as not playable. "linked/../x.mp3" goes through real/deep to real,
// giving real/x.mp3. An "#EXTINF" with no path after it adds nothing. The lower-case "#extinf"
// line is not taken as a key, so song.mp3 reads as a plain line.
TEST_F(PlaylistFilesTest, M3uReadingRules) {
    const std::string song = dir.write("lists/song.mp3");
    const std::string other = dir.write("media/other.ogg");
    dir.write("lists/notes.txt");
    // ".." after a link to a folder leads to the parent of the link's target, not of the link.
    const std::string linkedX = dir.write("real/x.mp3");
    dir.dir("real/deep");
    ASSERT_EQ(::symlink(dir.file("real/deep").c_str(), dir.file("lists/linked").c_str()), 0);
    struct Case {
        const char* what;
        std::string text;
        Lines expected;
    } cases[] = {
        {"extended entry relative to the playlist",
         "#EXTM3U\r\n#EXTINF:215,Artist - Song\r\nsong.mp3\r\n",
         {song + "|Artist - Song|215"}},
        {"plain paths looked up in the media information",
         "song.mp3\n" + other + "\nnotes.txt\n../media/other.ogg\n",
         {song + "|lists - song|0", other + "|media - other|0", other + "|media - other|0"}},
        {"relative names stored without . and .. steps",
         "#EXTINF:1,a\n./song.mp3\n#EXTINF:2,b\n../lists/.//song.mp3\n#EXTINF:3,c\nlinked/../x.mp3\n",
         {song + "|a|1", song + "|b|2", linkedX + "|c|3"}},
        {"missing files dropped",
         "#EXTINF:1,gone\n/nowhere/x.mp3\nmissing.mp3\n#EXTINF:2,here\nsong.mp3\n",
         {song + "|here|2"}},
        {"a last extended line ends the reading", "song.mp3\r#EXTINF:10,x", {song + "|lists - song|0"}},
        {"no comma: title and length are the whole information",
         "#EXTINF:just text\nsong.mp3\n",
         {song + "|just text|just text"}},
        {"the key is case-sensitive", "#extinf:5,x\nsong.mp3\n", {song + "|lists - song|0"}},
        {"byte-order mark", "\xEF\xBB\xBF#EXTINF:3,T\n" + song + "\n", {song + "|T|3"}},
    };
    for (const Case& c : cases) {
        const std::string file = Load("lists/test.m3u", c.text);
        list.LoadFromFile(file);
        EXPECT_EQ(list.Items(), c.expected) << c.what;
    }
    // .m3u8 is read as M3U.
    ASSERT_TRUE(list.LoadFromFile(Load("lists/utf.m3u8", "#EXTINF:1,Ünïcode\nsong.mp3\n")));
    EXPECT_EQ(list.Items(), Lines{song + "|Ünïcode|1"});
    EXPECT_EQ(list.Format, pfM3U);
}

// The WAV and AC3 readers raise an error for a file they cannot open (a file locked or being
// written). In a playlist such a file is skipped like a missing one; the other entries load.
TEST_F(PlaylistFilesTest, AListedFileThatCannotBeOpenedIsSkipped) {
    const std::string song = dir.write("song.mp3");
    const std::string locked = dir.write("locked.wav");
    // The collector throws for the locked file only. LoadFromFile must catch that, skip the entry
    // and keep song.mp3, whose title uses the temp folder's name.
    list.CollectInfo = [&](TMediaInfoRec&, const std::string& name) -> bool {
        if (name == locked) throw MediaFileError(name + ": Permission denied");
        return true;
    };
    const std::string m3u = Load("plain.m3u", "locked.wav\r\nsong.mp3\r\n");
    bool loaded = false;
    EXPECT_NO_THROW(loaded = list.LoadFromFile(m3u));
    EXPECT_TRUE(loaded);
    EXPECT_EQ(list.Items(), Lines{song + "|" + std::string(NamePart(dir.path())) + " - song|0"});
}

// song.mp3 exists in both folders, and the playlist's folder wins. only.mp3 exists only in the
// current folder and is stored whole. The old folder is restored before the checks, so a failing
// check cannot leave it changed.
TEST_F(PlaylistFilesTest, RelativeNamesComeFromThePlaylistsFolderFirst) {
    const std::string inList = dir.write("lists/song.mp3");
    dir.write("cwd/song.mp3");
    const std::string onlyCwd = dir.write("cwd/only.mp3");
    const std::string m3u = Load("lists/rel.m3u", "#EXTINF:1,a\nsong.mp3\n#EXTINF:2,b\nonly.mp3\n");
    char old[4096];
    ASSERT_NE(::getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(::chdir(dir.file("cwd").c_str()), 0);
    list.LoadFromFile(m3u);
    ASSERT_EQ(::chdir(old), 0);
    // A name found from the current folder is stored whole, so it still works elsewhere.
    EXPECT_EQ(list.Items(), (Lines{inList + "|a|1", onlyCwd + "|b|2"}));
}

// Section and key names ignore case. Entries run from 1 to NumberOfEntries, with gaps and missing
// files skipped. A missing title becomes the playlist's file name and a missing length 0. Without
// NumberOfEntries nothing is read. With File999999999 and File2, b comes first by number. Quotes
// around values are removed.
TEST_F(PlaylistFilesTest, PlsReadingRules) {
    const std::string a = dir.write("a.mp3"), b = dir.write("b.mp3");
    struct Case {
        const char* what;
        std::string text;
        Lines expected;
    } cases[] = {
        {"all keys", "[playlist]\nFile1=a.mp3\nTitle1=A\nLength1=5\nNumberOfEntries=1\n", {a + "|A|5"}},
        {"missing title and length", "[playlist]\nNumberOfEntries=1\nFile1=" + a + "\n", {a + "|list.pls|0"}},
        {"fewer files than entries", "[playlist]\nNumberOfEntries=2\nFile1=a.mp3\n", {a + "|list.pls|0"}},
        {"a gap and a missing file",
         "[Playlist]\nnumberofentries=3\nFILE1=gone.mp3\nfile3=b.mp3\ntitle3=B\n",
         {b + "|B|0"}},
        {"entries past NumberOfEntries ignored",
         "[playlist]\nNumberOfEntries=1\nFile1=a.mp3\nFile2=b.mp3\n",
         {a + "|list.pls|0"}},
        {"first of two equal keys",
         "[playlist]\nNumberOfEntries=1\nFile1=a.mp3\nFile1=b.mp3\n",
         {a + "|list.pls|0"}},
        {"no NumberOfEntries", "[playlist]\nFile1=a.mp3\n", {}},
        {"a huge NumberOfEntries ends at the last file",
         "[playlist]\nNumberOfEntries=2147483647\nFile1=a.mp3\n",
         {a + "|list.pls|0"}},
        {"a huge NumberOfEntries and a huge file number are read at once",
         "[playlist]\nNumberOfEntries=2000000000\nFile999999999=a.mp3\nFile2=b.mp3\n",
         {b + "|list.pls|0", a + "|list.pls|0"}},
        {"other sections untouched",
         "[other]\nFile1=b.mp3\n[playlist]\nNumberOfEntries=1\nFile1=a.mp3\n",
         {a + "|list.pls|0"}},
        {"values in quotes",
         "[playlist]\nNumberOfEntries=1\nFile1=\"a.mp3\"\nTitle1=\" A \"\nLength1='5'\n",
         {a + "| A |5"}},
        {"CR line ends",
         "[playlist]\rNumberOfEntries=2\rFile1=a.mp3\rFile2=./b.mp3\rTitle2=B\r",
         {a + "|list.pls|0", b + "|B|0"}},
    };
    for (const Case& c : cases) {
        list.LoadFromFile(Load("list.pls", c.text));
        EXPECT_EQ(list.Items(), c.expected) << c.what;
    }
}

// A conversion keeps the entries whose files are gone (an unmounted disk, a stream address); the
// player drops them, and the list says which it dropped.
TEST_F(PlaylistFilesTest, MissingEntriesAreKeptOnAskingAndReportedOtherwise) {
    const std::string a = dir.write("lists/a.mp3");
    const std::string notes = dir.write("lists/notes.txt");
    const std::string gone = dir.file("gone/g.mp3");
    struct Case {
        const char* name;
        std::string text;
        Lines kept;
        Lines skipped;         // by the player
        Lines skippedWhenKept; // by a conversion: only what names no file at all
    } cases[] = {
        {"l.m3u",
         "#EXTM3U\n#EXTINF:5,Gone\n../gone/g.mp3\n#EXTINF:1,A\na.mp3\n# "
         "comment\n\n/media/usb/x.mp3\nnotes.txt\n"
         "http://radio.example/stream\n",
         {gone + "|Gone|5", a + "|A|1", "/media/usb/x.mp3|usb - x|none", notes + "|lists - notes|none",
          "http://radio.example/stream|radio.example - stream|none"},
         {"../gone/g.mp3", "/media/usb/x.mp3", "notes.txt", "http://radio.example/stream"},
         {}},
        {"l.pls",
         "[playlist]\nNumberOfEntries=5\nFile1=a.mp3\nFile3=../gone/g.mp3\nTitle3=G\nLength3=3\n",
         {a + "|l.pls|0", gone + "|G|3"},
         {"File2", "../gone/g.mp3", "File4..File5"},
         {"File2", "File4..File5"}},
        {"l.lap", a + "\n>N A\n" + gone + "\n>N G\njunk\n", {a + "|A|none", gone + "|G|none"}, {gone}, {}},
        {"l.mpl",
         "A%A%1%" + a + "%\nG%G%2%" + gone + "%\nnot an entry\n",
         {a + "|A|1", gone + "|G|2"},
         {gone},
         {}},
    };
    // Collects the skipped names, checking that every one carries a reason.
    auto names = [](const std::vector<SkippedEntry>& skipped) {
        Lines out;
        for (const SkippedEntry& s : skipped) {
            out.push_back(s.name);
            EXPECT_FALSE(s.why.empty()) << s.name;
        }
        return out;
    };
    // The collector, as the real one, reads only files that are there.
    auto existing = [](TMediaInfoRec&, const std::string& name) { return FileExists(name); };
    for (const Case& c : cases) {
        const std::string file = Load(std::string("lists/") + c.name, c.text);
        TVXList player;
        player.CollectInfo = existing;
        player.LoadFromFile(file);
        EXPECT_EQ(names(player.Skipped), c.skipped) << c.name;
        EXPECT_EQ(player.Count(), 1) << c.name; // a.mp3 only

        TVXList converter;
        converter.CollectInfo = existing;
        converter.KeepMissing = true;
        ASSERT_TRUE(converter.LoadFromFile(file)) << c.name;
        EXPECT_EQ(converter.Items(), c.kept) << c.name;
        EXPECT_EQ(names(converter.Skipped), c.skippedWhenKept) << c.name;
    }
}

// Only the [playlist] section is rewritten; the [other] section stays ahead of it, followed by an
// empty line. The three old entries give way to the single new one, and Version=2 closes the
// section.
TEST_F(PlaylistFilesTest, PlsSaveReplacesTheWholeSection) {
    const std::string a = dir.write("a.mp3");
    const std::string pls = Load("keep.pls", "[other]\r\nkey=value\r\n[playlist]\r\nFile1=x\r\nFile2=y\r\n"
                                             "File3=z\r\nNumberOfEntries=3\r\n");
    ASSERT_TRUE(list.LoadFromFile(Load("one.crv", a + "|A|7\n")));
    list.SaveAs(pls, pfPLS);
    const std::string text = test::Slurp(pls);
    EXPECT_EQ(text, "[other]\r\nkey=value\r\n\r\n[playlist]\r\nFile1=" + a +
                        "\r\nTitle1=A\r\nLength1=7\r\nNumberOfEntries=1\r\nVersion=2\r\n");
}

// A LAP title is the line after a path. The ">N " marker is optional, and a title ends at the next
// marker, so ">N One >N Two" gives "One ". A missing /gone.mp3 drops its title too, and a last
// path without a title line gets an empty title. In MPL the first field is not used, and "%%%b%"
// gives an empty title and length.
TEST_F(PlaylistFilesTest, LapAndMplReadingRules) {
    const std::string a = dir.write("a.mp3"), b = dir.write("b.mp3");
    struct Case {
        const char* name;
        std::string text;
        Lines expected;
    } cases[] = {
        {"t.lap",
         a + "\n>N Song A\n" + b + "\nA title line without the marker\n",
         {a + "|Song A|none", b + "|A title line without the marker|none"}},
        {"t.lap", "junk\n" + a + "\n>N One >N Two\n/gone.mp3\n>N x\n" + b, {a + "|One |none", b + "||none"}},
        {"t.mpl",
         "x%Title%215%" + a + "%\n" + "x%Gone%1%/gone.mp3%\n" + "%%%" + b + "%\n",
         {a + "|Title|215", b + "||"}},
    };
    for (const Case& c : cases) {
        list.LoadFromFile(Load(c.name, c.text));
        EXPECT_EQ(list.Items(), c.expected) << c.text;
    }
}

// From one entry of length "none": M3U writes the length as 0, LAP writes the path then a ">N"
// title line, MPL writes the title twice and 0, and CRV writes the entry as it stands.
TEST_F(PlaylistFilesTest, WrittenFormsOfEachFormat) {
    ASSERT_TRUE(list.LoadFromFile(Load("src.crv", "/m/a.mp3|T|none\n")));
    struct Case {
        int format;
        std::string text;
    } cases[] = {
        {pfM3U, "#EXTM3U\r\n#EXTINF:0,T\r\n/m/a.mp3\r\n"},
        {pfLAP, "/m/a.mp3\r\n>N T\r\n"},
        {pfMPL, "T%T%0%/m/a.mp3%\r\n"},
        {pfCRV, "/m/a.mp3|T|none\r\n"},
    };
    for (const Case& c : cases) {
        list.SaveAs(dir.file("w"), c.format);
        EXPECT_EQ(test::Slurp(dir.file("w") + std::string(FormatExt(c.format))), c.text);
    }
}

// "list.m3u" saved as CRV gets ".CRV" appended. "MY.M3U.bak" and "mix.m3u" saved as M3U are
// written under the given name. Name is the file name up to its first dot; Ext is the last
// extension upper-cased. Format 0 takes the format from the extension, so ".m3u8" gives M3U. Each
// save clears Modified and calls OnSave once.
TEST_F(PlaylistFilesTest, SaveAsNamesTheFileAndMarksTheListSaved) {
    ASSERT_TRUE(list.LoadFromFile(Load("src.crv", "/m/a.mp3|T|1\n")));
    struct Case {
        std::string given;
        int format;
        std::string written, name, ext;
        int expectFormat;
    } cases[] = {
        {"my", pfM3U, "my.M3U", "my", ".M3U", pfM3U},
        {"MY.M3U.bak", pfM3U, "MY.M3U.bak", "MY", ".BAK", pfM3U},
        {"mix.m3u", pfM3U, "mix.m3u", "mix", ".M3U", pfM3U},
        {"list.m3u", pfCRV, "list.m3u.CRV", "list", ".CRV", pfCRV},
        {"lists.m3u.d/x", pfM3U, "lists.m3u.d/x.M3U", "x", ".M3U", pfM3U}, // the folder's name does not count
        {"auto.pls", 0, "auto.pls", "auto", ".PLS", pfPLS},
        {"v8.m3u8", 0, "v8.m3u8", "v8", ".M3U8", pfM3U},
    };
    dir.dir("lists.m3u.d");
    for (const Case& c : cases) {
        list.Modified = true;
        int saves = 0;
        list.OnSave = [&](TVXList&) { ++saves; };
        list.SaveAs(dir.file(c.given), c.format);
        EXPECT_TRUE(FileExists(dir.file(c.written))) << c.given;
        EXPECT_EQ(list.FilePath, dir.file(c.written));
        EXPECT_EQ(list.Name, c.name);
        EXPECT_EQ(list.Ext, c.ext);
        EXPECT_EQ(list.Format, c.expectFormat);
        EXPECT_FALSE(list.Modified);
        EXPECT_EQ(saves, 1);
    }
}

// Format pfNone with an extension that names no format, or an out-of-range format, throws
// PlaylistError. It creates no file and leaves FilePath and Modified as they were.
TEST_F(PlaylistFilesTest, SaveWithoutAKnownFormatIsAnErrorAndChangesNothing) {
    ASSERT_TRUE(list.LoadFromFile(Load("src.crv", "/m/a.mp3|T|1\n")));
    list.Modified = true;
    const std::string before = list.FilePath;
    for (std::string name : {"notes.txt", "noext", ""}) {
        EXPECT_THROW(list.SaveAs(name.empty() ? dir.path() + "/" : dir.file(name), pfNone), PlaylistError)
            << name;
        EXPECT_THROW(list.SaveAs(dir.file(name), 9), PlaylistError) << name;
        if (!name.empty()) {
            EXPECT_FALSE(FileExists(dir.file(name)));
        }
    }
    EXPECT_EQ(list.FilePath, before);
    EXPECT_TRUE(list.Modified);
}

// An empty list saved over a full file replaces it. Reading the file back then fails and yields no
// entries. An empty PLS still holds the count 0 and the version.
TEST_F(PlaylistFilesTest, AnEmptyListSavesAnEmptyPlaylist) {
    const std::string a = dir.write("a.mp3");
    for (int format = pfM3U; format <= pfCRV; ++format) {
        const std::string file = dir.file("e") + std::string(FormatExt(format));
        TVXList full;
        ASSERT_TRUE(full.LoadFromFile(Load("src.crv", a + "|A|1\n")));
        full.SaveAs(file, format);
        TVXList empty;
        empty.SaveAs(file, format);
        TVXList again;
        EXPECT_FALSE(again.LoadFromFile(file)) << format; // the earlier entries are gone
        EXPECT_EQ(again.Count(), 0);
    }
    EXPECT_EQ(test::Slurp(dir.file("e.PLS")), "[playlist]\r\nNumberOfEntries=0\r\nVersion=2\r\n");
}

// The switch makes each save throw after writing the new text but before it takes the old file's
// place. The old bytes, Modified and FilePath must all stay as they were. The switch is turned off
// again before the checks so a failure there cannot leave it on.
TEST_F(PlaylistFilesTest, AFailedSaveLeavesTheEarlierFileAndTheList) {
    ASSERT_TRUE(list.LoadFromFile(Load("src.crv", "/m/new.mp3|New|1\n")));
    for (int format = pfM3U; format <= pfCRV; ++format) {
        const std::string file = dir.file("old") + std::string(FormatExt(format));
        const std::string old = format == pfPLS ? "[playlist]\r\nFile1=/m/old.mp3\r\nNumberOfEntries=1\r\n"
                                                : "/m/old.mp3|Old|1\r\n";
        dir.write("old" + std::string(FormatExt(format)), old);
        list.Modified = true;
        SetAtomicWriteCrashBeforeRename(true);
        EXPECT_THROW(list.SaveAs(file, format), PlaylistError) << format;
        SetAtomicWriteCrashBeforeRename(false);
        EXPECT_EQ(test::Slurp(file), old) << format;
        EXPECT_TRUE(list.Modified);
        EXPECT_EQ(list.FilePath, dir.file("src.crv"));
    }
    // A folder that does not exist, and a folder in the file's place.
    EXPECT_THROW(list.SaveAs(dir.file("missing/x.crv"), pfCRV), PlaylistError);
    dir.dir("taken.m3u");
    EXPECT_THROW(list.SaveAs(dir.file("taken.m3u"), pfM3U), PlaylistError);
    dir.dir("taken.pls");
    EXPECT_THROW(list.SaveAs(dir.file("taken.pls"), pfPLS), PlaylistError);
    dir.dir("new/nested");
    EXPECT_THROW(list.SaveAs(dir.file("new/missing/x.pls"), pfPLS), PlaylistError);
    EXPECT_FALSE(FileExists(dir.file("new/missing/x.pls")));
}

// OnBeforeLoad allows a load only after its first call, so the first load is refused. The missing
// file and the .txt file are turned down without calling it, as the final two "before" events
// show. The successful load resets CurrentIndex 5 to 0, then reports load and change.
// "Great.Hits.m3u" gives the name "Great".
TEST_F(PlaylistFilesTest, LoadFromFileEventsFieldsAndRefusals) {
    const std::string a = dir.write("a.mp3");
    const std::string m3u = Load("Great.Hits.m3u", a + "\n");
    std::vector<std::string> events;
    list.OnBeforeLoad = [&](TVXList&, bool& allow) {
        events.push_back("before");
        allow = events.size() > 1;
    };
    list.OnLoad = [&](TVXList&) { events.push_back("load"); };
    list.OnChange = [&](TVXList&) { events.push_back("change"); };
    list.OnIndexChange = [&](TVXList&, int i) { events.push_back("index " + std::to_string(i)); };

    EXPECT_FALSE(list.LoadFromFile(m3u)); // refused by the owner
    EXPECT_FALSE(list.LoadFromFile(dir.file("none.m3u")));
    EXPECT_FALSE(list.LoadFromFile(dir.write("a.txt", a + "\n")));
    EXPECT_EQ(list.Count(), 0);

    list.Modified = true;
    list.CurrentIndex = 5;
    ASSERT_TRUE(list.LoadFromFile(m3u));
    EXPECT_EQ(events, (Lines{"before", "before", "index 0", "load", "change"}));
    EXPECT_EQ(list.FilePath, m3u);
    EXPECT_EQ(list.Name, "Great");
    EXPECT_EQ(list.Ext, ".M3U");
    EXPECT_EQ(list.Format, pfM3U);
    EXPECT_TRUE(list.Modified); // loading leaves it as it was

    // A playlist whose files are all missing empties the list and keeps the names.
    EXPECT_FALSE(list.LoadFromFile(Load("gone.m3u", "/gone/a.mp3\n")));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.FilePath, m3u);
}

TEST_F(PlaylistFilesTest, AReadErrorKeepsTheListAndReachesTheCaller) {
    ASSERT_TRUE(list.LoadFromFile(Load("src.crv", "/m/a.mp3|A|1\n")));
    // A link to a file that exists but cannot be read from its start.
    const std::string bad = dir.file("bad.crv");
    // /proc/self/mem opens, but reading it from offset 0 fails. The test is skipped where that
    // read succeeds, since no error would then arise.
    ASSERT_EQ(::symlink("/proc/self/mem", bad.c_str()), 0);
    if (ReadWholeFile(bad)) GTEST_SKIP() << "reading /proc/self/mem did not fail here";
    EXPECT_THROW(list.LoadFromFile(bad), PlaylistError);
    EXPECT_EQ(list.Items(), Lines{"/m/a.mp3|A|1"});
}

} // namespace
} // namespace qv
