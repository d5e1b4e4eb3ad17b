// INFO tag editor on small hand-built RIFF files: reading, the item encoding, where the new INFO
// list goes, files that must be refused, big chunks and further RIFF forms, attributes and lock.
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AVITagTestCheck.h"
#include "AVITagTestSupport.h"
#include "config/Language.h"
#include "config/PluginSettPath.h"
#include "mediainfo/AVITag.h"
#include "platform/Bytes.h"
#include "platform/FileSys.h"
#include "platform/IniFile.h"

namespace qv::test {
namespace {

TEST(AVITagTable, FortyDistinctItemsWithTheirLabelsAndErrorTexts) {
    const auto& fields = InfoTagFields();
    std::set<std::string_view> ids;
    // Walks every table slot and checks three links for each: the label text id is 4500 plus the
    // slot index, the identifier maps back to the same slot, and the label equals the built-in
    // text for that id.
    for (int i = 0; i < kInfoTagCount; ++i) {
        const InfoTagField& f = fields[static_cast<std::size_t>(i)];
        ids.insert(f.id);
        EXPECT_EQ(f.labelText, 4500 + i);
        EXPECT_EQ(InfoTagIndex(f.id), i);
        EXPECT_EQ(InfoTagLabel(i), BuiltInText(4500 + i));
    }
    // The set drops duplicates, so a size of 40 shows that no two slots share an identifier.
    EXPECT_EQ(ids.size(), 40u);
    EXPECT_EQ(fields[0].id, "INAM");
    EXPECT_EQ(fields[16].id, "ISFT");
    EXPECT_EQ(fields[39].id, "IPDS");
    EXPECT_EQ(InfoTagLabel(33), "Costume designer");
    // Lookup matches exactly, so the lowercase "inam" is not found and gives -1.
    EXPECT_EQ(InfoTagIndex("inam"), -1);

    // Each pair is an error code and the message expected for it; codes past the known range, both
    // 13 and the negative -1, fall back to the same generic text.
    const std::pair<int, const char*> texts[] = {
        {0, "Ok"},
        {4, "File size is smaller then supposed in RIFF header"},
        {8, "Error while writing file occurs"},
        {9, "No movie list found in front of the index"},
        {10, "Movie list runs past the end of the file"},
        {11, "No room for the INFO list without moving the movie data"},
        {12, "An interrupted tag write could not be undone"},
        {13, "Unknown error code"},
        {-1, "Unknown error code"},
    };
    for (const auto& [code, text] : texts)
        EXPECT_EQ(InfoTagErrorText(code), text) << code;
}

TEST(AVITagHistory, DropDownFieldsKeepTheirValuesInSectionsNamedByTheField) {
    // Points the settings directory at a fresh temporary one, so each history starts empty; the
    // trailing slash matters because the config path is built by appending the file name to it.
    SettingsDir = TempDir() + "/";
    const int genre = InfoTagIndex("IGNR"), name = InfoTagIndex("INAM");
    std::vector<std::string> list = LoadInfoTagHistory(genre);
    EXPECT_TRUE(list.empty());
    // A true result means the value was added; new values go to the front, so after "Drama" and
    // then "Comedy" the list reads Comedy, Drama.
    EXPECT_TRUE(RememberInfoTagValue(genre, list, "Drama"));
    EXPECT_TRUE(RememberInfoTagValue(genre, list, "Comedy"));
    EXPECT_FALSE(RememberInfoTagValue(genre, list, "drama")); // already there, letter case aside
    EXPECT_EQ(list, (std::vector<std::string>{"Comedy", "Drama"}));
    // Loading again from disk gives the same list, so each accepted value is stored straight away.
    EXPECT_EQ(LoadInfoTagHistory(genre), list);
    // The genre history sits in section ED_GENRE, and key "0" holds its newest entry.
    EXPECT_EQ(ini::ReadString(SettingsDir + "tag_avi.cfg", "ED_GENRE", "0", ""), "Comedy");
    // Plain edit fields keep no history.
    EXPECT_FALSE(RememberInfoTagValue(name, list, "Title"));
    // The title field stores nothing, so its history stays empty even after the call above.
    EXPECT_TRUE(LoadInfoTagHistory(name).empty());
}

TEST(AVITagText, WideAndUtf8ConvertBothWaysUpToTheFirstZero) {
    // The clapper character lies outside the 16-bit range, so it needs a surrogate pair in UTF-16
    // and four bytes in UTF-8; both directions must keep it whole.
    EXPECT_EQ(WideToAnsi(u"Caf\u00e9 \U0001F3AC"), "Caf\u00e9 \U0001F3AC");
    EXPECT_EQ(AnsiToWide("Caf\u00e9 \U0001F3AC"), u"Caf\u00e9 \U0001F3AC");
    // The length 5 is given explicitly so the embedded zero is part of the string; conversion
    // stops there and "cd" is lost.
    EXPECT_EQ(WideToAnsi(std::u16string(u"ab\0cd", 5)), "ab");
}

struct ReadCase {
    const char* name;
    Bytes file;
    int code;
    std::vector<std::pair<std::string_view, std::string>> items; // expected non-empty items
};

// Builds a header list that always starts with a zeroed 56-byte main header, followed by any extra
// chunks a case needs.
Bytes Hdrl(const std::vector<Bytes>& extra) {
    std::vector<Bytes> parts{Chunk("avih", Filled(56, 0))};
    parts.insert(parts.end(), extra.begin(), extra.end());
    return List("hdrl", parts);
}

// A smallest movie list with a single 10-byte frame chunk.
Bytes Movi() {
    return List("movi", {Chunk("00dc", Filled(10, 1))});
}

TEST(AVITagRead, FindsItemsWhereverTheyStandAndReportsDamage) {
    Bytes riffTooBig = Riff("AVI ", {Hdrl({}), Movi()});
    // The RIFF size counts the bytes after the 8-byte header, so storing the whole file size makes
    // the form claim 8 bytes more than the file holds.
    PutLE32(riffTooBig, 4, static_cast<std::uint32_t>(riffTooBig.size()));
    const ReadCase cases[] = {
        {"INFO list",
         Riff("AVI ", {Hdrl({}), List("INFO", {Chunk("INAM", "Title"), Chunk("IART", "Dir")}), Movi()}),
         itOk,
         {{"INAM", "Title"}, {"IART", "Dir"}}},
        {"item inside the header list",
         Riff("AVI ", {Hdrl({Chunk("ISFT", "Enc 1.0")}), Movi()}),
         itOk,
         {{"ISFT", "Enc 1.0"}}},
        {"later item replaces earlier",
         Riff("AVI ", {Hdrl({}), List("INFO", {Chunk("IGNR", "Old")}), Movi(), Chunk("IGNR", "New")}),
         itOk,
         {{"IGNR", "New"}}},
        {"text ends at its first zero",
         Riff("AVI ", {Hdrl({}), Chunk("ICMT", Bytes{'a', 'b', 0, 'c', 'd', 0}), Movi()}),
         itOk,
         {{"ICMT", "ab"}}},
        {"ISO-8859-1 text",
         Riff("AVI ", {Hdrl({}), Chunk("ICMT", Bytes{0xE9, 't', 0xE9}), Movi()}),
         itOk,
         {{"ICMT", "\u00e9t\u00e9"}}},
        {"identifiers are case-sensitive", Riff("AVI ", {Hdrl({}), Chunk("inam", "x"), Movi()}), itOk, {}},
        {"movie data is not searched",
         Riff("AVI ", {Hdrl({}), List("movi", {Chunk("INAM", "no")})}),
         itOk,
         {}},
        {"zero-size item in the header",
         Riff("AVI ", {Hdrl({Chunk("strd", Bytes{})}), Chunk("INAM", "kept"), Movi()}),
         itBadStructure,
         {{"INAM", "kept"}}},
        {"filler past the end of the file",
         Riff("AVI ", {Hdrl({}), Chunk("INAM", "kept"), Cat({Bytes{'J', 'U', 'N', 'K', 0x00, 0x10, 0, 0}, Filled(16, 0)})}),
         itBadStructure,
         {{"INAM", "kept"}}},
        {"not RIFF", Cat({Bytes{'R', 'I', 'F', 'X', 4, 0, 0, 0}, Bytes{'A', 'V', 'I', ' '}}), itNotRiff, {}},
        {"another form", Riff("WAVE", {Chunk("fmt ", Filled(16, 0))}), itNotAvi, {}},
        {"RIFF size past the end", riffTooBig, itRiffSizeTooBig, {}},
        {"empty file", Bytes{}, itReadError, {}},
    };
    const std::string dir = TempDir();
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/r.avi";
        WriteFile(path, c.file);
        TINFO_tags tags;
        // Slot 5 is set before the read and expected unchanged afterwards, on success and on every
        // failure code alike, so the reader never clears slots it finds nothing for.
        tags.items[5] = "set by the caller";
        EXPECT_EQ(ReadAviInfoTags(path, tags), c.code);
        TINFO_tags want;
        want.items[5] = "set by the caller";
        for (const auto& [id, v] : c.items)
            want.items.at(static_cast<std::size_t>(InfoTagIndex(id))) = v;
        EXPECT_EQ(tags.items, want.items);
    }
    TINFO_tags tags;
    // Both a directory and a path that does not exist fail at opening with itOpenError.
    EXPECT_EQ(ReadAviInfoTags(dir, tags), itOpenError);
    EXPECT_EQ(ReadAviInfoTags(dir + "/missing.avi", tags), itOpenError);
}

TEST(AVITagWrite, ItemsAreZeroTerminatedAndPaddedToEvenSizes) {
    const std::string dir = TempDir();
    const std::string path = dir + "/a.avi", orig = dir + "/orig.avi";
    WriteFile(orig, MakeAvi({.beforeMovi = {Chunk("JUNK", Filled(300, 0))}}));
    SparseCopy(orig, path);
    const AviShape shape = WriteAndCheck(path, orig, Tags({{"IART", "abcdef"}, {"INAM", "abcde"}}));
    ASSERT_EQ(shape.topLevel[1], "LIST:INFO");
    // Table order, size = text + 1, a pad byte only after an odd size.
    const Bytes want = List("INFO", {Chunk("INAM", "abcde"), Chunk("IART", "abcdef")});
    EXPECT_EQ(ReadRange(path, shape.topLevelPos[1], want.size()), want);
    // 12 bytes of list header and type, plus 8 + 6 for INAM and 8 + 8 for IART, give 42.
    EXPECT_EQ(want.size(), 12u + 8 + 6 + 8 + 8);

    // Zero characters are dropped; a text longer than the reader's buffer is cut to fit it.
    TINFO_tags odd = Tags({{"ICMT", std::string("a\0b", 3)}, {"IKEY", std::string(200000, 'k')}});
    ASSERT_EQ(WriteAviInfoTags(path, odd), itOk);
    TINFO_tags back;
    ASSERT_EQ(ReadAviInfoTags(path, back), itOk);
    // The comment text loses everything after its zero, and the 200000-character key text comes
    // back cut to 131071 characters.
    EXPECT_EQ(back.items[15], "ab");
    EXPECT_EQ(back.items[12], std::string(131071, 'k'));
    EXPECT_TRUE(ParseAvi(path).valid);
}

// A RIFF size that ends inside a chunk, or holds no chunk at all, is stale (a muxer that never
// came back to it): the reader, like the writer, then takes the form to end with the file and
// finds the items behind the index.
TEST(AVITagRead, TakesARiffSizeThatEndsInsideAChunkAsWrong) {
    const std::string path = TempDir() + "/stale.avi";
    Bytes avi = MakeAvi({.afterIndex = {List("INFO", {Chunk("INAM", "Behind")})}});
    WriteFile(path, avi);
    const AviShape shape = ParseAvi(path);
    ASSERT_TRUE(shape.valid) << shape.problem;
    // Size 0 and 4 (no chunk), inside the main header (at 24, behind the header list's start)
    // and inside the movie list.
    for (const std::uint64_t riffEnd : {std::uint64_t{8}, std::uint64_t{12}, std::uint64_t{40}, shape.moviPos + 16}) {
        SCOPED_TRACE(riffEnd);
        PutLE32(avi, 4, static_cast<std::uint32_t>(riffEnd - 8));
        WriteFile(path, avi);
        TINFO_tags tags;
        EXPECT_EQ(ReadAviInfoTags(path, tags), itOk);
        EXPECT_EQ(tags.items[0], "Behind");
    }
}

struct PlaceCase {
    const char* name;
    AviLayout layout;
    TINFO_tags tags;
    std::vector<std::string> topLevel; // after the write
    // Checked only where no room is found in front, so the INFO list must go behind the index and
    // everything in front of the movie list must stay byte for byte.
    bool headUnchanged;                // every byte in front of the movie list but the RIFF size
};

TEST(AVITagWrite, PlacesTheInfoListWithoutEverMovingTheMovieList) {
    const TINFO_tags hello = Tags({{"INAM", "Hello"}}); // an INFO list of 26 bytes
    const PlaceCase cases[] = {
        {"fits in front, JUNK filler shrinks",
         {.beforeMovi = {List("INFO", {Chunk("INAM", "Old")}), Chunk("JUNK", Filled(1000, 0))}},
         hello,
         {"LIST:hdrl", "LIST:INFO", "JUNK", "LIST:movi", "idx1"},
         false},
        {"fits in front, JUNK filler grows",
         {.beforeMovi = {List("INFO", {Chunk("ICMT", std::string(500, 'c'))}), Chunk("JUNK", Filled(8, 0))}},
         hello,
         {"LIST:hdrl", "LIST:INFO", "JUNK", "LIST:movi", "idx1"},
         false},
        {"fills the old room exactly",
         {.beforeMovi = {List("INFO", {Chunk("INAM", "World")})}},
         hello,
         {"LIST:hdrl", "LIST:INFO", "LIST:movi", "idx1"},
         false},
        {"room too small: behind the index",
         {.beforeMovi = {List("INFO", {Chunk("INAM", "Hi")})}},
         hello,
         {"LIST:hdrl", "JUNK", "LIST:movi", "idx1", "LIST:INFO"},
         false},
        {"room leaves no place for a JUNK header: behind the index",
         {.beforeMovi = {List("INFO", {Chunk("INAM", "Hello!!")})}},
         hello,
         {"LIST:hdrl", "JUNK", "LIST:movi", "idx1", "LIST:INFO"},
         false},
        {"no room at all: header part kept",
         {},
         hello,
         {"LIST:hdrl", "LIST:movi", "idx1", "LIST:INFO"},
         true},
        {"old INFO behind the index is replaced",
         {.beforeMovi = {Chunk("JUNK", Filled(100, 0))},
          .afterIndex = {List("INFO", {Chunk("IART", "Gone")})}},
         hello,
         {"LIST:hdrl", "LIST:INFO", "JUNK", "LIST:movi", "idx1"},
         false},
        {"all items empty: no INFO list",
         {.beforeMovi = {List("INFO", {Chunk("INAM", "Old")}), Chunk("JUNK", Filled(40, 0))},
          .afterIndex = {List("INFO", {Chunk("IART", "Old")})}},
         TINFO_tags{},
         {"LIST:hdrl", "JUNK", "LIST:movi", "idx1"},
         false},
    };
    const std::string dir = TempDir();
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/p.avi", orig = dir + "/orig.avi";
        WriteFile(orig, MakeAvi(c.layout));
        SparseCopy(orig, path);
        const AviShape before = ParseAvi(orig);
        const AviShape after = WriteAndCheck(path, orig, c.tags);
        EXPECT_EQ(after.topLevel, c.topLevel);
        if (c.headUnchanged) {
            // Starts at offset 8 so the RIFF tag and size field, which change when the list is
            // appended, are left out of the comparison.
            EXPECT_TRUE(SameRange(path, orig, 8, before.moviPos - 8));
        }
        // A second write over the first one's result keeps all of that true as well.
        TINFO_tags again = c.tags;
        // Setting slot 2 makes sure the second pass writes an INFO list even where the first case
        // had every item empty.
        again.items[2] = "Second";
        // Copies the first result over the reference, so the second write is checked against it
        // and not against the original file.
        SparseCopy(path, orig);
        WriteAndCheck(path, orig, again);
    }
}

