// The collector: the one-entry cache, the dispatch by extension, the WAV reader on files that
// ffmpeg writes, the detector fall-back with a scripted detector, the MIDI rule and the request.
#include <filesystem>
#include <gtest/gtest.h>

#include "TestMedia.h"
#include "mediainfo/VX_DS_MediaInfo.h"
#include "mediainfo/VX_MediaInfo.h"

using namespace qv;
using namespace qv::test;

namespace {

// What the scripted detector answers: whether Open succeeds, each stream's description and length
// in seconds, how many detectors the factory made, and whether selecting the second stream fails.
struct Script {
    bool openOk = true;
    std::vector<std::pair<TMediaDescription, double>> streams;
    int created = 0;
    bool failSelectAt = false;
};

class ScriptedDetector : public IMediaDetector {
public:
    // Holds the fixture's Script by reference, so a test can change the script after Install and
    // every new detector sees the change.
    explicit ScriptedDetector(Script& s) : s_(s) {}
    bool Open(const std::string&) override { return s_.openOk; }
    bool StreamCount(int& count) override {
        count = static_cast<int>(s_.streams.size());
        return true;
    }
    // Remembers the index even when it reports failure; with failSelectAt set, only index 1 fails.
    bool SelectStream(int i) override {
        current_ = i;
        return !(s_.failSelectAt && i == 1);
    }
    // Uses at(), so a call before any valid SelectStream (current_ is -1) throws instead of
    // reading past the scripted streams.
    bool StreamMediaType(TMediaDescription& mt) override {
        mt = s_.streams.at(static_cast<std::size_t>(current_)).first;
        return true;
    }
    // A negative scripted length makes this call report failure.
    bool StreamLength(double& seconds) override {
        seconds = s_.streams.at(static_cast<std::size_t>(current_)).second;
        return seconds >= 0;
    }

private:
    Script& s_;
    int current_ = -1;
};

class Collector : public ::testing::Test {
protected:
    // From here on, every detector the collector asks for is a ScriptedDetector over this
    // fixture's script, and each creation is counted in script.created.
    void Install() {
        SetMediaDetectorFactory([this] {
            ++script.created;
            return std::make_unique<ScriptedDetector>(script);
        });
    }
    // The factory's lambda holds this fixture, so the factory is removed before the fixture goes
    // away and later tests cannot reach a destroyed script.
    void TearDown() override { SetMediaDetectorFactory(nullptr); }
    Script script;
    TempDir dir;
};

TMediaDescription Video(TFormatType format) {
    TMediaDescription mt;
    mt.MajorType = TMajorType::Video;
    mt.FormatType = format;
    mt.HasFormatBlock = true;
    mt.AvgTimePerFrame = 400000; // 25 frames per second
    mt.Width = 320;
    // A negative height is kept as given: the detector test expects -240 back in the stream slot.
    mt.Height = -240;
    mt.BitCount = 24;
    mt.Compression = MakeFourCC("XVID");
    return mt;
}

TMediaDescription Audio() {
    TMediaDescription mt;
    mt.MajorType = TMajorType::Audio;
    mt.FormatType = TFormatType::WaveFormatEx;
    mt.HasFormatBlock = true;
    // With AvgBytesPerSec at 16000, the collector's bit rate is 16000 × 8 / 1000 = 128, as the
    // detector test expects.
    mt.FormatTag = 0x55;
    mt.Channels = 2;
    mt.SamplesPerSec = 44100;
    mt.AvgBytesPerSec = 16000;
    return mt;
}

} // namespace

// The record already names this file, which does not even exist, so the collector answers true
// from the record without reading, and the title stays.
TEST_F(Collector, RecordNamingTheFileIsTheAnswer) {
    TMediaInfoRec rec;
    rec.FileName = dir.path() + "/gone.mp3";
    rec.Title = "kept";
    EXPECT_TRUE(CollectMediaInfo(rec, rec.FileName, false));
    EXPECT_EQ(rec.Title, "kept");
}

