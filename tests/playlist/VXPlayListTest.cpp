// The playlist model: adding, deleting, moving, the current entry, sorting, the backup and the
// events. Most cases take the file information from records built here; one group runs the real
// information collector over files made by the test and by encoders.
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <stdexcept>

#include "TestMedia.h"
#include "TestSupport.h"
#include "mediainfo/VX_MediaInfo.h"
#include "playlist/VXPlayList.h"

namespace qv {
namespace {

TMediaInfoRec Record(std::string artist, std::string title, double seconds, TStreamKind kind = skAudio,
                     int streams = 1) {
    TMediaInfoRec rec;
    rec.Artist = std::move(artist);
    rec.Title = std::move(title);
    rec.StreamCount = streams;
    rec.Streams[0].Kind = kind;
    rec.Streams[0].Duration = seconds;
    return rec;
}

class PlayListTest : public ::testing::Test {
protected:
    void SetUp() override {
        list.CollectInfo = [this](TMediaInfoRec& rec, const std::string& name) {
            if (failing.count(name) != 0) return false;
            if (name == throwing) throw std::runtime_error("reader failed");
            auto it = records.find(name);
            rec = it != records.end() ? it->second : TMediaInfoRec{};
            return true;
        };
        list.OnChange = [this](TVXList&) { ++changes; };
        list.OnIndexChange = [this](TVXList&, int index) { indexEvents.push_back(index); };
    }

    // Entries "/m/<name>|<title>|<length>" put in directly through a CRV file.
    void Fill(const std::vector<std::string>& entries, int current = 0) {
        std::string text;
        for (const auto& e : entries)
            text += e + "\r\n";
        ASSERT_TRUE(list.LoadFromFile(dir.write("fill.crv", text)));
        list.CurrentIndex = current;
        changes = 0;
        indexEvents.clear();
    }

    std::vector<std::string> Paths() const {
        std::vector<std::string> out;
        for (int i = 0; i < list.Count(); ++i)
            out.push_back(list.PathAt(i));
        return out;
    }