// A chunk behind the index that claims more than the file holds is kept as it is; its size takes
// in whatever follows it, so an INFO list written behind it would be lost to every reader.
TEST(AVITagWrite, PutsTheInfoListInFrontOfDamagedBytesBehindTheIndex) {
    const std::string path = TempDir() + "/d.avi";
    // The size field of the "tail" chunk claims more than the 10 bytes that follow it.
    const Bytes damaged = Cat({Bytes{'t', 'a', 'i', 'l', 0xE8, 0x03, 0, 0}, Filled(10, 7)});
    WriteFile(path, MakeAvi({.afterIndex = {damaged}}));
    ASSERT_EQ(WriteAviInfoTags(path, Tags({{"INAM", "Hello"}})), itOk);
    TINFO_tags back;
    // The damaged tail makes the read report itBadStructure, yet the INFO list written in front of
    // it is still found.
    EXPECT_EQ(ReadAviInfoTags(path, back), itBadStructure);
    EXPECT_EQ(back.items[0], "Hello");
    const std::string after = ReadWholeFile(path).value_or("");
    ASSERT_GE(after.size(), damaged.size());
    // The damaged bytes stay at the very end of the file, unchanged.
    EXPECT_EQ(after.substr(after.size() - damaged.size()), std::string(damaged.begin(), damaged.end()));
}