TEST_F(Collector, WaveFilesWalkTheirChunks) {
    const struct {
        const char* file;
        int tag, channels, rate, bits, bitRate;
        double duration;
    } cases[] = {
        {"wav-canonical.wav", 1, 2, 44100, 16, 1411, 3.0},
        {"wav-list-chunk.wav", 1, 2, 44100, 16, 1411, 3.0},
        // WAVE_FORMAT_EXTENSIBLE shows its sub-format: PCM.
        {"wav-extensible.wav", 1, 6, 48000, 24, 6912, 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TMediaInfoRec rec;
        rec.Title = "stale";
        ASSERT_TRUE(CollectMediaInfo(rec, Fixture(c.file), false));
        const TStreamInfo& s = rec.Streams[0];
        EXPECT_EQ(rec.StreamCount, 1);
        EXPECT_NE(rec.Title, "stale") << "the record is cleared first";
        // The record keeps the size as a 32-bit signed value, so the comparison narrows the file
        // system's size the same way.
        EXPECT_EQ(rec.FileSize, static_cast<std::int32_t>(std::filesystem::file_size(Fixture(c.file))));
        EXPECT_EQ(s.Kind, skAudio);
        EXPECT_EQ(s.Compression, c.tag);
        EXPECT_EQ(s.Channels, c.channels);
        EXPECT_EQ(s.SampleRate, c.rate);
        EXPECT_EQ(s.BitCount, c.bits);
        // Bit rates are in kilobits, truncated: 44100 × 2 × 16 / 1000 = 1411.2 gives 1411, and
        // 48000 × 6 × 24 / 1000 gives 6912.
        EXPECT_EQ(s.BitRate, c.bitRate);
        EXPECT_NEAR(s.Duration, c.duration, 1e-6);
    }
}

// ffmpeg -metadata title=... writes a LIST INFO chunk in front of the data; other writers put it
// behind the data (by hand here).
TEST_F(Collector, WaveInfoItemsFillTheTagSlots) {
    TMediaInfoRec rec;
    ASSERT_TRUE(CollectMediaInfo(rec, Fixture("wav-tagged.wav"), false));
    EXPECT_EQ(rec.Title, "Wav Title");
    EXPECT_EQ(rec.Artist, "Wav Artist");
    EXPECT_EQ(rec.Comment, "Wav comment");
    // rfind from position 0 only tests for a prefix: the writer's name must start with Lavf,
    // whatever follows.
    EXPECT_EQ(rec.Software.rfind("Lavf", 0), 0u) << rec.Software;
    EXPECT_NEAR(rec.Streams[0].Duration, 3.0, 1e-6);

    // By hand: the RIFF size is left zero and the INFO list comes after the 16000 data bytes, so
    // the reader must step past the data to find it.
    Bytes b = Str("RIFF");
    b.insert(b.end(), {0, 0, 0, 0});
    Append(b, "WAVEfmt ");
    b.insert(b.end(), {16, 0, 0, 0, 1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0, 2, 0, 16, 0});
    Append(b, "data");
    b.insert(b.end(), {0x80, 0x3E, 0, 0});
    b.resize(b.size() + 16000, 0);
    Append(b, "LIST");
    // The list size counts INFO (4), the INAM header (8) and its text (6), the IGNR header (8) and
    // its five bytes (the Latin-1 text and its zero), and one pad byte: 32 in all.
    b.insert(b.end(), {4 + 8 + 6 + 8 + 5 + 1, 0, 0, 0});
    Append(b, "INFOINAM");
    b.insert(b.end(), {6, 0, 0, 0});
    Append(b, "Behind");
    Append(b, "IGNR");
    b.insert(b.end(), {5, 0, 0, 0});
    // \xE9 is a Latin-1 byte; the record expects it converted to the UTF-8 é.
    Append(b, "Caf\xE9");
    b.push_back(0);
    // The pad byte after the odd-sized IGNR chunk, which the list size counts.
    b.push_back(0);
    rec = TMediaInfoRec();
    ASSERT_TRUE(CollectMediaInfo(rec, dir.write("behind.wav", b), false));
    EXPECT_EQ(rec.Title, "Behind");
    EXPECT_EQ(rec.Genre, "Café");
    EXPECT_DOUBLE_EQ(rec.Streams[0].Duration, 1.0);
}

TEST_F(Collector, WaveEdgeCases) {
    // A data chunk whose size was left open by a streaming writer runs to the end of the file.
    Bytes b = Str("RIFF");
    // The all-ones RIFF and data sizes exceed the file. The reader takes the data as running to
    // the end, which gives the same one second as a real size would.
    b.insert(b.end(), {0xFF, 0xFF, 0xFF, 0xFF});
    Append(b, "WAVEfmt ");
    b.insert(b.end(), {16, 0, 0, 0, 1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0, 2, 0, 16, 0});
    Append(b, "data");
    b.insert(b.end(), {0xFF, 0xFF, 0xFF, 0xFF});
    b.resize(b.size() + 16000, 0);
    TMediaInfoRec rec;
    ASSERT_TRUE(CollectMediaInfo(rec, dir.write("open.wav", b), false));
    EXPECT_NEAR(rec.Streams[0].Duration, 1.0, 1e-9);

    // The oldest format chunk has 14 bytes: no bits per sample, and the next chunk's name is not
    // taken for them.
    Bytes old = Str("RIFF");
    old.insert(old.end(), {0, 0, 0, 0});
    Append(old, "WAVEfmt ");
    old.insert(old.end(), {14, 0, 0, 0, 1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0, 1, 0});
    Append(old, "data");
    old.insert(old.end(), {0x40, 0x1F, 0, 0});
    old.resize(old.size() + 8000, 0);
    TMediaInfoRec oldRec;
    ASSERT_TRUE(CollectMediaInfo(oldRec, dir.write("old.wav", old), false));
    EXPECT_EQ(oldRec.Streams[0].BitCount, 0);
    EXPECT_EQ(oldRec.Streams[0].SampleRate, 8000);
    EXPECT_NEAR(oldRec.Streams[0].Duration, 1.0, 1e-9);

    // Not "WAVE", or shorter than a header: the fall-back is asked.
    Install();
    script.openOk = false;
    // Each bad file goes to the detector, which cannot open it, so the answer is false and one
    // detector is made per file.
    for (const Bytes& bad : {Str("RIFF\x10\0\0\0AVI LIST"), Str("RIFF\x10\0\0\0WAVE")}) {
        TMediaInfoRec r;
        EXPECT_FALSE(CollectMediaInfo(r, dir.write("bad.wav", bad), false));
    }
    EXPECT_EQ(script.created, 2);

    // A WAV file that cannot be opened ends the request with an error.
    TMediaInfoRec r;
    // Unlike the bad headers above, a WAV file that cannot be opened throws instead of falling
    // back.
    EXPECT_THROW(CollectMediaInfo(r, dir.path() + "/missing.wav", false), MediaFileError);
}

TEST_F(Collector, DispatchByExtension) {
    Install();
    script.streams = {{Audio(), 2.5}};
    // Copies under an upper-case name and an .mp2 name test dispatch by extension alone; both hold
    // real MPEG audio.
    const std::string mp3 = dir.path() + "/copy.MP3";
    std::filesystem::copy_file(Fixture("lame-cbr-id3.mp3"), mp3);
    const std::string mp2 = dir.path() + "/copy.mp2";
    std::filesystem::copy_file(Fixture("ffmpeg-layer2.mp3"), mp2);
    // 5000 spaces under an .mp3 name: the MPEG reader rejects them, and the scripted audio stream
    // answers instead.
    const std::string fakeMp3 = dir.write("fake.mp3", Bytes(5000, 0x20));
    const struct {
        std::string file;
        bool detector;
        const char* typeText;
    } cases[] = {
        {mp3, false, "LAME 3.100"},                         // upper-case extension, MPEG reader
        {mp2, true, "Audio"},                              // .MP2 is left to the detector
        {fakeMp3, true, "Audio"},                          // the MPEG reader rejects it: detector, no tags
        {dir.write("x.ogg", Bytes(10, 1)), true, "Audio"}, // the Ogg reader rejects it
    };
    for (const auto& c : cases) {
        // Reset for each case, so created counts only this file's detectors: one when the
        // fall-back ran, none when a reader answered.
        script.created = 0;
        TMediaInfoRec rec;
        EXPECT_TRUE(CollectMediaInfo(rec, c.file, false)) << c.file;
        EXPECT_EQ(script.created, c.detector ? 1 : 0) << c.file;
        EXPECT_EQ(rec.Streams[0].TypeText, c.typeText) << c.file;
        EXPECT_EQ(rec.FileName, c.file);
    }
    // Extension lookup ignores case, and .mp2 has no reader, which is why the copy above went to
    // the detector.
    EXPECT_EQ(ReaderForExtension(".mp3"), ReaderForExtension(".MP3"));
    EXPECT_EQ(ReaderForExtension(".mp2"), nullptr);
    for (const char* ext : {".avi", ".DivX", ".ogg", ".ac3", ".wma", ".wav"})
        EXPECT_NE(ReaderForExtension(ext), nullptr) << ext;
}

TEST_F(Collector, DetectorStreamsFillTheSlots) {
    TMediaDescription dv;
    dv.MajorType = TMajorType::Video;
    dv.FormatType = TFormatType::DvInfo;
    TMediaDescription ac3 = Audio();
    ac3.FormatType = TFormatType::DolbyAC3;
    TMediaDescription noBlock = Video(TFormatType::VideoInfo);
    noBlock.HasFormatBlock = false;
    TMediaDescription text;
    text.MajorType = TMajorType::Text;
    text.FormatType = TFormatType::Other;
    const struct {
        const char* name; // the file's name decides a VideoInfo stream's kind
        TMediaDescription mt;
        int kind;
        const char* typeText;
        int width;
        double frameRate;
    } cases[] = {
        {"a.avi", Video(TFormatType::VideoInfo), skVideo, "Video", 320, 25},
        {"a.mp2", Video(TFormatType::VideoInfo), skAudio, "Video", 320, 25},
        {"a.jpg", Video(TFormatType::VideoInfo), skPicture, "Video", 320, 25},
        {"a.mkv", Video(TFormatType::VideoInfo), skUnknown, "Video", 320, 25},
        {"a.mkv", Video(TFormatType::VideoInfo2), skVideo, "Video", 320, 25},
        {"a.mkv", Video(TFormatType::MPEG2Video), skVideo, "Video", 320, 25},
        {"a.mkv", noBlock, skUnknown, "Video", 0, 0},
        {"a.mkv", Audio(), skAudio, "Audio", 0, 0},
        {"a.mkv", ac3, skUnknown, "DolbyAC3", 0, 0},
        {"a.mkv", dv, skUnknown, "DvInfo", 0, 0},
        {"a.mkv", text, skUnknown, "Unknown", 0, 0},
    };
    Install();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.typeText);
        script.streams = {{c.mt, 7.5}};
        TMediaInfoRec rec;
        // Ten bytes that no reader accepts, so every case reaches the scripted detector and its
        // 7.5-second stream.
        ASSERT_TRUE(CollectMediaInfo(rec, dir.write(c.name, Bytes(10, 1)), false));
        const TStreamInfo& s = rec.Streams[0];
        EXPECT_EQ(s.Kind, c.kind);
        EXPECT_EQ(s.TypeText, c.typeText);
        EXPECT_EQ(s.Width, c.width);
        // The frame rate of 25 comes from AvgTimePerFrame; streams without a video format block
        // report 0 for both width and frame rate.
        EXPECT_EQ(s.FrameRate, c.frameRate);
        EXPECT_EQ(s.Duration, 7.5);
        if (c.width) {
            EXPECT_EQ(s.Height, -240);
            EXPECT_EQ(s.Compression, static_cast<std::int32_t>(MakeFourCC("XVID")));
        }
        if (c.mt.FormatType == TFormatType::WaveFormatEx) {
            EXPECT_EQ(s.BitRate, 128);
            EXPECT_EQ(s.Channels, 2);
            EXPECT_EQ(s.SampleRate, 44100);
            EXPECT_EQ(s.Compression, 0x55);
        } else if (!c.width) {
            // For streams with neither a wave format nor a video width, a zero sum stands for bit
            // rate, channels, sample rate and compression all left at zero.
            EXPECT_EQ(s.BitRate + s.Channels + s.SampleRate + s.Compression, 0);
        }
    }
}

