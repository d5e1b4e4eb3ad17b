/*
 * Checks how an information record becomes display text. Single named fields are expanded bare or
 * with a "label: " in front, and masks are expanded, where bracketed names are replaced by field
 * texts and "|" becomes a carriage return. The one-line summaries of a whole record and of one
 * stream are checked too, along with the number format they share. Four sample records (MP3 audio,
 * video only, video plus audio, no streams) give one column each in the field table. Further cases
 * feed records with out-of-range counts, odd compression codes or non-finite numbers to show that
 * the texts stay well formed. A fixture points the language globals at a temporary file so that
 * translated labels can be checked and then restored.
 */
#include "mediainfo/MediaInfoString.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <unistd.h>

#include "config/Language.h"
#include "config/PluginSettPath.h"
#include "platform/TextCodec.h"

namespace qv {
namespace {

using namespace std::string_literals;

// Packs four characters the way a FOURCC is stored: the first character goes in the lowest byte.
// The fourth byte is widened to uint32 before it is shifted by 24, so a byte of 0x80 or above
// cannot overflow a signed int.
constexpr std::int32_t Key(const char (&s)[5]) {
    return static_cast<std::int32_t>(static_cast<std::uint8_t>(s[0]) | static_cast<std::uint8_t>(s[1]) << 8 |
                                     static_cast<std::uint8_t>(s[2]) << 16 |
                                     static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[3])) << 24);
}

// An MP3 file as the MPEG reader fills it: one Joint Stereo stream, constant bit rate.
TMediaInfoRec Mp3Record() {
    TMediaInfoRec rec;
    rec.FileName = "/music/Artist/song.mp3";
    rec.StreamCount = 1;
    rec.Artist = "Artist";
    rec.Title = "Title";
    // The non-ASCII comment checks that UTF-8 text is passed through unchanged.
    rec.Comment = "Grüße";
    rec.Genre = "Rock";
    TStreamInfo& a = rec.Streams[0];
    a.Kind = skAudio;
    a.Duration = 205.0;
    // Compression 0x0055 is expected to be named "MPEG1 Layer-3" throughout these tests.
    a.Compression = 0x0055;
    a.SampleRate = 44100;
    a.BitRate = 128;
    // VBitRate 0 is the flag that yields "(CBR)" in the bitrate text of an MP3 file.
    a.VBitRate = 0;
    a.Channels = 2;
    // For this MPEG stream, BitCount 1 is read as the channel mode and gives "Joint Stereo", while
    // the "bit count" field still prints it as "1 bit".
    a.BitCount = 1;
    return rec;
}

TMediaInfoRec VideoRecord() {
    TMediaInfoRec rec;
    rec.FileName = "/video/clip.avi";
    rec.StreamCount = 1;
    rec.Software = "Lavf";
    TStreamInfo& v = rec.Streams[0];
    v.Kind = skVideo;
    v.Duration = 65.0;
    v.Compression = Key("XVID");
    // This frame rate is not whole, so it is expected as "29.970", with three decimals.
    v.FrameRate = 29.97002997;
    v.VBitRate = 1500;
    v.Width = 640;
    v.Height = 480;
    v.KeyFrames = 12;
    return rec;
}

// Video first, then audio, over an hour long; the audio's BitCount is not a channel mode.
TMediaInfoRec TwoStreamRecord() {
    TMediaInfoRec rec;
    rec.FileName = "/video/film.AVI";
    rec.StreamCount = 2;
    rec.Title = "Film";
    rec.Copyright = "(c) Studio";
    rec.Product = "Prod";
    rec.Source = "Src";
    rec.Subject = "Subj";
    rec.Language = "English";
    TStreamInfo& v = rec.Streams[0];
    v.Kind = skVideo;
    // 3725.4 seconds is over an hour, so the duration takes the long form 1:02:05.
    v.Duration = 3725.4;
    v.Compression = Key("DIVX");
    v.FrameRate = 25;
    // A fractional video bit rate is expected as "1000.500".
    v.VBitRate = 1000.5;
    v.Width = 720;
    v.Height = 576;
    v.KeyFrames = 300;
    TStreamInfo& a = rec.Streams[1];
    a.Kind = skAudio;
    a.Compression = 0x2001;
    a.SampleRate = 48000;
    a.BitRate = 384;
    a.Channels = 6;
    // BitCount 16 lies outside the channel-mode values 0 to 4, so "channel mode" is empty here
    // while "bit count" gives "16 bit".
    a.BitCount = 16;
    return rec;
}