// Bytes too few for a chunk header at the end of a list are dropped by the rewrite; when they are
// all that is freed, no JUNK header fits in front of the movie list, so the header part stays.
TEST(AVITagWrite, KeepsTheHeaderPartWhenFewerThanEightBytesWouldBeFreed) {
    const std::string dir = TempDir();
    const std::string path = dir + "/k.avi", orig = dir + "/orig.avi";
    WriteFile(orig, MakeAvi({.hdrlPadding = 4}));
    SparseCopy(orig, path);
    const AviShape before = ParseAvi(orig);
    ASSERT_TRUE(before.valid) << before.problem;
    ASSERT_EQ(WriteAviInfoTags(path, Tags({{"INAM", "Hello"}})), itOk);
    const AviShape after = ParseAvi(path);
    ASSERT_TRUE(after.valid) << after.problem;
    EXPECT_EQ(after.topLevel, (std::vector<std::string>{"LIST:hdrl", "LIST:movi", "idx1", "LIST:INFO"}));
    EXPECT_EQ(after.moviPos, before.moviPos);
    // Everything up to the end of the movie list matches the original, so the INFO list was only
    // appended behind the index.
    EXPECT_TRUE(SameRange(path, orig, 8, before.moviEnd - 8));
    TINFO_tags back;
    // The return code is ignored on purpose, because the stray bytes make it report damage.
    ReadAviInfoTags(path, back); // the stray bytes are reported as damage; the item is still found
    EXPECT_EQ(back.items[0], "Hello");
}

