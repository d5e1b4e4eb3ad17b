// The tag editor's save over the real engine, offscreen, with the audio going to a null sink in
// real time: the AVI file that plays is closed for the write, the tags are in the file (read back
// by our reader and by ffprobe), and it plays on within 200 ms of where it was; a paused file
// stays paused where it was. The machine may be slow and loaded: every wait is for a condition,
// with a generous deadline.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <memory>

#include "FakeShellDialogs.h"
#include "MainWindowWorld.h"
#include "TestMedia.h"
#include "WidgetTestApp.h"
#include "WindowFakes.h"
#include "config/ConfigFixture.h"
#include "config/Settings.h"
#include "config/SettingsContext.h"
#include "controls/APIDialogs.h"
#include "windows/main/QuorvistaForm.h"
#include "windows/main/SettingsGroups.h"

namespace qv {
namespace {

using namespace qv::test;

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetApp);

constexpr int kDeadlineMs = 60000;
constexpr std::int64_t kResumeToleranceMs = 200;

// 12 s of Motion JPEG at 25 frames a second with a tone beside it (every frame a key frame, so
// a seek lands where it is asked to).
std::string LongAvi() {
    const std::string path =
        FfmpegFixture("panes-long.avi", {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=12", "-f",
                                         "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=12", "-c:v",
                                         "mjpeg", "-q:v", "5", "-c:a", "pcm_s16le", "-metadata", "title=Before"});
    EXPECT_FALSE(path.empty());
    return path;
}

// A format tag as ffprobe reads it.
std::string Probe(const std::string& file, const std::string& tag) {
    const std::string command = "ffprobe -v error -show_entries format_tags=" + tag +
                                " -of default=noprint_wrappers=1:nokey=1 '" + file + "'";
    return CommandAnswer(command);
}

class PanesEngineTest : public MainWindowWorld {
protected:
    void SetUp() override {
        MainWindowWorld::SetUp();
        ProcessSettings.FadeFlags = 0; // a file starts and stops at once
        BuildForm(
            {.realEngine = true, .layTools = false, .afterSettings = [] { ProcessSettings.FadeFlags = 0; }});
        form->show();
        avi = dir.write("clip.avi", Slurp(LongAvi()));
    }
    IEngine& Engine() { return *form->Engine(); }
    int Slot() { return form->State().Slot; }
    std::int64_t Position() { return Engine().Position(Slot()); }
    // Types into the name field and saves; the position just before the save.
    std::int64_t SaveName(const QString& text) {
        auto* name = form->findChild<QLineEdit*>(QStringLiteral("ed_name"));
        auto* save = form->findChild<QPushButton*>(QStringLiteral("btAviTagSave"));
        // The page takes the file's tags from the event loop once it is shown.
        EXPECT_TRUE(name && save && WaitFor([&] { return name->isEnabled(); }, kDeadlineMs));
        name->setText(text);
        EXPECT_TRUE(save->isEnabled());
        const std::int64_t before = Position();
        save->click();
        return before;
    }

    FakeShellDialogs shell;
    TDialogsOverride shellOverride{shell};
    std::string avi;
};

TEST_F(PanesEngineTest, ATagSavedWhilePlayingIsInTheFileAndPlaybackGoesOnWhereItWas) {
    ASSERT_TRUE(form->ExecCommand(cmPlayFile, 0, avi));
    ASSERT_TRUE(form->ExecCommand(cmTagEditor, 0));
    ASSERT_TRUE(WaitFor([&] { return Engine().IsPlaying(Slot()) && Position() > 2000; }, kDeadlineMs));

    const std::int64_t before = SaveName("Written while playing");
    EXPECT_TRUE(shell.errors.empty());
    TINFO_tags tags;
    ASSERT_EQ(ReadAviInfoTags(avi, tags), itOk);
    EXPECT_EQ(tags.items[0], "Written while playing");
    EXPECT_EQ(Probe(avi, "title"), "Written while playing");

    // It runs again from where it stood: the first position it reports once the seek is done is
    // that position, plus what it played since.
    QElapsedTimer sinceSave;
    sinceSave.start();
    std::int64_t after = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            after = Position();
            return Engine().IsPlaying(Slot()) && after >= before - kResumeToleranceMs;
        },
        kDeadlineMs));
    EXPECT_NEAR(static_cast<double>(after), static_cast<double>(before),
                static_cast<double>(kResumeToleranceMs + sinceSave.elapsed()));
    const std::int64_t later = after + 300;
    EXPECT_TRUE(WaitFor([&] { return Position() > later; }, kDeadlineMs)) << "it plays on";
    EXPECT_EQ(form->State().CurrentFile, avi);
    EXPECT_EQ(form->State().Buttons.PlayPauseTag, cmPause);
}

TEST_F(PanesEngineTest, APausedFileStaysPausedWhereItWas) {
    ASSERT_TRUE(form->ExecCommand(cmPlayFile, 0, avi));
    ASSERT_TRUE(WaitFor([&] { return Engine().IsPlaying(Slot()) && Position() > 1500; }, kDeadlineMs));
    ASSERT_TRUE(form->ExecCommand(cmPause, 0));
    ASSERT_TRUE(WaitFor([&] { return !Engine().IsPlaying(Slot()); }, kDeadlineMs));
    ASSERT_TRUE(form->ExecCommand(cmTagEditor, 0));

    const std::int64_t before = SaveName("Written while paused");
    TINFO_tags tags;
    ASSERT_EQ(ReadAviInfoTags(avi, tags), itOk);
    EXPECT_EQ(tags.items[0], "Written while paused");
    EXPECT_EQ(Probe(avi, "title"), "Written while paused");

    ASSERT_TRUE(WaitFor([&] { return std::llabs(Position() - before) <= kResumeToleranceMs; }, kDeadlineMs))
        << Position() << " against " << before;
    WaitFor([] { return false; }, 700);
    EXPECT_TRUE(Engine().IsOpened(Slot()));
    EXPECT_FALSE(Engine().IsPlaying(Slot()));
    EXPECT_LE(std::llabs(Position() - before), kResumeToleranceMs);
    EXPECT_EQ(form->State().Buttons.PlayPauseTag, cmPlay);
}

} // namespace
} // namespace qv
