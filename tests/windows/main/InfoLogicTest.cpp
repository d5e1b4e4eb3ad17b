// The information pages without widgets: the file tree of generated files (an MP3, a file of two
// audio streams, a video AVI), the system tree, and what the window does with a file's
// information (the title line, the status line, the clipboard, the tray balloon, the content
// plug-in) as InfoController decides it.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "TestMedia.h"
#include "config/ConfigFixture.h"
#include "config/Settings.h"
#include "config/SettingsContext.h"
#include "engine/DiscovererDetector.h"
#include "engine/GstSystemInfo.h"
#include "mediainfo/FourCC.h"
#include "mediainfo/MediaInfoString.h"
#include "mediainfo/VX_MediaInfo.h"
#include "windows/main/InfoController.h"
#include "windows/main/InfoTreeBuilder.h"

namespace qv {
namespace {

using namespace qv::test;

// The tree as lines, two spaces of indent per level, the image number in front.
void Flatten(const std::vector<TInfoNode>& nodes, int depth, std::vector<std::string>& out) {
    // Walks the tree depth first: each node's line comes before its children's, so a file node of
    // image 4 with a child of image 5 flattens to "4 a.mp3" and then "  5 Location: /m/".
    for (const TInfoNode& n : nodes) {
        // The indent is two spaces per level of depth, and a space separates the image number from
        // the text; the expected vectors in the tests below are spelled in this same form.
        out.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + std::to_string(n.Image) + " " +
                      n.Text);
        Flatten(n.Children, depth + 1, out);
    }
}
// Starts at depth 0, so top-level nodes get no indent.
std::vector<std::string> Lines(const std::vector<TInfoNode>& nodes) {
    std::vector<std::string> out;
    Flatten(nodes, 0, out);
    return out;
}

// The size as a decimal string of the bytes FileBytes reads, which is the form the "File size"
// line of the tree uses.
std::string SizeOf(const std::string& path) {
    return std::to_string(FileBytes(path).size());
}

// Two audio streams in an MPEG program stream (read by GStreamer's discoverer, as the player
// reads a format without a reader of its own).
std::string TwoStreamFile() {
    // Takes the audio of each of the two WAV fixtures as its own stream, encodes both as MP2 at
    // 128k, and writes an MPEG program stream; the tree test expects 2 and 1 channels and 44100
    // and 22050 rates from these inputs.
    const std::string path =
        FfmpegFixture("panes-two-audio.mpg", {"-i", Fixture("stereo-44k.wav"), "-i", Fixture("mono-22k.wav"), "-map",
                                              "0:a", "-map", "1:a", "-c:a", "mp2", "-b:a", "128k", "-f", "mpeg"});
    // An empty path fails the test here, but the path is still returned, so the caller goes on
    // with it.
    EXPECT_FALSE(path.empty());
    return path;
}

class InfoTreeTest : public ConfigWorld {
protected:
    void SetUp() override {
        ConfigWorld::SetUp();
        // Installed once per test after the base set-up, so every TreeOf in this fixture collects
        // with it in place.
        InstallDiscovererDetector();
    }
    // Collects the full information (fast is false), keeps the record for the test, and builds the
    // tree with the file's real byte count as the size.
    std::vector<std::string> TreeOf(const std::string& file) {
        TMediaInfoRec rec;
        EXPECT_TRUE(CollectMediaInfo(rec, file, false)) << file;
        // The test reads fields that vary by machine or encoder from here, such as the AVI's
        // Software text and its video Compression, to build the expected lines.
        record = rec;
        return Lines(FileInfoNodes(ProcessSettingsContext(), rec, true, file,
                                   static_cast<std::int64_t>(FileBytes(file).size())));
    }
    TMediaInfoRec record;
};

TEST_F(InfoTreeTest, TheFileTreesOfAnMp3ATwoStreamFileAndAnAvi) {
    const std::string mp3 = Fixture("lame-cbr-id3.mp3");
    // The image numbers mark the kind of line: in this tree 4 is the file, 5 the location, 6 the
    // size, 9 the length, 11 the tag lines, 7 the stream count and 8 an audio stream.
    EXPECT_EQ(TreeOf(mp3), (std::vector<std::string>{
                               "4 lame-cbr-id3.mp3",
                               "  5 Location: " + FixtureDir() + "/",
                               "  6 File size: " + SizeOf(mp3) + " bytes",
                               "  9 Length: 00:03",
                               "11 TAG",
                               "  11 Title: CBR Title",
                               "  11 Artist: CBR Artist",
                               "  11 Comment: CBR comment",
                               "  11 Genre: Rock",
                               "  11 Product: CBR Album",
                               "  11 Display name: 7",
                               "7 Stream: 1",
                               "  8 Type: Audio",
                               "    8 MP3 mode: Joint Stereo",
                               "    8 Codec: MPEG1 Layer-3",
                               "      8 LAME 3.100",
                               "    8 Sample rate: 44100 kHz",
                               "    8 Bitrate: 128 kBps (CBR)",
                           }));

    const std::string two = TwoStreamFile();
    EXPECT_EQ(TreeOf(two), (std::vector<std::string>{
                               "4 panes-two-audio.mpg",
                               "  5 Location: " + FixtureDir() + "/",
                               "  6 File size: " + SizeOf(two) + " bytes",
                               "  9 Length: 00:02",
                               "7 Streams: 2",
                               "  8 Type: Audio",
                               "    8 Channels: 2",
                               "    8 Codec: MPEG1 Layer 1,2",
                               "    8 Sample rate: 44100 kHz",
                               "    8 Bitrate: 128 kBps",
                               "  8 Type: Audio",
                               "    8 Channels: 1",
                               "    8 Codec: MPEG1 Layer 1,2",
                               "    8 Sample rate: 22050 kHz",
                               "    8 Bitrate: 128 kBps",
                           }));

    const std::string avi = Fixture("ffmpeg-mpeg4.avi");
    const std::vector<std::string> tree = TreeOf(avi);
    // The first stream's Compression is read as a FourCC; its text must be FMP4 here, and the
    // tree's codec line uses FourCCName of the same value.
    const auto fourcc = static_cast<std::uint32_t>(record.Streams[0].Compression);
    EXPECT_EQ(FourCCText(fourcc), "FMP4");
    EXPECT_EQ(tree, (std::vector<std::string>{
                        "4 ffmpeg-mpeg4.avi",
                        "  5 Location: " + FixtureDir() + "/",
                        "  6 File size: " + SizeOf(avi) + " bytes",
                        "  9 Length: 00:02",
                        "11 TAG",
                        "  11 Title: Avi Title",
                        "  11 Artist: Avi Artist",
                        "  11 Software: " + record.Software,
                        "7 Streams: 2",
                        "  1 Type: Video",
                        "    1 Codec: " + FourCCName(fourcc),
                        "      1 FMP4",
                        "    1 Resolution: 160x120",
                        "    1 Videobitrate: 211.678",
                        "    1 Keyframes: 5",
                        "    1 Frames per second: 25",
                        "  8 Type: Audio",
                        "    8 Channels: 2",
                        "    8 Codec: MPEG1 Layer-3",
                        "    8 Sample rate: 44100 kHz",
                        "    8 Bitrate: 128 kBps",
                    }));
}

TEST_F(InfoTreeTest, NoInformationNoStreamsAndMoreStreamsThanTheRecordHolds) {
    TMediaInfoRec rec;
    // An empty record with the bool false gives the single "No information" line, whatever file
    // name is passed.
    EXPECT_EQ(Lines(FileInfoNodes(ProcessSettingsContext(), rec, false, "/m/a.mp3")),
              (std::vector<std::string>{"3 No information"}));

    rec.FileName = "/m/silent.wav";
    // The call below passes an empty file and no size, so the name, the location and the size all
    // come from the record: "/m/silent.wav" splits into "silent.wav" and "/m/".
    rec.FileSize = -1; // the low 32 bits of a file of 4 GiB - 1 byte
    EXPECT_EQ(
        Lines(FileInfoNodes(ProcessSettingsContext(), rec, true, "")),
        (std::vector<std::string>{"4 silent.wav", "  5 Location: /m/", "  6 File size: 4294967295 bytes"}));

    // A count beyond the four slots shows the four, never more.
    rec.StreamCount = 7;
    // Every slot is marked MIDI, so whichever slots the tree shows, the first reads "Type: MIDI".
    for (TStreamInfo& s : rec.Streams)
        s.Kind = skMidi;
    // A size of 12 passed here wins over the record's -1: the second child of the file node reads
    // "File size: 12 bytes".
    const std::vector<TInfoNode> nodes =
        FileInfoNodes(ProcessSettingsContext(), rec, true, "/m/silent.wav", 12);
    // With no length and no tags set, only two top nodes remain: the file node and the streams
    // node.
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[1].Text, "Streams: 7");
    EXPECT_EQ(nodes[1].Children.size(), 4u);
    EXPECT_EQ(nodes[1].Children[0].Text, "Type: MIDI");
    EXPECT_EQ(nodes[0].Children[1].Text, "File size: 12 bytes");
}