struct RefuseCase {
    const char* name;
    Bytes file;
    int code;
};

TEST(AVITagWrite, RefusesFilesItCannotRewriteAndLeavesThemUntouched) {
    // Six frames give enough bytes that cutting 200 from the end still ends the file inside the
    // movie list.
    Bytes cut = MakeAvi({.frames = 6});
    cut.resize(cut.size() - 200); // a recording that stopped inside the movie list
    const RefuseCase cases[] = {
        {"index in front of the movie list", Riff("AVI ", {Hdrl({}), Chunk("idx1", Filled(16, 0)), Movi()}),
         itNoMovieList},
        {"no movie list", Riff("AVI ", {Hdrl({}), Chunk("JUNK", Filled(64, 0))}), itNoMovieList},
        {"movie list cut off", cut, itMovieListCut},
        {"movie list inside another list", Riff("AVI ", {Hdrl({Movi()}), Movi()}), itBadStructure},
        {"header chunk past the end", Cat({Riff("AVI ", {Hdrl({})}), Bytes{'s', 't', 'r', 'd', 0, 0, 1, 0}}),
         itBadStructure},
        {"not RIFF", Bytes(64, 'x'), itNotRiff},
        {"another form", Riff("WAVE", {Chunk("fmt ", Filled(16, 0))}), itNotAvi},
        {"too short", Bytes{'R', 'I', 'F', 'F'}, itReadError},
    };
    const std::string dir = TempDir();
    for (const RefuseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/x.avi";
        WriteFile(path, c.file);
        EXPECT_EQ(WriteAviInfoTags(path, Tags({{"INAM", "x"}})), c.code);
        // A refused file must keep every byte, and the journal path must not be left holding data.
        EXPECT_EQ(ReadFile(path), c.file);
        EXPECT_FALSE(FileSize(AviTagJournalPath(path)) > 0);
    }
    // Even with empty tags, a directory or a missing path gives itOpenError.
    EXPECT_EQ(WriteAviInfoTags(dir, TINFO_tags{}), itOpenError);
    EXPECT_EQ(WriteAviInfoTags(dir + "/missing.avi", TINFO_tags{}), itOpenError);
}