    test::TempDir dir;
    TVXList list;
    std::map<std::string, TMediaInfoRec> records;
    std::set<std::string> failing;
    std::string throwing;
    int changes = 0;
    std::vector<int> indexEvents;
};

TEST_F(PlayListTest, CreationDefaults) {
    TVXList fresh;
    EXPECT_EQ(fresh.SortColumn, scTitle);
    EXPECT_FALSE(fresh.SortAscending);
    EXPECT_EQ(fresh.Name, "New playlist");
    EXPECT_EQ(fresh.FilePath, "New playlist");
    EXPECT_EQ(fresh.Ext, ".CRV");
    EXPECT_EQ(fresh.Format, 0);
    EXPECT_EQ(fresh.CurrentIndex, 0);
    EXPECT_FALSE(fresh.Modified);
    // Five pairs of zero-ended texts and one more zero, as the open dialog takes them.
    EXPECT_EQ(std::count(fresh.OpenFilter.begin(), fresh.OpenFilter.end(), '\0'), 11);
    EXPECT_EQ(fresh.OpenFilter.substr(fresh.OpenFilter.size() - 7), std::string_view("*.crv\0\0", 7));
}

// Two windows, two lists: making the second list leaves the first one's sort as the user chose it.
TEST_F(PlayListTest, EachListKeepsItsOwnSortState) {
    Fill({"/m/a|B|20", "/m/b|C|3", "/m/c|A|100"});
    list.SortColumn = scPath;
    list.SortAscending = true;
    TVXList second;
    second.SortColumn = scLength;
    list.Sort();
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/m/a", "/m/b", "/m/c"}));
    EXPECT_EQ(list.SortColumn, scPath);
    EXPECT_TRUE(list.SortAscending);
}

TEST_F(PlayListTest, AddFileBuildsTheEntryFromTheInformation) {
    records["/music/Band/Song.one.mp3"] = Record("", "", 215.4);
    records["/music/tagged.mp3"] = Record("Artist", "Title", 2.5);
    records["/music/odd.mp3"] = Record("A", "B", 3.5);
    struct Case {
        std::string file;
        std::string entry;
    } cases[] = {
        // No tags: the folder's name and the file name up to its first dot.
        {"/music/Band/Song.one.mp3", "/music/Band/Song.one.mp3|Band - Song|215"},
        // Lengths round to the nearest whole second, halves to even.
        {"/music/tagged.mp3", "/music/tagged.mp3|Artist - Title|2"},
        {"/music/odd.mp3", "/music/odd.mp3|A - B|4"},
        {"/music/x.DIVX", "/music/x.DIVX|music - x|0"},
        {"/music/Live | Loud.mp3", "/music/Live | Loud.mp3|music - Live %7C Loud|0"},
    };
    for (const Case& c : cases) {
        int index = list.AddFile(c.file, false, false);
        ASSERT_GE(index, 0) << c.file;
        EXPECT_EQ(list.Items()[static_cast<std::size_t>(index)], c.entry);
        EXPECT_EQ(list.PathAt(index), c.file);
        EXPECT_EQ(list.AddFile(c.file, true, false), index) << c.file;
    }
    EXPECT_TRUE(list.Modified);
    EXPECT_EQ(changes, 5);
}

TEST_F(PlayListTest, AddFileRefusesWithoutChangingAnything) {
    failing.insert("/m/broken.mp3");
    for (std::string file :
         {"/m/movie.dat", "/m/notes.txt", "/m/noext", "/m/broken.mp3", "/m/line\nbreak.mp3"}) {
        EXPECT_EQ(list.AddFile(file, false, true), -1) << file;
    }
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.Modified);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(indexEvents.empty());
}

TEST_F(PlayListTest, AddingTwiceWithAndWithoutReplace) {
    records["/m/a.mp3"] = Record("Old", "Song", 10);
    ASSERT_EQ(list.AddFile("/m/a.mp3", false, false), 0);
    EXPECT_EQ(list.AddFile("/m/a.mp3", false, false), 1); // a second entry of the same file

    records["/m/a.mp3"] = Record("New", "Song", 20);
    list.Modified = false;
    changes = 0;
    // With replace the first entry of the file is rewritten, quietly.
    EXPECT_EQ(list.AddFile("/m/a.mp3", true, true), 0);
    EXPECT_EQ(list.Items()[0], "/m/a.mp3|New - Song|20");
    EXPECT_EQ(list.Items()[1], "/m/a.mp3|Old - Song|10");
    EXPECT_EQ(list.Count(), 2);
    EXPECT_FALSE(list.Modified);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(indexEvents.empty());

    // Replace of a path that is not listed appends; letter case counts, as in Linux file names.
    EXPECT_EQ(list.AddFile("/m/b.mp3", true, false), 2);
    EXPECT_EQ(list.AddFile("/m/A.mp3", true, false), 3);
    EXPECT_EQ(list.AddFile("/m/A.mp3", true, false), 3);
    EXPECT_EQ(list.IndexOfPath("/M/A.MP3"), -1);
    EXPECT_EQ(list.Count(), 4);
}

// The look-up that makes AddFile with replace fast must follow every change of the list: after
// each operation the replace finds the file's first entry where it now is.
TEST_F(PlayListTest, AddFileWithReplaceFindsTheEntryAfterEveryChange) {
    struct Case {
        const char* what;
        std::function<void(TVXList&)> change;
        int expected; // index of /m/b.mp3's entry afterwards; -1: appended
    } cases[] = {
        {"nothing", [](TVXList&) {}, 1},
        {"move the second copy to the top", [](TVXList& l) { l.Move(3, 0); }, 0},
        {"delete before it", [](TVXList& l) { l.Delete(0); }, 0},
        {"delete it", [](TVXList& l) { l.Delete(1); }, 2}, // its second entry moved to 2
        {"sort",
         [](TVXList& l) {
             l.SortColumn = scPath;
             l.SortAscending = false;
             l.Sort();
         },
         1},
        {"clear", [](TVXList& l) { l.Clear(); }, -1},
        {"restore the backup",
         [](TVXList& l) {
             l.Move(1, 0);
             l.RestoreBackup();
         },
         1},
        {"append then move the first copy",
         [](TVXList& l) {
             l.AddFile("/m/b.mp3", false, false);
             l.Move(1, 4);
         },
         2}, // the first copy went to the end: the one that was second comes first
    };
    for (const Case& c : cases) {
        Fill({"/m/a.mp3|A|1", "/m/b.mp3|B|2", "/m/c.mp3|C|3", "/m/b.mp3|B again|4"});
        list.MakeBackup();
        ASSERT_EQ(list.AddFile("/m/a.mp3", true, false), 0); // the path table stands before the change
        c.change(list);
        const int count = list.Count();
        records["/m/b.mp3"] = Record("New", "Title", 9);
        const int at = list.AddFile("/m/b.mp3", true, false);
        if (c.expected < 0) {
            EXPECT_EQ(at, count) << c.what;
        } else {
            EXPECT_EQ(at, c.expected) << c.what;
            EXPECT_EQ(list.Count(), count) << c.what;
        }
        EXPECT_EQ(list.Items()[static_cast<std::size_t>(at)], "/m/b.mp3|New - Title|9") << c.what;
        records.erase("/m/b.mp3");
    }
}

TEST_F(PlayListTest, AddFileWithSelectMakesTheNewEntryCurrent) {
    list.AddFile("/m/a.mp3", false, false);
    EXPECT_EQ(list.AddFile("/m/b.mp3", false, true), 1);
    EXPECT_EQ(list.CurrentIndex, 1);
    EXPECT_EQ(indexEvents, std::vector<int>{1});
}

TEST_F(PlayListTest, AddFileAsksForTheDurationOfASilentMidiStreamOnly) {
    struct Case {
        const char* what;
        TMediaInfoRec rec;
        bool asked;
        std::string length;
    } cases[] = {
        {"single MIDI stream without length", Record("", "", 0, skMidi), true, "125"},
        {"MIDI stream with a length", Record("", "", 7, skMidi), false, "7"},
        {"audio stream without length", Record("", "", 0, skAudio), false, "0"},
        {"two streams", Record("", "", 0, skMidi, 2), false, "0"},
    };
    for (Case& c : cases) {
        TVXList midi;
        std::vector<std::string> asked;
        midi.CollectInfo = [&](TMediaInfoRec& rec, const std::string&) {
            rec = c.rec;
            return true;
        };
        midi.OnNeedDuration = [&](TVXList&, const std::string& name, double& seconds) {
            asked.push_back(name);
            seconds = 124.6;
        };
        ASSERT_EQ(midi.AddFile("/m/tune.mid", false, false), 0) << c.what;
        EXPECT_EQ(asked.size(), c.asked ? 1u : 0u) << c.what;
        EXPECT_EQ(std::string(EntryField(midi.Items()[0], 3)), c.length) << c.what;
    }
    // Without a handler the length stays 0.
    TVXList quiet;
    quiet.CollectInfo = [](TMediaInfoRec& rec, const std::string&) {
        rec = Record("", "", 0, skMidi);
        return true;
    };
    ASSERT_EQ(quiet.AddFile("/m/tune.mid", false, false), 0);
    EXPECT_EQ(quiet.TimeTextAt(0), "0:00:00");
}

TEST_F(PlayListTest, AddFileErrorGivesMinusOneAndStillMarksTheList) {
    throwing = "/m/bad.mp3";
    EXPECT_EQ(list.AddFile("/m/bad.mp3", false, false), -1);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.Modified);
    EXPECT_EQ(changes, 1);
}

