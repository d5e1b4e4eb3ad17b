// The screenshot window on generated videos: the frame it grabs, stepping one frame, the name it
// proposes, what it saves (read back by ffmpeg) and what it does when saving fails.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QToolBar>

#include <cstdio>
#include <deque>
#include <filesystem>

#include "FakeShellDialogs.h"
#include "TestSupport.h"
#include "WidgetTestApp.h"
#include "config/Settings.h"
#include "config/SettingsContext.h"
#include "controls/APIDialogs.h"
#include "controls/UiBridge.h"
#include "desktop/SoundCue.h"
#include "engine/EngineFixtures.h"
#include "windows/dialogs/MediaBitmapPreview.h"

namespace qv {
namespace {

// Registers the widget application environment for the whole test binary; gtest owns the pointer,
// and the constant exists only so the call runs during static initialisation.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new test::WidgetApp);

// 2 s of 160x120 at 25 frames per second, frame N a flat grey of 40 + N * 4 (clear of black,
// where levels clip), Motion JPEG so that every frame stands alone.
std::string LumaRampFile() {
    // Frame 25 is 40 + 25 * 4 = 140 and the last frame, 49, is 236, so the ramp stays below white
    // as well as above black, and neighbouring frames differ by 4 levels before compression.
    return test::MakeWithFfmpeg("grey-ramp.avi",
                                "-f lavfi -i \"color=c=black:s=160x120:r=25:d=2,format=yuvj420p,"
                                "geq=lum='40+N*4':cb=128:cr=128\" -c:v mjpeg -q:v 1 OUT");
}

// Takes the middle pixel's second byte, the green channel of the BGR layout; on a flat grey frame
// one channel is enough to tell frames apart.
int Grey(const TBitmap24& b) {
    return b.Pixel(b.Width / 2, b.Height / 2)[1];
}

// The grey of frame n as the grabber decodes it, taken in the middle of the frame's time.
int GreyOfFrame(int n) {
    // Grabbing at (n + 0.5) / 25 aims half a frame in: n = 25 gives 1.02 s, between frame 25 at
    // 1.00 s and frame 26 at 1.04 s, so a small rounding in the seek still lands on frame n. A
    // failed grab gives -1, which matches no real grey.
    const std::optional<TBitmap24> frame = GrabFrame(LumaRampFile(), (n + 0.5) / 25);
    return frame ? Grey(*frame) : -1;
}

// The pixels ffmpeg decodes from a picture file, BGR top row first.
std::string DecodeWithFfmpeg(const std::string& path) {
    // rawvideo with bgr24 to standard output gives bare rows with no header, in the same byte
    // order TopDown builds, so the two strings compare byte for byte.
    const std::string cmd = "ffmpeg -nostdin -v error -i '" + path + "' -f rawvideo -pix_fmt bgr24 -";
    return test::CommandOutput(cmd);
}

// Appends Width * 3 bytes from the start of each row, top row first, so only pixel bytes are
// taken, in the order ffmpeg writes them.
std::string TopDown(const TBitmap24& b) {
    std::string out;
    for (int y = 0; y < b.Height; ++y)
        out.append(reinterpret_cast<const char*>(b.Pixel(0, y)), static_cast<std::size_t>(b.Width) * 3);
    return out;
}

// The save dialog gives the names the test set up, in turn.
class TFakeDialogs : public test::FakeShellDialogs {
public:
    std::deque<std::string> saveAs; // the names the user chooses, in turn
    // The name and folder the window offered on each call, in call order, kept whether or not the
    // user confirms.
    std::vector<std::string> proposed, proposedDirs;