Bytes Pattern(std::size_t n, std::uint8_t seed) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(seed + i * 7 + (i >> 9));
    return b;
}

TEST(AVITagWrite, KeepsChunksBiggerThanTheBufferInFrontAndBehind) {
    // 300001 is odd, so the chunk also carries a pad byte that must survive the rewrite.
    const Bytes big = Chunk("bigh", Pattern(300001, 3)); // odd size, with its pad byte
    const Bytes tailBig = Chunk("bigt", Pattern(200000, 9));
    const std::string dir = TempDir();
    const std::string path = dir + "/b.avi", orig = dir + "/orig.avi";
    WriteFile(orig,
              MakeAvi({.beforeMovi = {List("INFO", {Chunk("INAM", "x")}), big, Chunk("JUNK", Filled(64, 0))},
                       .afterIndex = {tailBig}}));
    SparseCopy(orig, path);
    AviShape after = WriteAndCheck(path, orig, Tags({{"INAM", "Fits"}}));
    // The old INFO list in front of bigh is dropped and bigh moves forward into its room; the new
    // list follows bigh, and the JUNK filler takes up the difference.
    ASSERT_EQ(after.topLevel, (std::vector<std::string>{"LIST:hdrl", "bigh", "LIST:INFO", "JUNK", "LIST:movi",
                                                        "idx1", "bigt"}));
    EXPECT_EQ(ReadRange(path, after.topLevelPos[1], big.size()), big);
    EXPECT_EQ(ReadRange(path, after.topLevelPos[6], tailBig.size()), tailBig);

    // Too long for the front: the INFO list goes behind the big tail chunk, which stays intact.
    SparseCopy(path, orig);
    after = WriteAndCheck(path, orig, Tags({{"ICMT", std::string(3000, 'c')}}));
    ASSERT_EQ(after.topLevel.back(), "LIST:INFO");
    // Here the front holds bigh and JUNK, so the big tail chunk stands at top-level slot 5, right
    // behind the index.
    EXPECT_EQ(ReadRange(path, after.topLevelPos[5], tailBig.size()), tailBig);
}