TEST_F(InfoTreeTest, TheSystemTreeNamesGStreamerAndItsDecoders) {
    TGstSystemInfo info;
    // A default-built info gives the three "not available" lines with images 14, 0 and 1 and no
    // children.
    EXPECT_EQ(Lines(SystemInfoNodes(ProcessSettingsContext(), info)),
              (std::vector<std::string>{"14 DirectX not installed", "0 Not available audio decoders !!!",
                                        "1 Not available video decoders !!!"}));
    // Each decoder name becomes a child of its list's node, with image 15 under the audio list and
    // 16 under the video list, and the second field shows in the version line.
    info = TGstSystemInfo{true, "1.22", "1.22.0", {"A dec", "B dec"}, {"V dec"}};
    EXPECT_EQ(
        Lines(SystemInfoNodes(ProcessSettingsContext(), info)),
        (std::vector<std::string>{"14 DirectX version: GStreamer 1.22", "0 Available audio decoders",
                                  "  15 A dec", "  15 B dec", "1 Available video decoders", "  16 V dec"}));

    // The registry of this machine: the decoders the player's own tests play with are there.
    const TGstSystemInfo real = ReadGstSystemInfo();
    // This part reads the GStreamer registry of the machine the test runs on, not a built record.
    ASSERT_TRUE(real.Available);
    // rfind from position 0 only matches at the start, so this checks that the version begins with
    // "1.".
    EXPECT_EQ(real.Version.rfind("1.", 0), 0u);
    // A name counts when it contains the part anywhere, so "Vorbis" matches any decoder name
    // holding that word.
    const auto has = [](const std::vector<std::string>& names, const std::string& part) {
        return std::any_of(names.begin(), names.end(),
                           [&](const std::string& n) { return n.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(has(real.AudioDecoders, "Vorbis")) << ::testing::PrintToString(real.AudioDecoders);
    EXPECT_TRUE(has(real.VideoDecoders, "Theora video decoder"))
        << ::testing::PrintToString(real.VideoDecoders);
    // The Theora decoder may appear only in the video list, so the two lists are kept apart.
    EXPECT_FALSE(has(real.AudioDecoders, "Theora video decoder"));
    // The audio list comes out sorted as plain strings.
    EXPECT_TRUE(std::is_sorted(real.AudioDecoders.begin(), real.AudioDecoders.end()));
}

// What the window shows, as the view is told.
class FakeInfoView : public IInfoView {
public:
    // Each call is recorded in order, so a test can check the whole sequence of status texts and
    // titles as well as the last one.
    void ShowStatus(const std::string& text) override { statuses.push_back(text); }
    void ShowTitle(const std::string& text) override { titles.push_back(text); }
    // The tree is kept flattened by Lines, so tests compare it with the same "image text" strings
    // as the tree tests.
    void ShowTree(const std::vector<TInfoNode>& nodes) override { tree = Lines(nodes); }
    void PutOnClipboard(const std::string& text) override { clipboard.push_back(text); }
    // Runs the hook, if any, at the point where the controller lets events run, so a test can
    // change state in the middle of a request.
    void LetEventsRun() override {
        if (duringEvents) duringEvents();
    }
    // Tests set inTray to make the controller see the window as hidden in the tray; the balloon
    // test needs it.
    bool HiddenInTray() const override { return inTray; }
    void ShowBalloon(const std::string& title, const std::string& text) override {
        balloons.push_back(title + ": " + text);
    }

    std::vector<std::string> statuses, titles, clipboard, balloons, tree;
    bool inTray = false;
    std::function<void()> duringEvents;
};

class InfoControllerTest : public ConfigWorld {
protected:
    void SetUp() override {
        ConfigWorld::SetUp();
        // Settings are loaded before each test, so the masks and flags in ProcessSettings have
        // their loaded values until a test changes them.
        LoadSettings();
        state.CurrentFile = Fixture("lame-cbr-id3.mp3");
        // Each request is logged as the file's name, with " fast" added for a fast request, before
        // the failing flag is checked, so failed requests are logged too; otherwise the real
        // collector answers.
        info.Collect = [this](TMediaInfoRec& rec, const std::string& file, bool fast) {
            requests.push_back(std::string(NamePart(file)) + (fast ? " fast" : ""));
            if (failing) return false;
            return CollectMediaInfo(rec, file, fast);
        };
        // Every path counts as on the network or not by the single onNetwork flag.
        info.OnNetwork = [this](const std::string&) { return onNetwork; };
        // Only the file's name is logged, once for each record handed to the content plug-in.
        info.UpdateInfos = [this](const std::string& file, const TMediaInfoRec&) {
            handedToPlugin.push_back(std::string(NamePart(file)));
        };
    }
    void TearDown() override {
        // Tests change ClipInfoCap and UseBase in the process-wide settings, so they are reset to
        // defaults before the base tear-down.
        ProcessSettings = TProcessSettings{};
        ConfigWorld::TearDown();
    }
    // The record of the current file as the collector gives it.
    TMediaInfoRec Record() {
        // A fresh full collection of the current file, which is the record each test expects the
        // controller's texts to be built from.
        TMediaInfoRec rec;
        EXPECT_TRUE(CollectMediaInfo(rec, state.CurrentFile, false));
        return rec;
    }

    TPlayerState state;
    TVXList list;
    FakeInfoView view;
    // Declared after the state, the list and the view, so those are already built when the
    // controller is constructed from them.
    InfoController info{state, list, view, ProcessSettingsContext()};
    std::vector<std::string> requests, handedToPlugin;
    bool failing = false, onNetwork = false;
};

TEST_F(InfoControllerTest, WithoutCollectingAtTheStartTheTitleIsThePlaylistsText) {
    state.InfoOptions = 0;
    // A playlist line of the file, its title and a 3, ending in CR LF; KeepMissing is set before
    // loading.
    std::string crv = state.CurrentFile + "|Somebody - Some song|3\r\n";
    list.KeepMissing = true;
    ASSERT_TRUE(list.LoadFromFile(dir.write("l.crv", crv)));
    // With no start-up option nothing is collected, and the title is the playlist's text for the
    // file.
    info.FileOpened();
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(view.titles, (std::vector<std::string>{"Somebody - Some song"}));
    // A file with no playlist entry gets its file name as the title.
    state.CurrentFile = Fixture("lame-id3v1.mp3");
    info.FileOpened();
    EXPECT_EQ(view.titles.back(), "lame-id3v1.mp3");

    // The file page asks for it, says so in the status line and shows it.
    state.ToolMode = tmFileInfo;
    // Showing the file page is enough to make one request for the current file.
    info.ToolModeShown(tmFileInfo);
    EXPECT_EQ(requests, (std::vector<std::string>{"lame-id3v1.mp3"}));
    EXPECT_EQ(view.statuses,
              (std::vector<std::string>{"Try get file information", "File information is received"}));
    // Once collected, the title becomes the summary of the full record.
    EXPECT_EQ(view.titles.back(), InfoSummaryText(Record()));
    ASSERT_FALSE(view.tree.empty());
    EXPECT_EQ(view.tree[0], "4 lame-id3v1.mp3");
    // Known now: showing the page again asks nothing.
    info.ToolModeShown(tmFileInfo);
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(InfoControllerTest, CollectingAtTheStartFillsTheTitleAndThePageOfTheFileThatOpened) {
    // With collecting at the start and the file page open, one request fills both the title and
    // the page.
    state.InfoOptions = ioOnStart;
    state.ToolMode = tmFileInfo;
    info.FileOpened();
    EXPECT_EQ(requests, (std::vector<std::string>{"lame-cbr-id3.mp3"}));
    EXPECT_TRUE(state.InfoReady);
    EXPECT_EQ(view.titles, (std::vector<std::string>{InfoSummaryText(Record())}));
    EXPECT_EQ(view.tree.at(0), "4 lame-cbr-id3.mp3");
}

TEST_F(InfoControllerTest, CopyBeforeTheInformationIsThereCollectsItFirst) {
    ProcessSettings.ClipInfoCap = false;
    ASSERT_FALSE(state.InfoReady);
    // With nothing known yet, the copy makes one request before it copies.
    EXPECT_TRUE(info.CopyInfo());
    EXPECT_EQ(requests.size(), 1u);
    ASSERT_EQ(view.clipboard.size(), 1u);
    // ClipInfoCap false passes true to ExpandInfoMask, and ClipInfoCap true passes false below, so
    // the flag reaches the mask inverted.
    EXPECT_EQ(view.clipboard[0], ExpandInfoMask(ProcessSettings.ClipInfoMask, Record(), true));
    EXPECT_NE(view.clipboard[0].find("CBR"), std::string::npos);
    // Once it is there, a copy asks nothing; with the names, the labels come along.
    ProcessSettings.ClipInfoCap = true;
    EXPECT_TRUE(info.CopyInfo());
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(view.clipboard[1], ExpandInfoMask(ProcessSettings.ClipInfoMask, Record(), false));

    // Nothing plays: nothing to copy, nothing asked.
    state.CurrentFile.clear();
    // Without a current file the copy fails and no request is made.
    state.InfoReady = false;
    EXPECT_FALSE(info.CopyInfo());
    EXPECT_EQ(requests.size(), 1u);
}

// The balloon shows once when the information had to be collected for it, and never shows the
// information of another file when the collecting failed.
TEST_F(InfoControllerTest, TheTrayBalloonShowsOnceAndOnlyWhatIsKnownOfThisFile) {
    // Out of the tray the balloon call does nothing, not even a request.
    info.TrayInfoBalloon();
    EXPECT_TRUE(requests.empty()) << "the window is not in the tray";
    view.inTray = true;
    info.TrayInfoBalloon();
    EXPECT_EQ(requests.size(), 1u);
    ASSERT_EQ(view.balloons.size(), 1u);
    EXPECT_EQ(view.balloons[0],
              "Quorvista: " + ExpandInfoMask(ProcessSettings.TrayInfoMask, Record(), false));

    // The next file's information cannot be had: no balloon with the first file's.
    state.CurrentFile = Fixture("lame-id3v1.mp3");
    // InfoReady is cleared so the balloon must collect the new file; the failing collector then
    // leaves only the failure status and no second balloon.
    state.InfoReady = false;
    failing = true;
    info.TrayInfoBalloon();
    EXPECT_EQ(view.balloons.size(), 1u);
    EXPECT_EQ(view.statuses.back(), "File information reception is failed");
}

TEST_F(InfoControllerTest, AFailedRequestShowsNoInformationOnThePage) {
    state.ToolMode = tmFileInfo;
    info.ToolModeShown(tmFileInfo);
    EXPECT_EQ(view.tree.at(0), "4 lame-cbr-id3.mp3");
    state.CurrentFile = Fixture("lame-id3v1.mp3");
    // Clearing InfoReady forces a new request for the new file, which then fails.
    state.InfoReady = false;
    failing = true;
    info.ToolModeShown(tmFileInfo);
    EXPECT_FALSE(state.InfoReady);
    EXPECT_EQ(view.tree, (std::vector<std::string>{"3 No information"}));
    EXPECT_EQ(view.statuses.back(), "File information reception is failed");
    // A failed request hands nothing to the plug-in, and the page shows "No information", not the
    // old tree.
    EXPECT_TRUE(handedToPlugin.empty());
}

TEST_F(InfoControllerTest, NetworkFilesAreAskedFastAndOnlyFullAnswersGoToTheContentPlugin) {
    // UseBase is on in every case, so only the options and the network flag decide between a fast
    // and a full request.
    ProcessSettings.UseBase = true;
    struct Case {
        std::uint8_t options;
        bool network;
        const char* request;
        std::size_t handed;
    } cases[] = {
        {ioFastNet, true, "lame-cbr-id3.mp3 fast", 0},
        {ioFastNet, false, "lame-cbr-id3.mp3", 1},
        {ioFast, false, "lame-cbr-id3.mp3 fast", 0},
        {0, true, "lame-cbr-id3.mp3", 1},
    };
    // Requests, hand-offs and InfoReady are reset in each case, so each case makes exactly one
    // request of its own.
    for (const Case& c : cases) {
        requests.clear();
        handedToPlugin.clear();
        state.InfoOptions = c.options;
        onNetwork = c.network;
        state.InfoReady = false;
        // Trace of the table: ioFastNet asks fast only on the network; ioFast asks fast
        // everywhere; 0 asks in full even on the network; only the full answers reach the plug-in.
        info.GatherInfo(true, irShow);
        EXPECT_EQ(requests, (std::vector<std::string>{c.request})) << int(c.options) << c.network;
        EXPECT_EQ(handedToPlugin.size(), c.handed) << int(c.options) << c.network;
    }
}

TEST_F(InfoControllerTest, ACloseWhileEventsRunAsksNothingMore) {
    // The close comes while events run, and the gather then makes no request and leaves InfoReady
    // false.
    view.duringEvents = [this] { state.Closing = true; };
    info.GatherInfo(true, irShow);
    EXPECT_TRUE(requests.empty());
    EXPECT_FALSE(state.InfoReady);
}

// The tag editor rewrote the file: the next request reads it again.
TEST_F(InfoControllerTest, ARewrittenFileIsReadAgain) {
    // The test works on a copy, so rewriting it leaves the fixture untouched.
    const std::string copy = dir.file("copy.mp3");
    WriteFileAtomic(copy, Slurp(state.CurrentFile));
    state.CurrentFile = copy;
    info.Collect = nullptr; // the collector with its cache
    info.GatherInfo(true, irShow);
    // The copy starts as the CBR fixture, so its title is read from that file's tag.
    EXPECT_EQ(info.Record().Title, "CBR Title");
    WriteFileAtomic(copy, Slurp(Fixture("lame-id3v1.mp3")));
    info.GatherInfo(true, irShow);
    // The file changed on disk, but with InfoReady still set the gather returns the kept record.
    EXPECT_EQ(info.Record().Title, "CBR Title") << "one file, one answer: the record is its cache";
    // Invalidate clears InfoReady, so the next gather reads the rewritten file and finds the ID3v1
    // fixture's title.
    info.Invalidate();
    EXPECT_FALSE(state.InfoReady);
    info.GatherInfo(true, irShow);
    EXPECT_EQ(info.Record().Title, "Only v1");
}

} // namespace
} // namespace qv