TEST_F(PlayListTest, AddFileOfAPlaylistReplacesTheList) {
    std::string song = dir.write("song.mp3");
    std::string m3u = dir.write("list.m3u", "#EXTM3U\r\n#EXTINF:215,Artist - Song\r\nsong.mp3\r\n");
    std::string empty = dir.write("empty.m3u", "#EXTM3U\r\n");
    list.AddFile("/m/a.mp3", false, false);
    list.AddFile("/m/b.mp3", false, false);
    EXPECT_EQ(list.AddFile(m3u, false, false), 0);
    EXPECT_EQ(list.Items(), std::vector<std::string>{song + "|Artist - Song|215"});
    EXPECT_EQ(list.AddFile(empty, false, false), -1);
}

TEST_F(PlayListTest, DeleteMovesTheCurrentEntryAsThePaneExpects) {
    struct Case {
        int current, deleted;
        int expectCurrent;
        std::vector<int> events;
        int expectCount;
    } cases[] = {
        {2, 0, 0, {0}, 2}, // the entry that moved into the removed place becomes current
        {0, 1, 1, {1}, 2}, // likewise after the current entry
        {2, 2, -1, {}, 2}, // the current last entry: none is current
        {1, 1, 1, {}, 2},  // the current entry in the middle: its place stays current
        {0, 2, 0, {}, 2},  // the last entry, not current: nothing moves into its place
        {1, 3, 1, {}, 3},  // beyond the end: nothing happens
        {1, -1, 1, {}, 3}, // a negative index: nothing happens
    };
    for (const Case& c : cases) {
        Fill({"/m/a.mp3|A|1", "/m/b.mp3|B|2", "/m/c.mp3|C|3"}, c.current);
        list.Modified = false;
        list.Delete(c.deleted);
        EXPECT_EQ(list.Count(), c.expectCount) << c.current << " " << c.deleted;
        EXPECT_EQ(list.CurrentIndex, c.expectCurrent) << c.current << " " << c.deleted;
        EXPECT_EQ(indexEvents, c.events) << c.current << " " << c.deleted;
        EXPECT_EQ(list.Modified, c.expectCount == 2);
        EXPECT_EQ(changes, c.expectCount == 2 ? 1 : 0);
    }
}