    bool SaveFileDialog(QWidget*, const std::string& filter, const std::string& ext, std::string& name,
                        const std::string& dir, int& index) override {
        // Each save must ask with the screenshot filter and the bmp extension; a mismatch fails
        // the test, but the dialog still answers.
        EXPECT_EQ(filter, ScreenshotFilter());
        EXPECT_EQ(ext, "bmp");
        proposed.push_back(name);
        proposedDirs.push_back(dir);
        // With no names left the user cancels, and the offered name is still recorded.
        if (saveAs.empty()) return false;
        name = saveAs.front();
        saveAs.pop_front();
        index = 1;
        return true;
    }
};

class ScreenshotWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The test videos are made and read back with ffmpeg, so nothing here can run without it.
        // Sounds start off, and LastDir points at the temporary folder so the folder the save
        // dialog proposes can be checked.
        if (!test::HaveProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
        ProcessSettings.Beep = false;
        ProcessSettings.LastDir = dir.path();
    }
    test::TempDir dir;
    TFakeDialogs fake;
    // Declared after fake, so it is built after the fake and destroyed before it.
    TDialogsOverride use{fake};
};

TEST(ScreenshotName, DropsFolderExtensionAndHours) {
    struct Case {
        const char* file;
        double time;
        const char* name;
    };
    // 65 s is 1 min 5 s, giving clip_01_05; 3725.5 s is 1 h 2 min 5.5 s, and the hour is dropped,
    // giving 02_05; only the last extension goes (archive.tar); a leading dot is kept; 59.9996
    // rounds up to 01_00 rather than down to 00_59.
    const Case cases[] = {
        {"/media/clip.avi", 65.0, "clip_01_05"},  {"/media/movie.avi", 3725.5, "movie_02_05"},
        {"/media/clip.avi", 10.12, "clip_00_10"}, {"/media/archive.tar.mkv", 0, "archive.tar_00_00"},
        {"/media/.hidden", 1, ".hidden_00_01"},   {"noext", 59.9996, "noext_01_00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenshotSaveName(c.file, c.time), c.name) << c.file << " " << c.time;
    // One step is one frame at 25 per second, 0.04 s; stepping back from 0.02 stops at 0 instead
    // of reaching -0.02.
    EXPECT_DOUBLE_EQ(StepShotTime(1.0, false), 1.04);
    EXPECT_DOUBLE_EQ(StepShotTime(0.02, true), 0.0);
    EXPECT_DOUBLE_EQ(StepShotTime(0.0, true), 0.0);
}

TEST_F(ScreenshotWindow, OpensAtTheFramesSizeBelowItsToolBar) {
    // The time argument is in milliseconds: 500 here, and 1000 on the 25 fps ramp opens at frame
    // 25.
    auto view = ShowBitmapPreview(nullptr, ProcessSettingsContext(), test::VideoFile(), 500);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->windowTitle(), "Quorvista bitmap preview");
    EXPECT_EQ(view->size(), QSize(160, 120 + view->ToolBar()->sizeHint().height()));
    for (const char* name : {"btSave", "btClip", "btPrev", "btNext"})
        EXPECT_NE(view->findChild<QAction*>(name), nullptr) << name;
    EXPECT_EQ(view->findChild<QAction*>("btNext")->toolTip(), "Next frame");
    EXPECT_EQ(view->SaveName(), "video_00_00");
    // A time past the clip's end and a file that does not decode both give no window.
    EXPECT_FALSE(ShowBitmapPreview(nullptr, ProcessSettingsContext(), test::VideoFile(), 30000))
        << "past the end: no window";
    EXPECT_FALSE(ShowBitmapPreview(nullptr, ProcessSettingsContext(), test::GarbageFile(), 0));
}

TEST_F(ScreenshotWindow, StepsOneFrameAtATimeAndNeverBeforeTheStart) {
    auto view = ShowBitmapPreview(nullptr, ProcessSettingsContext(), LumaRampFile(), 1000);
    ASSERT_TRUE(view);
    // If neighbouring frames differed by 2 levels or less, the equality checks below could pass on
    // the wrong frame.
    ASSERT_GT(GreyOfFrame(1) - GreyOfFrame(0), 2) << "the fixture's frames cannot be told apart";
    // Three Next steps from frame 25 reach frame 28 at 1.00 + 3 * 0.04 = 1.12 s; the name keeps
    // whole seconds, so it still reads 00_01.
    EXPECT_EQ(Grey(view->Bitmap()), GreyOfFrame(25));
    for (int i = 0; i < 3; ++i)
        view->findChild<QAction*>("btNext")->trigger();
    EXPECT_EQ(Grey(view->Bitmap()), GreyOfFrame(28));
    EXPECT_NEAR(view->ShotTime(), 1.12, 1e-9);
    EXPECT_EQ(view->SaveName(), "grey-ramp_00_01");
    view->findChild<QAction*>("btPrev")->trigger();
    EXPECT_EQ(Grey(view->Bitmap()), GreyOfFrame(27));

    auto start = ShowBitmapPreview(nullptr, ProcessSettingsContext(), LumaRampFile(), 0);
    ASSERT_TRUE(start);
    // Prev at time 0 stays at 0 and on frame 0; a following Next then shows frame 1.
    start->ShotFrame(true);
    EXPECT_EQ(start->ShotTime(), 0.0);
    EXPECT_EQ(Grey(start->Bitmap()), GreyOfFrame(0));
    start->ShotFrame(false);
    EXPECT_EQ(Grey(start->Bitmap()), GreyOfFrame(1));
}

TEST_F(ScreenshotWindow, AFailedStepKeepsThePictureAndGoesOnFromTheNewTime) {
    // 1960 ms is frame 49, the last of the 50 frames in 2 s. Five Next steps carry the time to
    // 1.96 + 5 * 0.04 = 2.16 s with no frame there, while the picture and its name, 00_01, stay
    // those of frame 49.
    auto view = ShowBitmapPreview(nullptr, ProcessSettingsContext(), LumaRampFile(), 1960);
    ASSERT_TRUE(view);
    const int last = Grey(view->Bitmap());
    EXPECT_EQ(last, GreyOfFrame(49));
    for (int i = 0; i < 5; ++i)
        view->ShotFrame(false); // past the end
    EXPECT_EQ(Grey(view->Bitmap()), last);
    EXPECT_NEAR(view->ShotTime(), 2.16, 1e-9);
    EXPECT_EQ(view->SaveName(), "grey-ramp_00_01");
}

TEST_F(ScreenshotWindow, SavesABitmapThatDecodesToTheGrabbedPixels) {
    auto view = ShowBitmapPreview(nullptr, ProcessSettingsContext(), test::VideoFile(), 500);
    ASSERT_TRUE(view);
    // Each save proposes the name chosen last: first the derived name, then frame.bmp, then A.BMP.
    // The upper-case extension still gives a BMP, and .png gives a PNG.
    fake.saveAs = {dir.file("frame.bmp"), dir.file("A.BMP"), dir.file("shot.png")};
    for (int i = 0; i < 3; ++i)
        view->findChild<QAction*>("btSave")->trigger();
    EXPECT_EQ(fake.proposed, (std::vector<std::string>{"video_00_00", "frame.bmp", "A.BMP"}));
    EXPECT_EQ(fake.proposedDirs[0], dir.path());
    EXPECT_TRUE(fake.errors.empty());

    const std::string pixels = TopDown(view->Bitmap());
    // 57654 is a 54-byte header plus 160 * 120 * 3 = 57600 pixel bytes; rows of 480 bytes already
    // fill whole 4-byte units, so there is no padding.
    ASSERT_EQ(std::filesystem::file_size(dir.file("frame.bmp")), 57654u);
    EXPECT_EQ(DecodeWithFfmpeg(dir.file("frame.bmp")), pixels);
    EXPECT_EQ(DecodeWithFfmpeg(dir.file("A.BMP")), pixels);
    // A PNG file opens with one byte followed by the letters PNG, so bytes 1 to 3 show the format.
    EXPECT_EQ(test::Slurp(dir.file("shot.png")).substr(1, 3), "PNG");
    EXPECT_EQ(DecodeWithFfmpeg(dir.file("shot.png")), pixels);
    EXPECT_EQ(ProcessSettings.LastDir, dir.path()) << "saving does not move the folder";
}

TEST_F(ScreenshotWindow, AFailedSaveIsShownAndLeavesNoFile) {
    auto view = ShowBitmapPreview(nullptr, ProcessSettingsContext(), test::VideoFile(), 500);
    ASSERT_TRUE(view);
    // dir.write makes an ordinary file, and using it as a folder makes the save fail. The window
    // is shown first so the visibility check proves a failed save does not close it.
    const std::string notAFolder = dir.write("plain");
    fake.saveAs = {notAFolder + "/frame.bmp"};
    view->show();
    view->findChild<QAction*>("btSave")->trigger();
    ASSERT_EQ(fake.errors.size(), 1u);
    EXPECT_NE(fake.errors[0].find("frame.bmp"), std::string::npos);
    EXPECT_TRUE(view->isVisible());
    int entries = 0;
    // The temporary folder must hold nothing but the file made above.
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(e.path().filename(), "plain");
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(ScreenshotWindow, CopiesTheFrameToTheClipboard) {
    auto view = ShowBitmapPreview(nullptr, ProcessSettingsContext(), test::VideoFile(), 500);
    ASSERT_TRUE(view);
    view->findChild<QAction*>("btClip")->trigger();
    // Both images are converted to RGB32 so that a difference in pixel format alone cannot fail
    // the comparison.
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32),
              ToQImage(view->Bitmap()).convertToFormat(QImage::Format_RGB32));
}

TEST_F(ScreenshotWindow, SoundsOnEachGrabOnlyWhenTheUserWantsSounds) {
    // Cues go to a fake sink instead of an audio device. The counter is read before the test
    // because it keeps counting across tests.
    SetSoundCueSinkOverride("fakesink sync=true");
    const int before = SoundCueRequests();
    auto view = ShowBitmapPreview(nullptr, ProcessSettingsContext(), test::VideoFile(), 500);
    ASSERT_TRUE(view);
    view->ShotFrame(false);
    EXPECT_EQ(SoundCueRequests(), before);
    ProcessSettings.Beep = true;
    view->ShotFrame(false);
    EXPECT_EQ(SoundCueRequests(), before + 1);
    SetSoundCueSinkOverride("");
}

} // namespace
} // namespace qv