TEST_F(Collector, AtMostFourStreams) {
    Install();
    // Six scripted streams, but the record has four slots, so the count stops at 4.
    script.streams.assign(6, {Audio(), 1.0});
    TMediaInfoRec rec;
    ASSERT_TRUE(CollectMediaInfo(rec, dir.write("many.mkv", Bytes(10, 1)), false));
    EXPECT_EQ(rec.StreamCount, 4);
}

TEST_F(Collector, MidiRuleAndEmptyFiles) {
    const std::string mid = dir.write("song.mid", Bytes(100, 1));
    const std::string other = dir.write("song.xyz", Bytes(100, 1));
    const std::string empty = dir.write("empty.mid", "");
    // Without a detector, and with one that cannot open the file.
    for (bool detector : {false, true}) {
        // The first pass has no factory; the second has a scripted one whose Open fails. Both
        // times, a .mid file with content gives one MIDI stream of zero length.
        if (detector) {
            Install();
            script.openOk = false;
        }
        TMediaInfoRec rec;
        EXPECT_TRUE(CollectMediaInfo(rec, mid, false));
        EXPECT_EQ(rec.StreamCount, 1);
        EXPECT_EQ(rec.Streams[0].Kind, skMidi);
        EXPECT_EQ(rec.Streams[0].Duration, 0);
        TMediaInfoRec r2;
        EXPECT_FALSE(CollectMediaInfo(r2, other, false));
        TMediaInfoRec r3;
        EXPECT_FALSE(CollectMediaInfo(r3, empty, false));
    }
    // Only the second pass counts: there song.mid and song.xyz each made a detector and the empty
    // file made none, giving 2.
    EXPECT_EQ(script.created, 2) << "no detector for an empty file";

    // A detector error after the first stream makes the answer false, MIDI or not.
    script.openOk = true;
    script.failSelectAt = true;
    // Two streams, and selecting the second fails: the first stream was read, yet the answer is
    // false.
    script.streams = {{Audio(), 1}, {Audio(), 1}};
    TMediaInfoRec rec;
    EXPECT_FALSE(CollectMediaInfo(rec, mid, false));
}