TEST(AVITagWrite, FurtherRiffFormsStayInPlace) {
    const Bytes avix = Riff("AVIX", {List("movi", {Chunk("00dc", Pattern(200000, 5))})});
    const std::string dir = TempDir();
    const std::string path = dir + "/o.avi", orig = dir + "/orig.avi";
    const Bytes first = MakeAvi({.beforeMovi = {Chunk("JUNK", Filled(200, 0))}});
    WriteFile(orig, Cat({first, avix}));
    SparseCopy(orig, path);
    AviShape after = WriteAndCheck(path, orig, Tags({{"INAM", "Open"}, {"IART", "DML"}}));
    EXPECT_EQ(after.topLevel.back(), "RIFF:AVIX");
    // The first form keeps its exact size and the file keeps its length, so the two items fitted
    // into the 200-byte filler in front.
    EXPECT_EQ(after.formEnd, first.size());
    EXPECT_EQ(FileSize(path), FileSize(orig));
    EXPECT_TRUE(SameRange(path, orig, first.size(), avix.size()));

    // No room in front and none behind the index without moving the next form: refused.
    const Bytes before = ReadFile(path);
    // A 400-character comment gives a 422-byte list, more than the front holds; writing it behind
    // the index would overwrite the start of AVIX, so the write is refused and the file stays as
    // it was.
    EXPECT_EQ(WriteAviInfoTags(path, Tags({{"ICMT", std::string(400, 'c')}})), itNoRoom);
    EXPECT_EQ(ReadFile(path), before);
}