// With no streams, only the file name and the stream count "0" produce text.
TMediaInfoRec EmptyRecord() {
    TMediaInfoRec rec;
    rec.FileName = "/x/nothing.xyz";
    return rec;
}

struct FieldRow {
    const char* field;
    // Column i belongs to records[i] at the construction of the records array below.
    std::array<const char*, 4> values;   // audio-only, video-only, two streams, empty
    std::array<const char*, 4> labelled; // the same records, labelled mode
};

// Empty values stay empty in labelled mode, with no lone label. For a non-MP3 file the bitrate
// keeps its rate tag but has no label, and "all compressors" prefixes each stream's kind with a
// colon and no space.
TEST(ExpandInfoField, EveryFieldOnEveryShapeOfRecordInBothModes) {
    const FieldRow rows[] = {
        {"filename",
         {"song.mp3", "clip.avi", "film.AVI", "nothing.xyz"},
         {"song.mp3", "clip.avi", "film.AVI", "nothing.xyz"}},
        {"duration",
         {"03:25", "01:05", "1:02:05", ""},
         {"duration: 03:25", "duration: 01:05", "duration: 1:02:05", ""}},
        {"streams", {"1", "1", "2", "0"}, {"streams: 1", "streams: 1", "streams: 2", "streams: 0"}},
        {"channels", {"2", "", "6", ""}, {"channels: 2", "", "channels: 6", ""}},
        {"all compressors",
         {"MPEG1 Layer-3", "XviD MPEG-4 codec", "OpenDivX (DivX 4.0 and later) Dolby AC3 Encoded", ""},
         {"audio:MPEG1 Layer-3", "video:XviD MPEG-4 codec",
          "video:OpenDivX (DivX 4.0 and later) audio:Dolby AC3 Encoded", ""}},
        {"samplerate",
         {"44100 kHz", "", "48000 kHz", ""},
         {"samplerate: 44100 kHz", "", "samplerate: 48000 kHz", ""}},
        {"bitrate", {"128 kBps (CBR)", "", " (CBR)", ""}, {"bitrate: 128 kBps (CBR)", "", " (CBR)", ""}},
        {"channel mode", {"Joint Stereo", "", "", ""}, {"channel mode: Joint Stereo", "", "", ""}},
        {"bit count", {"1 bit", "", "16 bit", ""}, {"bit count: 1 bit", "", "bit count: 16 bit", ""}},
        {"video compressor",
         {"", "XviD MPEG-4 codec", "OpenDivX (DivX 4.0 and later)", ""},
         {"", "video compressor: XviD MPEG-4 codec", "video compressor: OpenDivX (DivX 4.0 and later)", ""}},
        {"FOURCC", {"", "XVID", "DIVX", ""}, {"", "FOURCC: XVID", "FOURCC: DIVX", ""}},
        {"resolution",
         {"", "640x480", "720x576", ""},
         {"", "resolution: 640x480", "resolution: 720x576", ""}},
        {"FPS", {"", "29.970", "25", ""}, {"", "FPS: 29.970", "FPS: 25", ""}},
        {"videobitrate",
         {"", "1500", "1000.500", ""},
         {"", "videobitrate: 1500", "videobitrate: 1000.500", ""}},
        {"key frames", {"", "12", "300", ""}, {"", "key frames: 12", "key frames: 300", ""}},
        {"artist", {"Artist", "", "", ""}, {"artist: Artist", "", "", ""}},
        {"comment", {"Grüße", "", "", ""}, {"comment: Grüße", "", "", ""}},
        {"copyright", {"", "", "(c) Studio", ""}, {"", "", "copyright: (c) Studio", ""}},
        {"title", {"Title", "", "Film", ""}, {"title: Title", "", "title: Film", ""}},
        {"product", {"", "", "Prod", ""}, {"", "", "product: Prod", ""}},
        {"source", {"", "", "Src", ""}, {"", "", "source: Src", ""}},
        {"subject", {"", "", "Subj", ""}, {"", "", "subject: Subj", ""}},
        {"genre", {"Rock", "", "", ""}, {"genre: Rock", "", "", ""}},
        {"language", {"", "", "English", ""}, {"", "", "language: English", ""}},
        {"software", {"", "Lavf", "", ""}, {"", "software: Lavf", "", ""}},
    };
    const TMediaInfoRec records[] = {Mp3Record(), VideoRecord(), TwoStreamRecord(), EmptyRecord()};
    for (const FieldRow& row : rows) {
        for (std::size_t r = 0; r < 4; ++r) {
            // The third argument true asks for bare values; false asks for the labelled form.
            EXPECT_EQ(ExpandInfoField(row.field, records[r], true), row.values[r])
                << row.field << " record " << r;
            EXPECT_EQ(ExpandInfoField(row.field, records[r], false), row.labelled[r])
                << row.field << " record " << r;
        }
    }
}