TEST_F(Collector, RequestCallsBackWithItsTag) {
    TMediaInfoRec rec;
    std::vector<std::pair<bool, std::uint16_t>> calls;
    // Records each callback's result and tag. RequestMediaInfo calls it before returning, as the
    // size check right after shows.
    auto cb = [&](bool ok, std::uint16_t tag) { calls.emplace_back(ok, tag); };
    RequestMediaInfo(Fixture("wav-canonical.wav"), rec, 2, true, cb);
    // A file nothing recognises gives false, with the caller's tag handed back unchanged.
    RequestMediaInfo(dir.write("nothing.xyz", Bytes(3, 0)), rec, 0xBEEF, false, cb);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::make_pair(true, std::uint16_t{2}));
    EXPECT_EQ(calls[1], std::make_pair(false, std::uint16_t{0xBEEF}));

    // Run directly, Execute lets the MediaFileError through, still marks itself terminated, and
    // makes no callback.
    TMediaInfoThread t(dir.path() + "/missing.wav", &rec, 1, false, cb);
    EXPECT_THROW(t.Execute(), MediaFileError);
    EXPECT_TRUE(t.Terminated());
    EXPECT_EQ(calls.size(), 2u);
}

TEST(GetDisplayParts, TagsElseFolderAndName) {
    const struct {
        const char* file;
        const char* artist;
        const char* title;
        const char* wantArtist;
        const char* wantTitle;
    } cases[] = {
        {"/m/Band/track01.mp3", "", "", "Band", "track01"},
        {"/m/Band/a.b.mp3", "", "", "Band", "a"},
        {"/m/Band/noext", "", "", "Band", "noext"},
        {"/m/Band/x.mp3", "Art", "Tit", "Art", "Tit"},
    };
    // With no tags, the artist is the parent folder and the title is the file name cut at its
    // first dot (a.b.mp3 gives a). Tags win when set, and the old values are replaced in every
    // case.
    for (const auto& c : cases) {
        TMediaInfoRec rec;
        rec.FileName = c.file;
        rec.Artist = c.artist;
        rec.Title = c.title;
        std::string artist = "old", title = "old";
        GetDisplayParts(rec, artist, title);
        EXPECT_EQ(artist, c.wantArtist);
        EXPECT_EQ(title, c.wantTitle);
    }
}