TEST(AVITagAttributes, StepsSaveCompareAndRestorePermissionBits) {
    const std::string dir = TempDir();
    const std::string path = dir + "/m.avi", orig = dir + "/orig.avi";
    WriteFile(orig, MakeAvi({.beforeMovi = {Chunk("JUNK", Filled(100, 0))}}));
    SparseCopy(orig, path);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    std::uint32_t saved = 0;
    // In this test, step 1 reads the mode into saved, step 0 reports whether the file's mode still
    // equals saved, step 3 changes the mode and step 2 puts saved back.
    EXPECT_TRUE(FileAttributesStep(path, saved, 1));
    EXPECT_EQ(saved, 0444u);
    EXPECT_TRUE(FileAttributesStep(path, saved, 0));
    EXPECT_TRUE(FileAttributesStep(path, saved, 3));
    std::uint32_t now = 0;
    FileAttributesStep(path, now, 1);
    // After step 3 the read-only mode 0444 has become 0644, which gives the owner write access, so
    // step 0 no longer matches.
    EXPECT_EQ(now, 0644u);
    EXPECT_FALSE(FileAttributesStep(path, saved, 0));
    EXPECT_TRUE(FileAttributesStep(path, saved, 2));
    EXPECT_TRUE(FileAttributesStep(path, saved, 0));
    EXPECT_FALSE(FileAttributesStep(dir + "/missing", saved, 1));

    // A read-only file is written and keeps its read-only bits.
    WriteAndCheck(path, orig, Tags({{"INAM", "ro"}}));
    FileAttributesStep(path, now, 1);
    EXPECT_EQ(now, 0444u);
}

// The hook gets only the step, so the probe takes its path from this global and leaves its result
// in the next one.
std::string g_lockPath;
int g_lockProbe = 0;

void ProbeLock(AviTagWriteStep step) {
    if (step != AviTagWriteStep::HeadWritten) return;
    int fd = ::open(g_lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    // Opens a second descriptor and tries a non-blocking shared flock. The result is 1 if the lock
    // is granted, 2 if it would block, and 3 for any other failure. flock locks belong to each
    // open file description, so this probe conflicts with the writer's lock even within one
    // process.
    g_lockProbe = ::flock(fd, LOCK_SH | LOCK_NB) == 0 ? 1 : (errno == EWOULDBLOCK ? 2 : 3);
    ::close(fd);
}

TEST(AVITagWrite, HoldsAnExclusiveLockWhileWriting) {
    const std::string dir = TempDir();
    g_lockPath = dir + "/l.avi";
    WriteFile(g_lockPath, MakeAvi({.beforeMovi = {Chunk("JUNK", Filled(100, 0))}}));
    SetAviTagWriteHook(ProbeLock);
    EXPECT_EQ(WriteAviInfoTags(g_lockPath, Tags({{"INAM", "lock"}})), itOk);
    // The hook is cleared so later tests do not run the probe.
    SetAviTagWriteHook(nullptr);
    // Only 2 proves that an exclusive lock was held once the header was written; 0 would mean the
    // hook never reached that step.
    EXPECT_EQ(g_lockProbe, 2) << "another reader could lock the file during the write";
}

} // namespace
} // namespace qv::test