// Names match whole and regardless of letter case. A leading space, a plural or an unlisted name
// gives nothing, even in labelled mode.
TEST(ExpandInfoField, FieldNamesIgnoreLetterCaseAndUnknownNamesGiveNothing) {
    const TMediaInfoRec rec = Mp3Record();
    for (const char* name : {"Duration", "DURATION", "dUrAtIoN"})
        EXPECT_EQ(ExpandInfoField(name, rec, true), "03:25");
    EXPECT_EQ(ExpandInfoField("fourcc", VideoRecord(), true), "XVID");
    for (const char* name : {"", "display name", "durations", " duration", "Length"})
        EXPECT_EQ(ExpandInfoField(name, rec, false), "") << name;
}

// Values 0 to 3 name a mode, and 4 gives "Unknown mode" with no label in either mode. Anything
// outside 0 to 4, negative included, gives nothing.
TEST(ExpandInfoField, ChannelModeNamesTheFourModesAndUnknownWithoutLabel) {
    const struct {
        std::int32_t bitCount;
        const char* values;
        const char* labelled;
    } rows[] = {
        {0, "Stereo", "channel mode: Stereo"},
        {1, "Joint Stereo", "channel mode: Joint Stereo"},
        {2, "Dual Channel", "channel mode: Dual Channel"},
        {3, "Mono", "channel mode: Mono"},
        {4, "Unknown mode", "Unknown mode"},
        {5, "", ""},
        {-1, "", ""},
    };
    TMediaInfoRec rec = Mp3Record();
    for (const auto& row : rows) {
        rec.Streams[0].BitCount = row.bitCount;
        EXPECT_EQ(ExpandInfoField("channel mode", rec, true), row.values) << row.bitCount;
        EXPECT_EQ(ExpandInfoField("channel mode", rec, false), row.labelled) << row.bitCount;
    }
}

