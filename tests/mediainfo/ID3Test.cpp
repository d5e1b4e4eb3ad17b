// The tag readers: ID3v1/1.1 and Lyrics3 v2 built by hand, ID3v2 from lame and ffmpeg (2.3 with
// UTF-16 texts, 2.4 with UTF-8 texts) and built by hand for the size and encoding rules.
#include <gtest/gtest.h>

#include "TestMedia.h"
#include "mediainfo/ID3v1.h"
#include "mediainfo/ID3v2.h"

using namespace qv;
using namespace qv::test;

namespace {

// Builds the 128-byte ID3v1 block: TAG, then title, artist and album (30 bytes each), year (4) and
// comment (30), each zero-padded or cut. Bytes 125 and 126, the last two of the comment field, are
// then overwritten, and the genre byte ends the block.
Bytes ID3v1Block(std::string_view title, std::uint8_t b125, std::uint8_t b126, std::uint8_t genre,
                 std::string_view comment = "") {
    Bytes t = Str("TAG");
    auto field = [&](std::string_view s, std::size_t n) {
        Bytes f(n, 0);
        std::copy_n(s.begin(), std::min(s.size(), n), f.begin());
        Append(t, f);
    };
    field(title, 30);
    field("Artist", 30);
    field("Album", 30);
    field("1987", 4);
    field(comment, 30);
    // With a comment of 28 characters or fewer, a zero at 125 and a number at 126 make the block
    // ID3v1.1 with that track.
    t[125] = b125;
    t[126] = b126;
    t.push_back(genre);
    return t;
}

// A Lyrics3 v2 field: a three-letter id, the data length as five decimal digits, then the data.
std::string Lyrics3Field(std::string_view id, std::string_view data) {
    char len[6];
    std::snprintf(len, sizeof len, "%05zu", data.size());
    return std::string(id) + len + std::string(data);
}

// 2000 filler bytes, LYRICSBEGIN with the fields, a six-digit size covering LYRICSBEGIN and the
// fields, LYRICS200, then an ID3v1 block. sizeText replaces the computed size to build damaged
// footers.
Bytes WithLyrics3(const std::string& fields, std::string_view sizeText = "") {
    Bytes b(2000, 0x11);
    const std::string block = "LYRICSBEGIN" + fields;
    Append(b, block);
    char size[7];
    std::snprintf(size, sizeof size, "%06zu", block.size());
    Append(b, sizeText.empty() ? std::string_view(size) : sizeText);
    Append(b, "LYRICS200");
    Append(b, ID3v1Block("Short title", 0, 0, 17));
    return b;
}

// UTF-16 in the chosen byte order; when bom is set, a leading 0xFEFF is written in that same
// order.
Bytes Utf16(std::u16string_view s, bool bigEndian, bool bom) {
    Bytes b;
    auto put = [&](char16_t c) {
        b.push_back(static_cast<std::uint8_t>(bigEndian ? c >> 8 : c & 0xFF));
        b.push_back(static_cast<std::uint8_t>(bigEndian ? c & 0xFF : c >> 8));
    };
    if (bom) put(0xFEFF);
    for (char16_t c : s)
        put(c);
    return b;
}

// Text frame data: encoding byte 1 (UTF-16 with a byte-order mark) followed by the given bytes.
Bytes FrameBytesData(const Bytes& utf16) {
    Bytes d{1};
    Append(d, utf16);
    return d;
}

// Writes the tag and 64 zero bytes into a fresh file and reads it. The read itself must succeed,
// even for damaged tags.
TID3v2 ReadV2(const Bytes& tag) {
    TempDir dir;
    Bytes file = tag;
    file.resize(file.size() + 64, 0);
    TID3v2 v2;
    EXPECT_TRUE(v2.Read(dir.write("t.mp3", file)));
    return v2;
}

} // namespace

