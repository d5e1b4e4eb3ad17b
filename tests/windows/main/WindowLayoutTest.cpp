// The main window's layout rules without widgets: what requests do to ViewFlags (only a video
// may hide the panels or go to full screen, and a refused wish is not kept), what UpdateLayout
// makes of them, where the window is placed and how large it is (kept on the screens), the
// caption and the button strip's pictures.
#include <gtest/gtest.h>

#include "windows/main/CommandCodes.h"
#include "windows/main/WindowLayout.h"
#include "windows/main/WindowPlacement.h"

namespace qv {
namespace {

constexpr std::uint8_t kAll = vfFullScreen | vfTools | vfRemote;

TEST(ViewRequests, OnlyAVideoHidesPanelsOrGoesToFullScreen) {
    struct Case {
        const char* what;
        TFlagChange got;
        TFlagChange want;
    };
    const Case cases[] = {
        {"full screen over a song: refused, the wish cleared", FullScreenRule(vfRemote, false, true),
         {vfRemote, false}},
        {"a wish left from before is cleared too", FullScreenRule(kAll, false, true), {vfTools | vfRemote, false}},
        {"full screen over a video", FullScreenRule(vfRemote, true, true), {vfRemote | vfFullScreen, true}},
        {"leaving full screen", FullScreenRule(kAll, true, false), {vfTools | vfRemote, true}},
        {"hiding the tools pane over a song keeps it", ShowToolsRule(vfRemote, false, false),
         {vfRemote | vfTools, true}},
        {"hiding the tools pane over a video", ShowToolsRule(kAll, true, false), {vfFullScreen | vfRemote, true}},
        {"hiding the remote panel over a song: refused", ShowRemoteRule(vfTools, false, true, false),
         {vfTools | vfRemote, false}},
        {"a hidden panel over a song comes back", ShowRemoteRule(vfTools, false, false, false),
         {vfTools | vfRemote, true}},
        {"hiding the remote panel over a video", ShowRemoteRule(vfTools | vfRemote, true, true, false),
         {vfTools, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
}

TLayoutInput Input(std::uint8_t flags, bool video) {
    TLayoutInput in;
    in.Flags = flags;
    in.Video = video;
    in.ToolsWidth = 313;
    in.MainWidth = 631;
    return in;
}

TEST(UpdateLayout, ASongFillsTheWindowWithTheToolsPaneAndKeepsTheRemotePanel) {
    TLayoutInput in = Input(vfFullScreen, false); // neither panel wanted, full screen wished
    const TLayoutPlan p = PlanLayout(in);
    EXPECT_FALSE(p.EnterFullScreen);
    EXPECT_EQ(p.Flags & vfFullScreen, 0); // the next video does not jump to full screen
    EXPECT_TRUE(p.ToolsVisible);
    EXPECT_TRUE(p.ToolsFill);
    EXPECT_TRUE(p.RemoteVisible);
    EXPECT_FALSE(p.PlayListEnabled);
    EXPECT_TRUE(p.PlayListDown);
    EXPECT_FALSE(p.ControlState2Visible);
    EXPECT_EQ(p.MinWidth, 430);
    EXPECT_EQ(p.MinHeight, 300);
    EXPECT_FALSE(p.OsdVisible);
    // A song shown while in full screen (the previous file was a video) leaves it.
    in.FullScreenNow = true;
    EXPECT_TRUE(PlanLayout(in).LeaveFullScreen);
}

TEST(UpdateLayout, TheRemotePanelTakesTheToolsPaneAlongOverAVideo) {
    // Hiding the remote panel hides the tools pane too and remembers that it was shown.
    TLayoutInput in = Input(vfTools, true);
    TLayoutPlan p = PlanLayout(in);
    EXPECT_FALSE(p.RemoteVisible);
    EXPECT_FALSE(p.ToolsVisible);
    EXPECT_EQ(p.Flags, 0);
    EXPECT_TRUE(p.ShowOnVideo);
    EXPECT_TRUE(p.ControlState2Visible);
    EXPECT_EQ(p.MinWidth, 0);
    EXPECT_EQ(p.MinHeight, 0);

    // Shown again, it brings the pane back only when the pane was there before.
    for (const bool before : {true, false}) {
        SCOPED_TRACE(before);
        in = Input(vfRemote, true);
        in.RemoteVisibleNow = false;
        in.ToolsVisibleNow = false;
        in.ShowOnVideo = before;
        p = PlanLayout(in);
        EXPECT_TRUE(p.RemoteVisible);
        EXPECT_EQ(p.ToolsVisible, before);
        EXPECT_EQ((p.Flags & vfTools) != 0, before);
    }
    // Hidden while the pane was hidden: it stays hidden when the panel comes back.
    in = Input(0, true);
    in.ToolsVisibleNow = false;
    EXPECT_FALSE(PlanLayout(in).ShowOnVideo);
}

TEST(UpdateLayout, AToolsPaneTooWideForTheVideoShrinksToAThird) {
    struct Case {
        std::int32_t tools, main, want;
    };
    const Case cases[] = {
        {600, 620, 200}, // at least the area less 50: a third
        {570, 620, 190},
        {569, 618, 189},
        {567, 618, 567}, // narrower than that: kept
        {313, 0, 313},   // the area has no width yet: nothing to compare with
        {200, 150, 110}, // never narrower than the pane's minimum
    };
    for (const Case& c : cases) {
        TLayoutInput in = Input(vfTools | vfRemote, true);
        in.ToolsWidth = c.tools;
        in.MainWidth = c.main;
        const TLayoutPlan p = PlanLayout(in);
        EXPECT_EQ(p.ToolsWidth, c.want) << c.tools << " in " << c.main;
        // Laid out again, a kept width stays.
        in.ToolsWidth = p.ToolsWidth;
        if (c.main > 0 && c.want * 3 < c.main) {
            EXPECT_EQ(PlanLayout(in).ToolsWidth, p.ToolsWidth);
        }
    }
}

TEST(UpdateLayout, FullScreenAndTheOsdFollowTheFlagsOverAVideo) {
    TLayoutInput in = Input(vfFullScreen | vfRemote, true);
    TLayoutPlan p = PlanLayout(in);
    EXPECT_TRUE(p.EnterFullScreen);
    EXPECT_TRUE(p.FullScreen);
    in.FullScreenNow = true;
    p = PlanLayout(in);
    EXPECT_FALSE(p.EnterFullScreen); // already there
    in.Flags = vfRemote;
    EXPECT_TRUE(PlanLayout(in).LeaveFullScreen);

    struct Case {
        std::uint8_t mode;
        bool full, video, shown;
    };
    const Case cases[] = {
        {0, true, true, false},  {1, false, true, false}, {1, true, true, true},
        {2, false, true, true},  {2, true, false, false}, {7, true, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OsdAllowed(c.mode, c.full, c.video), c.shown)
            << int(c.mode) << " full " << c.full << " video " << c.video;
        TLayoutInput osd = Input(c.full ? vfFullScreen | vfRemote : vfRemote, c.video);
        osd.OsdMode = c.mode;
        EXPECT_EQ(PlanLayout(osd).OsdVisible, c.shown);
    }
}

const TScreens kTwoScreens{{{0, 0, 1024, 768}, {1024, 0, 800, 600}}, 0};
// Rectangles are client areas; the window manager's frame goes round them.
const TFrameMargins kFrame{2, 24, 2, 2};

TEST(PlaceWindow, TheRulesTakeTheViewerTheDesignOrTheSavedRectangle) {
    TPlacementInput in;
    in.Lister = {100, 50, 700, 500};
    in.Saved = {30, 40, 640, 480};
    in.Current = {0, 0, 631, 406};
    const TWindowRect primary{0, 0, 1024, 768};
    struct Case {
        int size, pos;
        bool keepSize;
        TWindowRect want;
    };
    const Case cases[] = {
        {0, 0, false, {100, 50, 700, 500}},
        {1, 0, false, {100, 50, 500, 350}},
        {2, 2, false, {30, 40, 640, 480}},
        {1, 1, false, {262, 209, 500, 350}}, // centred, rounded toward zero
        {2, 1, true, {196, 181, 631, 406}},  // the size follows the video: only the place changes
        {9, 9, false, {0, 0, 631, 406}},     // rules the player does not know: as it is
    };
    for (const Case& c : cases) {
        in.SizeRule = c.size;
        in.PosRule = c.pos;
        in.KeepSize = c.keepSize;
        EXPECT_EQ(PlaceWindowRect(in, primary), c.want) << c.size << "/" << c.pos;
    }
}

TEST(PlaceWindow, EveryRectangleIsKeptOnTheScreens) {
    struct Case {
        const char* what;
        TWindowRect in;
        TWindowRect want;
    };
    const Case cases[] = {
        {"on screen: as it is", {100, 100, 631, 406}, {100, 100, 631, 406}},
        {"on the second screen: as it is", {1100, 50, 500, 350}, {1100, 50, 500, 350}},
        {"past the right edge: moved in", {600, 100, 631, 406}, {391, 100, 631, 406}},
        {"mostly on the second screen, past its bottom", {1200, 500, 500, 350}, {1200, 248, 500, 350}},
        {"saved on a monitor that is gone: centred on the primary", {3000, 2000, 631, 406}, {196, 192, 631, 406}},
        {"larger than its screen: fitted", {0, 0, 1900, 1200}, {2, 24, 1020, 742}},
        {"above the top: the title bar comes back", {10, -300, 400, 400}, {10, 24, 400, 400}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitOnScreens(c.in, kTwoScreens, kFrame), c.want) << c.what;
    // Never below the window's minimum, even on a tiny screen.
    const TScreens tiny{{{0, 0, 320, 240}}, 0};
    EXPECT_EQ(FitOnScreens({0, 0, 631, 406}, tiny, kFrame, 430, 300), (TWindowRect{2, 24, 430, 300}));
    // Without screens (no display) nothing is known to move it by.
    EXPECT_EQ(FitOnScreens({5000, 5000, 10, 10}, TScreens{}, kFrame), (TWindowRect{5000, 5000, 10, 10}));
}

TEST(PlaceWindow, AVideoSizesTheClientToShowThePictureAtItsSize) {
    std::int32_t w = 0, h = 0;
    VideoFitSize({640, 480, 313 + 5, 22, 84, 20}, w, h);
    EXPECT_EQ(w, 958);
    EXPECT_EQ(h, 606);
    VideoFitSize({320, 240, 0, 0, 0, 20}, w, h); // panels hidden
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 260);
    // A picture larger than the screen gives a window that fits the screen.
    VideoFitSize({1920, 1080, 0, 22, 84, 20}, w, h);
    EXPECT_EQ(FitOnScreens({0, 0, w, h}, kTwoScreens, kFrame), (TWindowRect{2, 24, 1020, 742}));
}

TEST(Caption, ByTheHostsModeWithTheShortOrLongName) {
    struct Case {
        THostMode mode;
        bool longName;
        TCaption want;
    };
    const Case cases[] = {
        {THostMode::InLister, false, {true, "Lister (Quorvista)-[a b.mp3]"}},
        {THostMode::Standalone, false, {true, "Quorvista player-[a b.mp3]"}},
        {THostMode::Standalone, true, {true, "Quorvista player-[/music/a b.mp3]"}},
        {THostMode::QuickView, true, {false, ""}},
    };
    for (const Case& c : cases) {
        const TCaption got = CaptionText(c.mode, "/music/a b.mp3", c.longName);
        EXPECT_EQ(got.Set, c.want.Set);
        EXPECT_EQ(got.Text, c.want.Text);
    }
    EXPECT_EQ(CaptionText(THostMode::Standalone, "", false).Text, "Quorvista player-[]");
}

TEST(SkinStrip, EachButtonHasFourRowsOfItsColumn) {
    EXPECT_EQ(SkinButtonRect(sbOpen, srUp), (TSkinRect{0, 0, 25, 20}));
    EXPECT_EQ(SkinButtonRect(sbStop, srDown), (TSkinRect{25, 20, 30, 20}));
    EXPECT_EQ(SkinButtonRect(sbPlayPause, srMouse), (TSkinRect{55, 40, 30, 20}));
    EXPECT_EQ(SkinButtonRect(sbPlayList, srDisabled), (TSkinRect{85, 60, 20, 20}));
    const TSkinRect last = SkinButtonRect(sbState, srDisabled);
    EXPECT_EQ(last.X + last.W, kSkinStripWidth);
    EXPECT_EQ(last.Y + last.H, kSkinStripHeight);
}

} // namespace
} // namespace qv