// "kBps" appears only when the name's last extension is "mp3" in any case. The flag is VBitRate
// rounded half to even: 0 gives CBR, 1 gives VBR, and any other result or NaN gives no tag. For
// example, -0.5 rounds to 0 and so gives CBR.
TEST(ExpandInfoField, BitRateShowsKbpsForMp3OnlyAndRoundsTheVbrFlagHalfToEven) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* fileName;
        double vbr;
        const char* values;
    } rows[] = {
        {"/m/a.mp3", 0.0, "128 kBps (CBR)"},  {"/m/a.MP3", 1.0, "128 kBps (VBR)"},
        {"/m/a.mp3", 0.5, "128 kBps (CBR)"}, // 0.5 rounds to the even 0
        {"/m/a.mp3", 0.7, "128 kBps (VBR)"},  {"/m/a.mp3", 1.4, "128 kBps (VBR)"},
        {"/m/a.mp3", 1.5, "128 kBps"}, // rounds to 2: neither
        {"/m/a.mp3", -0.5, "128 kBps (CBR)"}, {"/m/a.mp3", nan, "128 kBps"},
        {"/m/a.wav", 0.0, " (CBR)"},          {"/m/a.wma", 1.0, " (VBR)"},
        {"/m/a.mp3.wav", 0.0, " (CBR)"},      {"/m/mp3", 0.0, " (CBR)"},
    };
    TMediaInfoRec rec = Mp3Record();
    for (const auto& row : rows) {
        rec.FileName = row.fileName;
        rec.Streams[0].VBitRate = row.vbr;
        EXPECT_EQ(ExpandInfoField("bitrate", rec, true), row.values) << row.fileName << " " << row.vbr;
    }
    rec.FileName = "/m/a.wav";
    rec.Streams[0].VBitRate = 0;
    EXPECT_EQ(ExpandInfoField("bitrate", rec, false), " (CBR)"); // the label belongs to the kBps part only
}

// Seconds are rounded to whole milliseconds before the seconds are cut off. 1.9996 becomes 2.000,
// which gives "00:02", while 1.9994 becomes 1.999, which gives "00:01".
TEST(ExpandInfoField, DurationIsRoundedToMillisecondsNotCut) {
    const struct {
        double seconds;
        const char* text;
    } rows[] = {
        {1.9996, "00:02"},
        {1.9994, "00:01"},
        {3599.9996, "1:00:00"}, // rounds to a whole hour, so the long form
        {3599.9994, "59:59"},
    };
    TMediaInfoRec rec = Mp3Record();
    for (const auto& row : rows) {
        rec.Streams[0].Duration = row.seconds;
        EXPECT_EQ(ExpandInfoField("duration", rec, true), row.text) << row.seconds;
    }
}

// With the MP3 record, the video fields on the last line are all empty and only their separating
// spaces remain; with the video record the same happens to the audio line.
TEST(ExpandInfoMask, DefaultMaskInBothModes) {
    const TMediaInfoRec rec = Mp3Record();
    EXPECT_EQ(ExpandInfoMask(kDefaultInfoMask, rec, true),
              "song.mp3 --> 03:25\rMPEG1 Layer-3\r44100 kHz 128 kBps (CBR) Joint Stereo\r  ");
    EXPECT_EQ(
        ExpandInfoMask(kDefaultInfoMask, rec, false),
        "song.mp3 --> duration: 03:25\raudio:MPEG1 Layer-3\rsamplerate: 44100 kHz bitrate: 128 kBps (CBR) "
        "channel mode: Joint Stereo\r  ");
    EXPECT_EQ(ExpandInfoMask(kDefaultInfoMask, VideoRecord(), true),
              "clip.avi --> 01:05\rXviD MPEG-4 codec\r  \r640x480 29.970 1500");
}

// Each row gives a mask and its expansion against the MP3 record. "[[title]" gives nothing because
// the name read is "[title", and "[title] [artist]" shows that a space already in the mask is not
// doubled.
TEST(ExpandInfoMask, MaskSyntaxIncludingMalformedMasks) {
    const struct {
        const char* mask;
        std::string expected;
    } rows[] = {
        {"", ""},
        {"x", ""},
        {"|", ""}, // one character is never expanded
        {"[", ""},
        {"ab", "ab"},
        {"||", "\r\r"},
        {"a]b", "a]b"},
        {"[resolution]", ""},
        {"ab[xyz]", "ab "},  // unknown field: only the separating space
        {"ab[", "ab "},      // "[" at the end: an empty name
        {"[title", "Title"}, // unclosed: the name runs to the end
        {"ab[title", "ab Title"},
        {"xx[]title]", "xx "}, // the character after "[" belongs to the name, even "]"
        {"[[title]", ""},
        {"[title][artist]", "Title Artist"},
        {"[title] [artist]", "Title Artist"},
        {"a[title]", "aTitle"}, // fewer than two characters before the field: no space
        {"[title]|[artist]", "Title\rArtist"},
        {"[resolution][title]", "Title"},
        {"ab[resolution][title]", "ab Title"}, // the space comes even before an empty field
        {"[filename] --> [duration]", "song.mp3 --> 03:25"},
        {"[channel mode]|", "Joint Stereo\r"},
        {"[Duration] [GENRE]", "03:25 Rock"},
    };
    const TMediaInfoRec rec = Mp3Record();
    for (const auto& row : rows)
        EXPECT_EQ(ExpandInfoMask(row.mask, rec, true), row.expected) << row.mask;

    TMediaInfoRec wav = Mp3Record();
    wav.FileName = "/m/tone.wav";
    // Even for a non-MP3 file the bitrate field in a mask still yields its rate tag.
    EXPECT_EQ(ExpandInfoMask("[bitrate]", wav, true), " (CBR)");
}