TEST(ID3v1, VersionTrackAndCommentWidth) {
    const struct {
        const char* name;
        std::uint8_t b125, b126;
        int version, track;
        const char* comment;
    } cases[] = {
        {"1.1 with track", 0, 7, 2, 7, "0123456789012345678901234567"},
        {"1.0 padded with spaces", ' ', ' ', 1, 0, "0123456789012345678901234567  "},
        {"1.0 zero fill", 0, 0, 1, 0, "0123456789012345678901234567"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        Bytes b(500, 0x11);
        // Every case uses a 28-character comment, so bytes 125 and 126 fall after it.
        Append(b, ID3v1Block("Title", c.b125, c.b126, 8, "0123456789012345678901234567"));
        TID3v1 v1;
        ASSERT_TRUE(v1.Read(dir.write("v1.mp3", b))) << c.name;
        EXPECT_TRUE(v1.Exists());
        EXPECT_EQ(v1.Version(), c.version) << c.name;
        EXPECT_EQ(v1.Track(), c.track) << c.name;
        // The expected comment is the case's text with trailing spaces cut, so the space-padded
        // 1.0 block reads back without its padding.
        EXPECT_EQ(v1.Comment(),
                  std::string(c.comment).substr(0, std::string(c.comment).find_last_not_of(' ') + 1))
            << c.name;
        EXPECT_EQ(v1.Title(), "Title");
        EXPECT_EQ(v1.Year(), "1987");
        EXPECT_EQ(v1.GenreName(), "Jazz");
        // A block with no Lyrics3 part counts only its own 128 bytes.
        EXPECT_EQ(v1.TotalTagSize(), 128);
    }
}

TEST(ID3v1, TextsBecomeUtf8) {
    TempDir dir;
    Bytes b(300, 0x11);
    Append(b, ID3v1Block("Bj\xF6rk", 0, 0, 255)); // ISO-8859-1
    TID3v1 v1;
    ASSERT_TRUE(v1.Read(dir.write("latin1.mp3", b)));
    EXPECT_EQ(v1.Title(), "Björk");
    // Genre 255 lies outside the list and gives no name.
    EXPECT_EQ(v1.GenreName(), "");

    // ffmpeg writes UTF-8 into ID3v1; a character cut by the 30-byte field is dropped.
    TID3v1 ff;
    ASSERT_TRUE(ff.Read(Fixture("ffmpeg-id3v24-utf8.mp3")));
    EXPECT_EQ(ff.Artist(), "Björk");
    EXPECT_EQ(ff.Comment(), "Kommentar ü");
    Bytes cut(300, 0x11);
    // 28 a's and the three-byte snowman need 31 bytes, but the field keeps 30, so the cut
    // character is dropped whole instead of left as broken UTF-8.
    Append(cut, ID3v1Block(std::string(28, 'a') + "\xE2\x98\x83", 0, 0, 0)); // the snowman is cut
    ASSERT_TRUE(ff.Read(dir.write("cut.mp3", cut)));
    EXPECT_EQ(ff.Title(), std::string(28, 'a'));
}

TEST(ID3v1, GenreListSpellings) {
    const struct {
        int code;
        const char* name;
    } cases[] = {{0, "Blues"},        {17, "Rock"},      {40, "AlternRock"},
                 {67, "Psychadelic"}, {85, "Bebob"},     {123, "A capella"},
                 {146, "JPop"},       {147, "Synthpop"}, {148, ""},
                 {255, ""},           {-1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ID3v1GenreName(c.code), c.name) << c.code;
    // Every code below kID3v1GenreCount has a name, while 148, 255 and -1 above give none.
    for (int i = 0; i < kID3v1GenreCount; ++i)
        EXPECT_FALSE(ID3v1GenreName(i).empty()) << i;
}

TEST(ID3v1, FileShorterThanTheTagIsAnError) {
    TempDir dir;
    TID3v1 v1;
    // 100 bytes cannot hold a 128-byte tag, so Read fails, as it does for a missing file. A
    // 1000-byte file without TAG reads fine but has no tag and genre 255.
    EXPECT_FALSE(v1.Read(dir.write("tiny.mp3", Bytes(100, 0))));
    EXPECT_FALSE(v1.Read(dir.path() + "/missing.mp3"));
    EXPECT_TRUE(v1.Read(dir.write("plain.mp3", Bytes(1000, 0))));
    EXPECT_FALSE(v1.Exists());
    EXPECT_EQ(v1.GenreCode(), 255);
}

TEST(Lyrics3, FieldsReplaceTheShortTexts) {
    // Field texts: LYR has mixed line ends and outer spaces, EAR is Latin-1, ETT is empty, and INF
    // is padded with spaces.
    const std::string fields = Lyrics3Field("IND", "10") + Lyrics3Field("LYR", " one\rtwo\r\nthree\n ") +
                               Lyrics3Field("EAR", "Bj\xF6rk") + Lyrics3Field("ETT", "") +
                               Lyrics3Field("INF", " info ") + Lyrics3Field("AUT", "Author") +
                               Lyrics3Field("IMG", "cover.jpg||");
    const Bytes b = WithLyrics3(fields);
    TempDir dir;
    TID3v1 v1;
    ASSERT_TRUE(v1.Read(dir.write("l3.mp3", b)));
    EXPECT_TRUE(v1.LyricsPresent());
    // LYRICSBEGIN is 11 bytes, so the block size is 11 plus the fields. The total adds 6 size
    // digits and 9 for LYRICS200 (15), then the 128-byte ID3v1 block.
    EXPECT_EQ(v1.LyricsSize(), static_cast<std::int32_t>(11 + fields.size()));
    EXPECT_EQ(v1.TotalTagSize(), v1.LyricsSize() + 15 + 128);
    EXPECT_EQ(v1.Lyrics(), "one\r\ntwo\r\nthree");
    EXPECT_EQ(v1.Artist(), "Björk");
    EXPECT_EQ(v1.Title(), "") << "an ETT field replaces the title even when empty";
    EXPECT_EQ(v1.Comment(), "info");
    EXPECT_EQ(v1.Author(), "Author");
    EXPECT_EQ(v1.ImageLink(), "cover.jpg||");
    // No Lyrics3 field here sets the album, so it keeps the ID3v1 text.
    EXPECT_EQ(v1.Album(), "Album");
}

TEST(Lyrics3, DamagedFootersLeaveNoBlock) {
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"size not a number", WithLyrics3(Lyrics3Field("ETT", "x"), "00x012")},
        {"size beyond the file start", WithLyrics3(Lyrics3Field("ETT", "x"), "999999")},
        {"size missing LYRICSBEGIN", WithLyrics3(Lyrics3Field("ETT", "x"), "000005")},
    };
    TempDir dir;
    // Each footer fault leaves only the ID3v1 block: no lyrics, a 128-byte total and the ID3v1
    // title.
    for (const auto& c : cases) {
        TID3v1 v1;
        ASSERT_TRUE(v1.Read(dir.write("bad.mp3", c.file))) << c.name;
        EXPECT_FALSE(v1.LyricsPresent()) << c.name;
        EXPECT_EQ(v1.TotalTagSize(), 128) << c.name;
        EXPECT_EQ(v1.Title(), "Short title") << c.name;
    }
    // A field length that runs past the footer ends the fields without reading beyond them.
    TID3v1 v1;
    // ETT claims 99999 bytes but has one: the block is still found, but the cut field does not
    // replace the title.
    ASSERT_TRUE(v1.Read(dir.write("long.mp3", WithLyrics3("ETT99999x"))));
    EXPECT_TRUE(v1.LyricsPresent());
    EXPECT_EQ(v1.Title(), "Short title");
}