// The pane redraws on OnChange and moves its selection on OnIndexChange; each operation raises
// them in its own order.
TEST_F(PlayListTest, EventsComeInTheOrderOfEachOperation) {
    struct Case {
        const char* what;
        std::function<void(TVXList&)> run;
        std::vector<std::string> events;
    } cases[] = {
        {"add and select", [](TVXList& l) { l.AddFile("/m/d.mp3", false, true); }, {"index 3", "change"}},
        {"delete before the current entry", [](TVXList& l) { l.Delete(0); }, {"change", "index 0"}},
        {"move", [](TVXList& l) { l.Move(0, 1); }, {"change"}},
        {"sort", [](TVXList& l) { l.Sort(); }, {"change", "index 0"}},
        {"restore", [](TVXList& l) { l.RestoreBackup(); }, {"change"}},
    };
    std::vector<std::string> events;
    list.OnChange = [&](TVXList&) { events.push_back("change"); };
    list.OnIndexChange = [&](TVXList&, int i) { events.push_back("index " + std::to_string(i)); };
    for (const Case& c : cases) {
        Fill({"/m/a.mp3|A|1", "/m/b.mp3|B|2", "/m/c.mp3|C|3"}, 2);
        list.MakeBackup();
        events.clear();
        c.run(list);
        EXPECT_EQ(events, c.events) << c.what;
    }
}

TEST_F(PlayListTest, DeleteFilesRemovesTheFirstEntryOfEachListedPath) {
    Fill({"/m/a.mp3|A|1", "/m/b.mp3|B|2", "/m/c.mp3|C|3", "/m/a.mp3|A again|1", "/m/A.mp3|Other file|1"});
    list.DeleteFiles({"/m/a.mp3", "/M/C.MP3", "/m/missing.mp3", "/m/b.mp3"});
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/m/c.mp3", "/m/a.mp3", "/m/A.mp3"}));
}

TEST_F(PlayListTest, MoveTakesOutAndInsertsAndMakesTheTargetCurrent) {
    Fill({"/m/a|A|1", "/m/b|B|2", "/m/c|C|3"});
    EXPECT_TRUE(list.Move(0, 2));
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/m/b", "/m/c", "/m/a"}));
    EXPECT_EQ(list.CurrentIndex, 2);
    EXPECT_TRUE(indexEvents.empty());
    EXPECT_TRUE(list.Modified);
    EXPECT_EQ(changes, 1);
    for (auto [from, to] : {std::pair{-1, 0}, {0, 3}, {3, 0}})
        EXPECT_FALSE(list.Move(from, to));
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/m/b", "/m/c", "/m/a"}));
}

