// The host's exit in process (a program of its own: it happens once per process): the file
// manager's main window hides while the full player plays with "keep playing" on; the player
// records where it was and closes, the record is clear, the viewer it hid is left to the file
// manager, and only then the launcher is started with "restore ITEM POSITION". The launcher here
// is a script beside the library that writes down its arguments.
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "ListerHostFixture.h"
#include "config/PluginSettPath.h"
#include "engine/EngineFixtures.h"
#include "engine/MediaEngineFast.h"
#include "platform/IniFile.h"
#include "plugin/HostExit.h"
#include "plugin/ListLoad.h"
#include "windows/main/CommandCodes.h"
#include "windows/main/QuorvistaForm.h"

namespace qv {
namespace {

using namespace qv::test;

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetApp);

using HostExit = TListerWorld;

TEST_F(HostExit, TheMainWindowsHideHandsThePlayingFileToTheLauncher) {
    const std::string launcher = plugin_ + "QVcontrol";
    const std::string args = dir_->file("launcher-args.txt");
    {
        std::ofstream script(launcher);
        script << "#!/bin/sh\necho \"$@\" > '" << args << "'\n";
    }
    ::chmod(launcher.c_str(), 0755);
    ASSERT_TRUE(ini::WriteString(SettingsFile, "EVENT_APP", "NOEXIT", "1"));

    TFakeViewer viewer;
    ASSERT_NE(ListerLoad(viewer.viewport, LongToneFile()), nullptr);
    viewer.form->show();
    const std::vector<ZIDezeZeva*> players = ListerPlayers();
    ASSERT_EQ(players.size(), 1u);
    ZIDezeZeva* player = players.front();
    ASSERT_TRUE(WaitFor([&] { return player->Engine() && player->Engine()->Position(player->State().Slot) > 1500; }, 8000));
    const std::int64_t before = player->Engine()->Position(player->State().Slot);
    ProcessSettings.TimeMode = true; // the remaining-time display, kept only at the library's end

    main_->hide(); // the file manager closes
    EXPECT_TRUE(ListerPlayers().empty());
    EXPECT_EQ(Record().PlayerWnd(), 0u);
    // The file manager closes its viewer itself: the library does not.
    EXPECT_TRUE(viewer.form->testAttribute(Qt::WA_DontShowOnScreen));
    EXPECT_NE(Record().ListerWnd(), 0u);
    EXPECT_EQ(ini::ReadValue(SettingsFile, "INTERFACE", "TIME_MODE").value_or(""), "1");

    ASSERT_TRUE(WaitFor([&] { return FileExists(args) && !Slurp(args).empty(); }, 5000));
    int item = -1;
    long long position = -1;
    ASSERT_EQ(std::sscanf(Slurp(args).c_str(), "restore %d %lld", &item, &position), 2) << Slurp(args);
    EXPECT_EQ(item, 0);
    EXPECT_NEAR(static_cast<double>(position), static_cast<double>(before), 1000.0);

    // Once only: the exit handler that comes later does nothing more.
    std::filesystem::remove(args);
    RunHostExit();
    Run(200);
    EXPECT_FALSE(FileExists(args));
    delete viewer.form;
}

} // namespace
} // namespace qv