TEST(ID3v2, TextsFromFfmpegAndLame) {
    // The same title in both ffmpeg files checks UTF-16 in 2.3 and UTF-8 in 2.4 against one
    // expected string.
    const char* title = "ÿ Ÿes ǿ Snowman ☃";
    const struct {
        const char* file;
        int version;
        const char* title;
        const char* artist;
        const char* year;
        const char* copyright;
        const char* encoder;
    } cases[] = {
        {"ffmpeg-id3v23-utf16.mp3", 3, title, "Björk", "1999", "© Someone", "Enc ü"},
        {"ffmpeg-id3v24-utf8.mp3", 4, title, "Björk", "1999", "© Someone", "Enc ü"},
        {"lame-cbr-id3.mp3", 3, "CBR Title", "CBR Artist", "2001", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TID3v2 v2;
        ASSERT_TRUE(v2.Read(Fixture(c.file)));
        EXPECT_TRUE(v2.Exists());
        EXPECT_EQ(v2.Version(), c.version);
        EXPECT_EQ(v2.Title(), c.title);
        EXPECT_EQ(v2.Artist(), c.artist);
        EXPECT_EQ(v2.Year(), c.year);
        EXPECT_EQ(v2.Copyright(), c.copyright);
        EXPECT_EQ(v2.Encoder(), c.encoder);
        EXPECT_GT(v2.TagSize(), 10u);
    }
    TID3v2 v2;
    ASSERT_TRUE(v2.Read(Fixture("ffmpeg-id3v24-utf8.mp3")));
    EXPECT_EQ(v2.Album(), "Ålbum");
    EXPECT_EQ(v2.Genre(), "Pop");
    EXPECT_EQ(v2.TrackText(), "3/12");
    // The track text 3/12 gives track number 3.
    EXPECT_EQ(v2.Track(), 3);
    ASSERT_TRUE(v2.Read(Fixture("lame-cbr-id3.mp3")));
    EXPECT_EQ(v2.Comment(), "CBR comment");
}

TEST(ID3v2, Version24FrameSizesAreSynchsafeWithPlainFallback) {
    // 200 letters plus the encoding byte make 201 bytes. 201 is 0xC9, whose high bit cannot appear
    // in a synchsafe byte, so the second case must fall back to the plain size.
    const Bytes longTitle = TextData(0, Str(std::string(200, 't')));
    const Bytes artist = TextData(0, Str("Artist"));
    const Bytes odd = TextData(0, Str(std::string(382, 'p'))); // 383 bytes: plain 00 00 01 7F
    const struct {
        const char* name;
        Bytes frames;
        std::size_t titleLength;
    } cases[] = {
        {"synchsafe", FrameBytes("TIT2", longTitle, true) + FrameBytes("TPE1", artist, true), 200},
        {"plain with a high bit", FrameBytes("TIT2", longTitle, false) + FrameBytes("TPE1", artist, true),
         200},
        {"plain read as synchsafe lands on garbage",
         FrameBytes("TIT2", odd, false) + FrameBytes("TPE1", artist, false), 382},
    };
    // In the third case, 00 00 01 7F read as synchsafe is 1 × 128 + 127 = 255, short of the 383
    // data bytes, so the reader must take the plain 383 to find the artist.
    for (const auto& c : cases) {
        const TID3v2 v2 = ReadV2(ID3v2Tag(4, c.frames, 32));
        EXPECT_EQ(v2.Title().size(), c.titleLength) << c.name;
        EXPECT_EQ(v2.Artist(), "Artist") << c.name;
    }
}

TEST(ID3v2, EveryTextEncoding) {
    // Encoding bytes: 0 is Latin-1, 1 is UTF-16 with a byte-order mark in either order, 2 is
    // UTF-16 big-endian without one, and 3 is UTF-8. Several values split by a zero give the
    // first, and an unknown encoding gives empty text.
    const std::u16string text = u"ÿǿ☃ Ω";
    const std::string utf8 = "ÿǿ☃ Ω";
    const struct {
        const char* name;
        Bytes data;
        const char* expected;
    } cases[] = {
        {"latin1", TextData(0, Str("Bj\xF6rk")), "Björk"},
        {"utf16 le bom", TextData(1, Utf16(text, false, true)), utf8.c_str()},
        {"utf16 be bom", TextData(1, Utf16(text, true, true)), utf8.c_str()},
        {"utf16be", TextData(2, Utf16(text, true, false)), utf8.c_str()},
        {"utf8", TextData(3, Str(utf8)), utf8.c_str()},
        {"first of several values", TextData(3, Str(std::string("one\0two", 7))), "one"},
        {"unknown encoding", TextData(9, Str("x")), ""},
    };
    for (const auto& c : cases) {
        const TID3v2 v2 = ReadV2(ID3v2Tag(4, FrameBytes("TIT2", c.data, true)));
        EXPECT_EQ(v2.Title(), c.expected) << c.name;
    }
}

TEST(ID3v2, DerivedValues) {
    // A Latin-1 text frame with a plain (2.3) size.
    auto text = [](std::string_view id, std::string_view s) {
        return FrameBytes(id, TextData(0, Str(s)), false);
    };
    const struct {
        Bytes frames;
        const char* genre;
        const char* year;
        int track;
    } cases[] = {
        {text("TCON", "Rock") + text("TDRC", "2004-05-06") + text("TRCK", "12"), "Rock", "2004", 12},
        {text("TCON", "(17)(13)Pop") + text("TYER", "1990") + text("TDRC", "2004") + text("TRCK", "x/3"),
         "Pop", "1990", 0},
        // A genre written as its ID3v1 number shows the genre's name.
        {text("TCON", "(17)"), "Rock", "", 0},
        {text("TCON", "17"), "Rock", "", 0},
        {text("TCON", "(17)Rock music"), "Rock music", "", 0},
        {text("TCON", "(RX)"), "Remix", "", 0},
        {text("TCON", "(200)"), "", "", 0},
        {text("TCON", "1999"), "1999", "", 0},
    };
    for (const auto& c : cases) {
        const TID3v2 v2 = ReadV2(ID3v2Tag(3, c.frames));
        // A number alone or in brackets names an ID3v1 genre, and text after the brackets wins.
        // (RX) is Remix, (200) is outside the list and gives nothing, and 1999 stays as written.
        EXPECT_EQ(v2.Genre(), c.genre);
        // TYER wins over TDRC, and a full TDRC date gives its year; track text without a leading
        // number gives 0.
        EXPECT_EQ(v2.Year(), c.year);
        EXPECT_EQ(v2.Track(), c.track);
    }
    // Fall-backs: original artist, content group and original album fill empty entries.
    const TID3v2 v2 =
        ReadV2(ID3v2Tag(3, text("TOPE", "Orig") + text("TIT1", "Group") + text("TOAL", "OAlbum")));
    EXPECT_EQ(v2.Artist(), "Orig");
    EXPECT_EQ(v2.Title(), "Group");
    EXPECT_EQ(v2.Album(), "OAlbum");
}

TEST(ID3v2, CommentsAndLinks) {
    // COMM data: encoding 1, language eng, a UTF-16 description with its own BOM and a two-byte
    // zero end, then the text with a BOM in the other byte order.
    Bytes comm{1};
    Append(comm, "eng");
    Append(comm, Utf16(u"desc", false, true) + Bytes{0, 0});
    Append(comm, Utf16(u"Ünïcode comment", true, true));
    Bytes wxxx{0};
    // WXXX: Latin-1, description home, a zero, then the URL. 4 + 1 + 13 = 18 bytes, given as a
    // length so the embedded zero stays in the string.
    Append(wxxx, Str(std::string("home\0http://x.org/", 18)));
    const TID3v2 v2 = ReadV2(ID3v2Tag(3, FrameBytes("COMM", comm, false) + FrameBytes("WXXX", wxxx, false)));
    EXPECT_EQ(v2.Comment(), "Ünïcode comment");
    // The link is the URL after the description, not the description itself.
    EXPECT_EQ(v2.Link(), "http://x.org/");
}

// iTunes writes its gapless and volume data as described comments around the real one.
TEST(ID3v2, TheCommentWithoutADescriptionWins) {
    // A COMM frame with Latin-1 texts: encoding 0, language, description, a zero, then the text.
    auto comm = [](std::string_view description, std::string_view text) {
        Bytes d{0};
        Append(d, "eng");
        Append(d, description);
        d.push_back(0);
        Append(d, text);
        return FrameBytes("COMM", d, false);
    };
    const struct {
        Bytes frames;
        const char* comment;
    } cases[] = {
        {comm("iTunNORM", " 0000031C") + comm("", "The comment") + comm("iTunSMPB", " 00000000 00000210"),
         "The comment"},
        {comm("iTunSMPB", " 00000000") + comm("Notes", "Described"), "Described"},
        {comm("iTunSMPB", " 00000000"), ""},
    };
    // An undescribed comment wins wherever it stands. Failing that, a described one such as Notes
    // is taken, but iTunSMPB alone gives no comment.
    for (const auto& c : cases)
        EXPECT_EQ(ReadV2(ID3v2Tag(3, c.frames)).Comment(), c.comment);
}

// Unsynchronisation of a 2.3 tag covers frame headers and data alike: the frame sizes count the
// bytes after it is undone. By hand: UTF-16 texts (whose byte-order mark holds 0xFF) and an
// ID3v1 genre, with a zero after every 0xFF and the tag's flag set.
TEST(ID3v2, TagLevelUnsynchronisationIsUndoneBeforeTheFrames) {
    auto utf16 = [](std::u16string_view s) { return FrameBytesData(Utf16(s, false, true)); };
    const Bytes frames = FrameBytes("TIT2", utf16(u"Ÿes ÿ"), false) + FrameBytes("TPE1", utf16(u"Björk"), false) +
                         FrameBytes("TALB", TextData(0, Str("Album")), false) +
                         FrameBytes("TCON", TextData(0, Str("(8)")), false);
    Bytes unsynced;
    // Applies unsynchronisation: a zero goes after each 0xFF that is last, or followed by a zero
    // or by a byte of 0xE0 or more.
    for (std::size_t i = 0; i < frames.size(); ++i) {
        unsynced.push_back(frames[i]);
        if (frames[i] == 0xFF && (i + 1 == frames.size() || frames[i + 1] == 0 || frames[i + 1] >= 0xE0))
            unsynced.push_back(0);
    }
    // The BOMs and the ÿ ensure at least one zero was inserted; otherwise the flag would be set on
    // unchanged data and the test would prove nothing.
    ASSERT_GT(unsynced.size(), frames.size());
    Bytes tag = ID3v2Tag(3, unsynced);
    // Byte 5 is the header's flag byte, after ID3 and the two version bytes; 0x80 marks the whole
    // tag as unsynchronised.
    tag[5] = 0x80;
    const TID3v2 v2 = ReadV2(tag);
    EXPECT_EQ(v2.Title(), "Ÿes ÿ");
    EXPECT_EQ(v2.Artist(), "Björk");
    EXPECT_EQ(v2.Album(), "Album");
    // (8) is an ID3v1 genre number and reads as Jazz, as in the ID3v1 genre test.
    EXPECT_EQ(v2.Genre(), "Jazz");
}

TEST(ID3v2, FrameWalkRules) {
    // A long frame keeps its first 500 bytes and the next frame is still found.
    const Bytes big = FrameBytes("TIT2", TextData(0, Str(std::string(799, 'x'))), false);
    TID3v2 v2 = ReadV2(ID3v2Tag(3, big + FrameBytes("TPE1", TextData(0, Str("After")), false)));
    // 799 letters plus the encoding byte make an 800-byte frame. Keeping 500 bytes leaves the
    // encoding byte and 499 letters.
    EXPECT_EQ(v2.Title().size(), 499u);
    EXPECT_EQ(v2.Artist(), "After");

    // Version 2.2: three-letter identifiers and 24-bit sizes.
    Bytes v22;
    for (auto [id, s] : {std::pair{"TT2", "Old title"}, std::pair{"TP1", "Old artist"}}) {
        Append(v22, std::string_view(id));
        const Bytes d = TextData(0, Str(s));
        // 2.2 sizes are three bytes, big-endian; these texts are short enough for the last byte
        // alone.
        v22.insert(v22.end(), {0, 0, static_cast<std::uint8_t>(d.size())});
        Append(v22, d);
    }
    v2 = ReadV2(ID3v2Tag(2, v22));
    EXPECT_EQ(v2.Title(), "Old title");
    EXPECT_EQ(v2.Artist(), "Old artist");

    // A compressed 2.3 frame is skipped; a 2.4 frame with unsynchronisation is restored.
    Bytes compressed = FrameBytes("TIT2", TextData(0, Str("zlib")), false);
    // Byte 9 is the second flag byte of the 2.3 frame header, and 0x80 there marks compression.
    compressed[9] = 0x80;
    // Latin-1 data: A, 0xFF, a stuffed zero, B. With the 2.4 frame's unsynchronisation flag (0x02
    // in byte 9), the zero is dropped and 0xFF reads as ÿ, C3 BF in UTF-8.
    Bytes unsync = FrameBytes("TPE1", Bytes{0, 'A', 0xFF, 0x00, 'B'}, true);
    unsync[9] = 0x02;
    v2 = ReadV2(ID3v2Tag(3, compressed));
    EXPECT_EQ(v2.Title(), "");
    v2 = ReadV2(ID3v2Tag(4, unsync));
    EXPECT_EQ(v2.Artist(), "A\xC3\xBF"
                           "B");

    // A 2.3 extended header is stepped over.
    Bytes ext{0, 0, 0, 6, 0, 0, 0, 0, 0, 0};
    Bytes tag = ID3v2Tag(3, ext + FrameBytes("TIT2", TextData(0, Str("Ext")), false));
    tag[5] = 0x40;
    v2 = ReadV2(tag);
    EXPECT_EQ(v2.Title(), "Ext");
}

TEST(ID3v2, HostileSizesStayInsideTheFile) {
    const struct {
        const char* name;
        Bytes tag;
    } cases[] = {
        {"frame size beyond the tag",
         ID3v2Tag(3, Bytes{'T', 'I', 'T', '2', 0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0, 'a'})},
        {"tag size beyond the file", Bytes{'I', 'D', '3', 4, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F, 'T'}},
        {"header only", Bytes{'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0}},
        {"unknown version", ID3v2Tag(5, FrameBytes("TIT2", TextData(0, Str("x")), false))},
    };
    // Each tag is damaged: a frame of almost 2 GiB, a tag size past the 64 padding bytes, no
    // frames, or version 5. Reading stays inside the file and at most yields the one stored
    // letter.
    for (const auto& c : cases) {
        const TID3v2 v2 = ReadV2(c.tag);
        EXPECT_TRUE(v2.Title().empty() || v2.Title() == "a") << c.name;
    }
    TempDir dir;
    TID3v2 v2;
    // Three bytes cannot hold the 10-byte header, so Read itself fails here.
    EXPECT_FALSE(v2.Read(dir.write("short.mp3", Bytes{'I', 'D', '3'})));
}