// Returns the index of the first stream of the given kind among the first StreamCount slots, or -1
// if none of them matches.
TEST(FindFirstStream, LooksOnlyAtFilledSlots) {
    const TMediaInfoRec two = TwoStreamRecord();
    EXPECT_EQ(FindFirstStream(two, skVideo), 0);
    EXPECT_EQ(FindFirstStream(two, skAudio), 1);
    EXPECT_EQ(FindFirstStream(two, skMidi), -1);

    TMediaInfoRec one = TwoStreamRecord();
    one.StreamCount = 1; // slot 1 still holds an old audio stream
    EXPECT_EQ(FindFirstStream(one, skAudio), -1);
    // The sample rate is looked up through the first audio stream, so with none counted the field
    // is empty.
    EXPECT_EQ(ExpandInfoField("samplerate", one, true), "");
}

// The line starts with "Artist - Title", the title alone, "Artist - ", or the file name when both
// tags are empty, padded with spaces. Then come "Length", the duration, the stream count with
// "Stream" or "Streams", and each stream's own summary. A record with no streams or a null pointer
// gives an empty line.
TEST(InfoSummaryText, SummaryLines) {
    TMediaInfoRec titleOnly = Mp3Record();
    titleOnly.Artist.clear();
    TMediaInfoRec artistOnly = Mp3Record();
    artistOnly.Title.clear();
    const struct {
        TMediaInfoRec rec;
        std::string line;
    } rows[] = {
        {Mp3Record(),
         "Artist - Title       Length 03:25     1 Stream Audio: MPEG1 Layer-3  44100 kHz  128 kBps;  "},
        {titleOnly, "Title       Length 03:25     1 Stream Audio: MPEG1 Layer-3  44100 kHz  128 kBps;  "},
        {artistOnly,
         "Artist -        Length 03:25     1 Stream Audio: MPEG1 Layer-3  44100 kHz  128 kBps;  "},
        {VideoRecord(), "clip.avi          Length 01:05     1 Stream Video: XviD MPEG-4 codec  640x480;  "},
        {TwoStreamRecord(),
         "Film       Length 1:02:05     2 Streams Video: OpenDivX (DivX 4.0 and later)  720x576;  "
         "Audio: Dolby AC3 Encoded  48000 kHz  384 kBps;  "},
        {EmptyRecord(), ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(InfoSummaryText(row.rec), row.line) << row.rec.FileName;
    EXPECT_EQ(InfoSummaryText(nullptr), "");
}

// An audio stream with compression 0 gives "Unknown Wave", and an unlisted code gives "Unknown"
// with the code in decimal (0x87 is 135). Video with code 0 gives an empty name in the
// parentheses. The other kinds give fixed words without numbers.
TEST(StreamSummaryText, EachKindAndCompressionZero) {
    const struct {
        std::uint8_t kind;
        std::int32_t compression;
        std::string text;
    } rows[] = {
        {skAudio, 0, "Audio: Unknown Wave  22050 kHz  64 kBps;  "},
        {skAudio, 0x0087, "Audio: Unknown (135)  22050 kHz  64 kBps;  "},
        {skVideo, 0, "Video: Unknown ()  320x240;  "}, // zero bytes do not reach the text
        {skVideo, Key("DX50"), "Video: DivX 5.0 codec  320x240;  "},
        {skMidi, 0, "MIDI;  "},
        {skPicture, 0, "Location;  "},
        {skUnknown, 0, "Uncnown;  "},
        {200, 0, "Captin ID 4210;  "},
    };
    for (const auto& row : rows) {
        TStreamInfo s;
        s.Kind = row.kind;
        s.Compression = row.compression;
        s.SampleRate = 22050;
        s.BitRate = 64;
        s.Width = 320;
        s.Height = 240;
        EXPECT_EQ(StreamSummaryText(s), row.text);
    }
}

// Whole values print with no decimals. Other values print in fixed notation with three decimals,
// rounded half to even: 0.0625 is exact in binary and becomes 0.062, while 0.1875 becomes 0.188.
// Minus zero prints as "0".
TEST(NumberText, FixedNotationThreeDecimalsOnlyForFractions) {
    const struct {
        double value;
        const char* text; // with "." standing for the locale's decimal separator
    } rows[] = {
        {25.0, "25"},
        {29.97002997, "29.970"},
        {1500.0, "1500"},
        {1000.5, "1000.500"},
        {0.0625, "0.062"}, // an exact half: to even
        {0.1875, "0.188"},
        {-2.5, "-2.500"},
        {0.0, "0"},
        {-0.0, "0"},
        {123456789012345.0, "123456789012345"},
        {1234567890123.25, "1234567890123.250"},
    };
    // The expected separator is taken from the current C locale, so the rows hold under any
    // locale.
    const std::string point = std::localeconv()->decimal_point;
    for (const auto& row : rows) {
        std::string expected = row.text;
        if (auto dot = expected.find('.'); dot != std::string::npos) expected.replace(dot, 1, point);
        EXPECT_EQ(NumberText(row.value), expected) << row.text;
    }
    EXPECT_EQ(NumberText(std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(NumberText(std::numeric_limits<double>::infinity()), "INF");
    // For 1e300 only a non-empty text is required.
    EXPECT_FALSE(NumberText(1e300).empty());
}

// A record can come from outside (the byte form); whatever it holds, the texts stay well formed.
TEST(InformationText, HostileRecordsGiveWellFormedTexts) {
    TMediaInfoRec many = Mp3Record();
    many.StreamCount = 99;
    // Every slot is filled with the audio stream, so each part that is printed produces one ";  ".
    for (TStreamInfo& s : many.Streams)
        s = many.Streams[0];
    const std::string line = InfoSummaryText(many);
    EXPECT_NE(line.find("99 Streams "), std::string::npos) << line;
    std::size_t parts = 0;
    for (std::size_t at = line.find(";  "); at != std::string::npos; at = line.find(";  ", at + 1))
        ++parts;
    // The line reports the count of 99, but only kMaxStreams stream parts are written: summarising
    // stops at the end of the slot array.
    EXPECT_EQ(parts, kMaxStreams);

    TMediaInfoRec negative = Mp3Record();
    // A negative count is treated as no streams at all.
    negative.StreamCount = -3;
    EXPECT_EQ(InfoSummaryText(negative), "");
    EXPECT_EQ(FindFirstStream(negative, skAudio), -1);
    EXPECT_EQ(ExpandInfoMask("[duration][channels]", negative, true), "");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Non-finite or huge durations still produce some text in both the field and the summary, and
    // NaN shows as "00:00".
    for (double d : {nan, inf, -inf, 1e300, -1e300}) {
        TMediaInfoRec rec = Mp3Record();
        rec.Streams[0].Duration = d;
        EXPECT_FALSE(ExpandInfoField("duration", rec, true).empty()) << d;
        EXPECT_FALSE(InfoSummaryText(rec).empty()) << d;
    }
    TMediaInfoRec nanDuration = Mp3Record();
    nanDuration.Streams[0].Duration = nan;
    EXPECT_EQ(ExpandInfoField("duration", nanDuration, true), "00:00");

    TMediaInfoRec odd = VideoRecord();
    odd.Streams[0].Compression = static_cast<std::int32_t>(0xFF000041u); // "A", two zero bytes, 0xFF
    const std::string texts[] = {
        ExpandInfoMask(kDefaultInfoMask, odd, false),
        ExpandInfoMask("[FOURCC] [video compressor] [all compressors]", odd, true),
        InfoSummaryText(odd),
    };
    for (const std::string& t : texts) {
        EXPECT_EQ(t.find('\0'), std::string::npos) << t;
        EXPECT_TRUE(IsValidUtf8(t)) << t;
    }
    // The zero bytes are dropped and the byte 0xFF appears in its two-byte UTF-8 form, which keeps
    // the text valid UTF-8 with no NUL.
    EXPECT_EQ(ExpandInfoField("FOURCC", odd, true), "A\xC3\xBF");

    TMediaInfoRec raw = VideoRecord();
    // For video, compression 0 leaves the tag, the compressor name and the all-compressors entry
    // empty, label included.
    raw.Streams[0].Compression = 0; // uncompressed frames
    EXPECT_EQ(ExpandInfoField("FOURCC", raw, true), "");
    EXPECT_EQ(ExpandInfoField("video compressor", raw, true), "");
    EXPECT_EQ(ExpandInfoField("all compressors", raw, false), "");
}

// Labels and the words of the summary line come from the interface language.
class TranslatedLabels : public ::testing::Test {
protected:
    // Saves the language globals, then writes a "[Deutsch]" section with five numbered texts into
    // a file in a per-process temporary directory and selects it. TearDown restores the saved
    // values and deletes the directory, so later tests see the usual labels again.
    void SetUp() override {
        savedFile_ = LanguageFile;
        savedName_ = LanguageName;
        dir_ = std::filesystem::temp_directory_path() / ("qv-infotext-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        LanguageFile = (dir_ / "Quorvista.lng").string();
        std::ofstream(LanguageFile)
            << "[Deutsch]\n4101=Dauer\n4106=Bitrate\n4011=AUDIO X\n4002=Länge\n4000=Strom\n";
        LanguageName = "Deutsch";
    }
    void TearDown() override {
        LanguageFile = savedFile_;
        LanguageName = savedName_;
        std::filesystem::remove_all(dir_);
    }

private:
    std::string savedFile_, savedName_;
    std::filesystem::path dir_;
};

// Key 4101 replaces the duration label and 4106 the bitrate label. 4011 is lowercased as the
// compressor prefix but kept as written in the summary, and 4002 and 4000 supply the summary's
// length and stream words. Samplerate has no entry and keeps its usual label.
TEST_F(TranslatedLabels, LanguageFileReplacesLabelsButNotFieldNames) {
    const TMediaInfoRec rec = Mp3Record();
    EXPECT_EQ(ExpandInfoMask("[duration] [bitrate]", rec, false), "Dauer: 03:25 Bitrate: 128 kBps (CBR)");
    EXPECT_EQ(ExpandInfoMask("[all compressors]", rec, false), "audio x:MPEG1 Layer-3");
    EXPECT_EQ(ExpandInfoMask("[samplerate]", rec, false), "samplerate: 44100 kHz"); // not translated
    EXPECT_EQ(ExpandInfoMask("[duration]", rec, true), "03:25");
    EXPECT_EQ(ExpandInfoField("Dauer", rec, false), ""); // a mask keeps working whatever the language
    EXPECT_EQ(InfoSummaryText(rec),
              "Artist - Title       Länge 03:25     1 Strom AUDIO X: MPEG1 Layer-3  44100 kHz  128 kBps;  ");

    // The next expansion already uses the usual label, so a label chosen for an earlier call is
    // not reused.
    LanguageName = "default";
    EXPECT_EQ(ExpandInfoMask("[duration]", rec, false), "duration: 03:25");
}

} // namespace
} // namespace qv