TEST_F(PlayListTest, ClearAsksTheOwnerFirst) {
    Fill({"/m/a|A|1"});
    list.Modified = true;
    list.OnBeforeClear = [](TVXList&, bool& allow) { allow = false; };
    EXPECT_FALSE(list.ClearNew());
    EXPECT_EQ(list.Count(), 1);
    EXPECT_NE(list.FilePath, "newlist");

    list.OnBeforeClear = [](TVXList&, bool& allow) { EXPECT_TRUE(allow); };
    EXPECT_TRUE(list.ClearNew());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.Modified);
    EXPECT_EQ(list.FilePath, "newlist");
    EXPECT_EQ(changes, 1);
}

TEST_F(PlayListTest, SetCurrentAcceptsMinusOneButNothingPastTheEnd) {
    Fill({"/m/a|A|1", "/m/b|B|2"}, 1);
    list.SetCurrent(2);
    EXPECT_EQ(list.CurrentIndex, 1);
    list.SetCurrent(-1);
    EXPECT_EQ(list.CurrentIndex, -1);
    list.UpdateLock = true;
    list.SetCurrent(0);
    EXPECT_EQ(list.CurrentIndex, 0);
    EXPECT_EQ(indexEvents, std::vector<int>{-1}); // none while locked
}

TEST_F(PlayListTest, FieldsAndTimeTexts) {
    Fill({"/m/a|Title|3725", "/m/b|Lap title|none", "/m/c|Plus|+61", "/m/d|Big|2147483648", "/m/e|Neg|-0",
          "/m/f|Text|12a", "/m/g|Empty|", "/m/h", "/m/Pipe|In|Path.mp3|A %7C B|5"});
    struct Case {
        int index;
        std::string path, title, time;
    } cases[] = {
        {0, "/m/a", "Title", "1:02:05"},
        {1, "/m/b", "Lap title", ""},
        {2, "/m/c", "Plus", "0:01:01"},
        {3, "/m/d", "Big", ""}, // beyond 32 bits
        {4, "/m/e", "Neg", "0:00:00"},
        {5, "/m/f", "Text", ""},
        {6, "/m/g", "Empty", ""},
        {7, "/m/h", "/m/h", ""}, // a line of one field gives it for every field
        // A "|" in a file name stays in the path; the title's is stored escaped.
        {8, "/m/Pipe|In|Path.mp3", "A | B", "0:00:05"},
        {9, "none", "none", "00:00"},
        {-1, "none", "none", "00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list.PathAt(c.index), c.path) << c.index;
        EXPECT_EQ(list.TitleAt(c.index), c.title) << c.index;
        EXPECT_EQ(list.TimeTextAt(c.index), c.time) << c.index;
    }
    EXPECT_EQ(list.IndexOfPath("/m/Pipe|In|Path.mp3"), 8);
    EXPECT_TRUE(list.Contains("/m/h"));
    EXPECT_FALSE(list.Contains("/m/H"));
    EXPECT_FALSE(list.Contains("/m/Pipe"));
    EXPECT_EQ(TVXList().IndexOfPath("/m/a"), -1);
}

TEST(CompareEntries, ComparesBytesOverTheFirstTextAndCountsLetterCase) {
    struct Case {
        int column;
        bool ascending;
        const char *a, *b;
        int result;
    } cases[] = {
        {0, false, "/x|B|1", "/y|A|2", -1}, // descending: the greater text first
        {0, true, "/x|B|1", "/y|A|2", 1},
        {0, true, "/x|a|1", "/y|B|2", 1}, // 'a' is above 'B'
        {0, true, "/x|Same|1", "/y|Same|2", 0},
        {0, true, "/x|Ab|1", "/y|Abc|2", 0}, // a prefix compares equal
        {0, true, "/x|Abc|1", "/y|Ab|2", 0},
        {0, true, "/x|\xC3\xA9|1", "/y|z|2", 1}, // bytes as unsigned values
        {1, true, "/b|A|1", "/a|B|2", 1},
        {2, true, "/x|A|100", "/y|B|20", -1}, // lengths compare as text
        {2, false, "/x|A|100", "/y|B|20", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareEntries(c.a, c.b, c.column, c.ascending), c.result) << c.a << " vs " << c.b;
}

TEST_F(PlayListTest, SortOrdersByTheChosenColumnAndKeepsTheCurrentFile) {
    struct Case {
        int column;
        bool ascending;
        std::vector<std::string> paths;
    } cases[] = {
        {0, false, {"/m/b", "/m/a", "/m/c"}}, // titles C, B, A
        {0, true, {"/m/c", "/m/a", "/m/b"}},
        {1, true, {"/m/a", "/m/b", "/m/c"}},
        {1, false, {"/m/c", "/m/b", "/m/a"}},
        {2, true, {"/m/c", "/m/a", "/m/b"}}, // "100" < "20" < "3" as text
    };
    for (const Case& c : cases) {
        Fill({"/m/a|B|20", "/m/b|C|3", "/m/c|A|100"}, 1); // /m/b current
        list.Modified = false;
        list.UpdateLock = true; // the index event comes all the same
        list.SortColumn = c.column;
        list.SortAscending = c.ascending;
        list.Sort();
        list.UpdateLock = false;
        EXPECT_EQ(Paths(), c.paths) << c.column << c.ascending;
        EXPECT_EQ(list.PathAt(list.CurrentIndex), "/m/b");
        EXPECT_EQ(indexEvents, std::vector<int>{list.CurrentIndex});
        EXPECT_FALSE(list.Modified);
    }
}

TEST_F(PlayListTest, SortWithoutCurrentEntryAndOfAnEmptyList) {
    TVXList empty;
    int events = 0;
    empty.OnIndexChange = [&](TVXList&, int) { ++events; };
    empty.Sort();
    EXPECT_EQ(events, 0);

    Fill({"/m/a|A|1", "/m/b|B|2"}, -1);
    list.Sort();
    EXPECT_EQ(list.CurrentIndex, -1);
}

// Titles that are prefixes of one another do not form a consistent order; the sort must still
// stay within the list and keep every entry.
TEST_F(PlayListTest, SortSurvivesTheInconsistentComparison) {
    std::mt19937 rng(7);
    std::vector<std::string> entries;
    std::string text;
    for (int i = 0; i < 3000; ++i) {
        std::string title(static_cast<std::size_t>(rng() % 4), 'a');
        for (char& ch : title)
            ch = static_cast<char>('a' + rng() % 3);
        entries.push_back("/m/" + std::to_string(i) + "|" + title + "|" + std::to_string(rng() % 50));
        text += entries.back() + "\n";
    }
    ASSERT_TRUE(list.LoadFromFile(dir.write("many.crv", text)));
    for (int column = 0; column < 3; ++column) {
        list.SortColumn = column;
        list.SortAscending = column == 1;
        list.Sort();
        std::vector<std::string> sorted = list.Items(), expected = entries;
        std::sort(sorted.begin(), sorted.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected);
    }
}

TEST_F(PlayListTest, BackupIsOneLevelAndRestoresTheEntriesOnly) {
    TVXList empty;
    empty.MakeBackup();
    EXPECT_FALSE(empty.HasBackup());

    Fill({"/m/a|A|1", "/m/b|B|2"}, 1);
    list.MakeBackup();
    EXPECT_TRUE(list.HasBackup());
    list.Delete(0);
    list.Modified = false;
    list.CurrentIndex = 0;
    changes = 0;
    list.RestoreBackup();
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/m/a", "/m/b"}));
    EXPECT_EQ(list.CurrentIndex, 0);
    EXPECT_FALSE(list.Modified);
    EXPECT_EQ(changes, 1);
    list.DropBackup();
    EXPECT_FALSE(list.HasBackup());
    list.RestoreBackup();
    EXPECT_EQ(changes, 1);
}

TEST_F(PlayListTest, UpdateLockSilencesChanges) {
    list.UpdateLock = true;
    list.AddFile("/m/a.mp3", false, true);
    list.Delete(0);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(indexEvents.empty());
}

// AddFile and the plain lines of an M3U file with the real information collector: the title is
// the tags' artist and title (or the folder and file names), the length the first stream's
// duration in whole seconds, and the information is read in fast mode.
TEST(PlayListWithTheCollector, TitlesAndLengthsComeFromTheFilesInformation) {
    test::TempDir dir;
    // 8 kHz mono 8-bit PCM: a data byte lasts 1/8000 s.
    auto wav = [&](const std::string& name, std::uint32_t dataBytes) {
        test::Bytes b = test::Str("RIFF");
        test::Append(b, test::LE32(36 + dataBytes));
        test::Append(b, test::Str("WAVEfmt "));
        test::Append(b, test::LE32(16));
        for (std::uint16_t v : {1, 1})
            test::Append(b, test::LE16(v));
        for (std::uint32_t v : {8000u, 8000u})
            test::Append(b, test::LE32(v));
        for (std::uint16_t v : {1, 8})
            test::Append(b, test::LE16(v));
        test::Append(b, test::Str("data"));
        test::Append(b, test::LE32(dataBytes));
        b.resize(b.size() + dataBytes, 0x80);
        return dir.write(name, b);
    };
    const std::string half = wav("Band/tone.one.wav", 20000); // 2.5 s
    const std::string longer = wav("Band/long.wav", 28004);   // 3.5005 s
    const std::string mp3 = test::Fixture("lame-cbr-id3.mp3");
    // INFO tags that only a full (slow) AVI read sees.
    const std::string avi = dir.write("Films/tagged.avi", "");
    ASSERT_TRUE(test::Ffmpeg({"-f", "lavfi", "-i", "testsrc=size=64x48:rate=10:duration=2", "-c:v", "mpeg4",
                              "-metadata", "title=Slow Title", "-metadata", "artist=Slow Artist", avi}));
    TMediaInfoRec full;
    ASSERT_TRUE(CollectMediaInfo(full, avi, false));
    ASSERT_EQ(full.Title, "Slow Title");

    struct Case {
        std::string file, entry;
    } cases[] = {
        {half, half + "|Band - tone|2"}, // halves round to even
        {longer, longer + "|Band - long|4"},
        {mp3, mp3 + "|CBR Artist - CBR Title|3"},
        {avi, avi + "|Films - tagged|2"}, // fast mode: the names stand in for the tags
    };
    std::string m3u;
    std::vector<std::string> entries;
    for (const Case& c : cases) {
        TVXList list;
        ASSERT_EQ(list.AddFile(c.file, false, false), 0) << c.file;
        EXPECT_EQ(list.Items()[0], c.entry);
        m3u += c.file + "\r\n";
        entries.push_back(c.entry);
    }
    TVXList list;
    ASSERT_TRUE(list.LoadFromFile(dir.write("plain.m3u", m3u)));
    EXPECT_EQ(list.Items(), entries);
}

TEST(PlayableFiles, TheListsOwnExtensions) {
    struct Case {
        const char* name;
        bool playable;
    } cases[] = {{"/a/x.mp3", true},  {"/a/x.MpEg", true},    {"/a/x.divx", true}, {"/a/x.CDA", true},
                 {"/a/x.kar", true},  {"/a/x.dat", false},    {"/a/x.m3u", false}, {"/a/mp3", false},
                 {"/a.mp3/x", false}, {"/a/x.mp3.txt", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsPlayableFile(c.name), c.playable) << c.name;
}

TEST(RoundSeconds, HalvesToEvenAndNonsenseToZero) {
    struct Case {
        double in;
        long long out;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {2.51, 3}, {-1.5, -2}, {1e300, 0}, {NAN, 0}, {INFINITY, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(RoundSeconds(c.in), c.out) << c.in;
}

} // namespace
} // namespace qv
