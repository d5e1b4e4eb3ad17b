// What the window shows, decided without widgets: UpdateStatus's texts in their order, the title
// line's scroll, the time scale's labels, the remote panel's bars, the OSD's rectangles, the tray
// icon's frames and the balloon's texts.
#include <gtest/gtest.h>

#include "windows/main/OsdLayout.h"
#include "windows/main/RemoteGeometry.h"
#include "windows/main/StatusTexts.h"
#include "windows/main/TimeScale.h"
#include "windows/main/TitleScroller.h"
#include "windows/main/TrayAnimator.h"

namespace qv {
namespace {

using T = TStatusTarget;
using Effects = std::vector<TStatusEffect>;

TStatusFacts Playing() {
    TStatusFacts f;
    f.Opened = true;
    f.HasEngine = true;
    f.PositionMs = 61000;
    f.DurationMs = 185000;
    f.Volume = 80;
    return f;
}

TEST(UpdateStatus, PartsAreHandledInTheirOrder) {
    const Effects all = StatusEffects(usSeekPreview | usCaption | usMessage | usTime | usVolume,
                                      {"opened", 50}, Playing());
    const Effects want = {
        {T::TimePanel, "01:32"}, {T::Display, "01:32"},  {T::OsdTime, "01:32"},      // the preview
        {T::Caption, ""},        {T::Message, "opened"},                             //
        {T::TimePanel, "01:01"}, {T::Display, "01:01"},  {T::OsdTime, "01:01"},      // the time
        {T::VolumePanel, "volume 80%"}, {T::OsdEvent, "volume 80%"},                 // the volume
    };
    EXPECT_EQ(all, want);
    EXPECT_TRUE(StatusEffects(0x04, {}, Playing()).empty()); // no part of its own
}

TEST(UpdateStatus, TimeModeTurnsTheDisplayToTheRemainingTimeButNotTheStatusBar) {
    TStatusFacts f = Playing();
    f.TimeMode = true;
    EXPECT_EQ(StatusEffects(usTime | 0x04, {}, f),
              (Effects{{T::TimePanel, "01:01"}, {T::Display, "-02:04"}, {T::OsdTime, "-02:04"}}));
    // Dragging the position bar always shows the elapsed time of the previewed position.
    EXPECT_EQ(StatusEffects(usSeekPreview, {"", 100}, f),
              (Effects{{T::TimePanel, "03:05"}, {T::Display, "03:05"}, {T::OsdTime, "03:05"}}));
    // A file of an hour or more shows hours.
    f.DurationMs = 2 * 3600000;
    f.PositionMs = 3723000;
    EXPECT_EQ(StatusEffects(usTime, {}, f).front().Text, "1:02:03");
}

TEST(UpdateStatus, WithoutAFileAnEngineOrACaptionTheirPartsSayLess) {
    TStatusFacts f;
    EXPECT_EQ(StatusEffects(usTime, {}, f), (Effects{{T::TimePanel, "0:00:00"}, {T::Display, "0:00:00"}}));
    EXPECT_TRUE(StatusEffects(usVolume, {}, f).empty()); // no engine yet
    f.HasEngine = true;
    EXPECT_EQ(StatusEffects(usVolume, {}, f), (Effects{{T::VolumePanel, "volume 0%"}, {T::OsdEvent, "volume 0%"}}));
    f.QuickView = true;
    EXPECT_TRUE(StatusEffects(usCaption, {}, f).empty());
    f.VolumeWord = "Lautst\xC3\xA4rke";
    EXPECT_EQ(StatusEffects(usVolume, {}, f).front().Text, "Lautst\xC3\xA4rke 0%");
}

// Ticks until the title comes to rest (Tick() answers false), at most limit.
int TicksToRest(TTitleScroller& s, int limit = 5000) {
    for (int i = 1; i <= limit; ++i) {
        s.Tick();
        if (s.Pause() > 0) return i;
    }
    return -1;
}

TEST(TitleScroll, ANarrowTitlePassesOnceThenCirclesAndRests) {
    TTitleScroller s;
    s.SetText(100, 300);
    EXPECT_EQ(s.X(), 300);
    EXPECT_EQ(s.DrawPositions(), std::vector<std::int32_t>{300}); // coming in: drawn once
    // From 300 to 15 without resting, on to the left edge, round to 300, and to 15 again.
    EXPECT_EQ(TicksToRest(s), 285 + 15 + 1 + 285);
    EXPECT_EQ(s.X(), 15);
    EXPECT_EQ(s.DrawPositions(), std::vector<std::int32_t>{15});
    int still = 0;
    while (!s.Tick())
        ++still;
    EXPECT_EQ(still, TTitleScroller::kRestTicks); // 1.2 s at 30 ms
    EXPECT_EQ(s.X(), 14);
    // Circling: drawn a second time one panel width to the left.
    EXPECT_EQ(s.DrawPositions(), (std::vector<std::int32_t>{14, -286}));
    EXPECT_EQ(TicksToRest(s), 15 + 285);
}

TEST(TitleScroll, AWideTitleRunsThroughWithoutRests) {
    for (const std::int32_t width : {400, 300}) { // exactly the panel's width runs as a wide one
        SCOPED_TRACE(width);
        TTitleScroller s;
        s.SetText(width, 300);
        int ticks = 0;
        do {
            ASSERT_TRUE(s.Tick());
            ASSERT_EQ(s.DrawPositions().size(), 1u);
            ++ticks;
        } while (s.X() != 300);
        // Its end passes the left edge, and x < -width wraps at once to the right edge.
        EXPECT_EQ(ticks, 300 + width + 1);
        EXPECT_EQ(TicksToRest(s, 3000), -1);
    }
    EXPECT_FALSE(TTitleScroller::StartsFor(5)); // five characters never start the scroll
    EXPECT_TRUE(TTitleScroller::StartsFor(6));
}

TEST(TimeScale, LabelsSpreadOverTheWidthInTheFilesUnits) {
    using Labels = std::vector<std::string>;
    struct Case {
        const char* what;
        std::int64_t ms;
        Labels want;
    };
    const Case cases[] = {
        {"3:05: minutes and seconds, five intervals", 185000, {"0:00", "0:37", "1:14", "1:51", "2:28", "3:05"}},
        {"under a minute: four intervals", 45000, {"0:00", "0:11", "0:22", "0:33", "0:44"}},
        {"50 s: a step of 12.5 rounds to even", 50000, {"0:00", "0:12", "0:24", "0:36", "0:48"}},
        {"2:05 hours: hours and minutes", 7500000, {"0:00", "0:25", "0:50", "1:15", "1:40", "2:05"}},
        {"nothing known", 0, {"0:00", "0:00", "0:00", "0:00", "0:00"}},
    };
    for (const Case& c : cases) {
        const TTimeScale s = TimeScaleLayout(64, 600, c.ms, 24, 13);
        Labels texts;
        for (const TTimeScaleLabel& l : s.Labels)
            texts.push_back(l.Text);
        EXPECT_EQ(texts, c.want) << c.what;
    }
    const TTimeScale s = TimeScaleLayout(64, 600, 185000, 24, 13);
    // The first label stands 5 in, the inner ones centred on their mark, the last one inside.
    std::vector<std::int32_t> xs;
    for (const TTimeScaleLabel& l : s.Labels) {
        xs.push_back(l.X);
        EXPECT_EQ(l.Y, 64 - 13);
    }
    EXPECT_EQ(xs, (std::vector<std::int32_t>{5, 108, 228, 348, 468, 576}));
    ASSERT_EQ(s.Ticks.size(), 119u); // every 5 pixels from 10
    EXPECT_EQ(s.Ticks.front(), 10);
    EXPECT_EQ(s.Ticks.back(), 600);
    EXPECT_EQ(s.TickTop, 65);
    EXPECT_EQ(s.TickBottom, 68);
    // A label that cannot be measured gives no scale at all.
    EXPECT_TRUE(TimeScaleLayout(64, 600, 185000, 0, 13).Labels.empty());
    EXPECT_TRUE(TimeScaleLayout(64, 600, 185000, 0, 13).Ticks.empty());
}

TEST(RemotePanel, BarsThumbsAndTheValuesUnderThePointer) {
    const int w = 631, h = 84;
    EXPECT_EQ(PositionTrack(w, h), (TRect{10, 69, 611, 10}));
    EXPECT_EQ(VolumeTrack(w, h), (TRect{521, 34, 100, 10}));
    EXPECT_EQ(PositionThumbX(w, false, 50), 10); // nothing open: the left end
    EXPECT_EQ(PositionThumbX(w, true, 50), 316); // 305.5 rounds to even
    EXPECT_EQ(PositionThumbX(w, true, 100), 621);
    EXPECT_EQ(PositionThumb(w, h, 316), (TRect{310, 68, 12, 12}));
    EXPECT_EQ(VolumeThumbX(w, 80), 601);
    EXPECT_EQ(VolumeThumb(w, h, 601), (TRect{595, 33, 12, 12}));
    EXPECT_EQ(ThemedPositionThumb(h, 316, 13, 13), (TRect{310, 67, 13, 13}));
    EXPECT_EQ(PositionBarStrip(w, h), (TRect{0, 64, 631, 20}));
    EXPECT_EQ(VolumeBarStrip(w, h), (TRect{516, 29, 115, 20}));

    struct Case {
        int x, percent, volume;
    };
    const Case cases[] = {{-5, 0, 0}, {10, 0, 0}, {316, 50, 0}, {521, 84, 0}, {601, 97, 80}, {700, 100, 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(PositionPercentAt(w, c.x), c.percent) << c.x;
        EXPECT_EQ(VolumeAt(w, c.x), c.volume) << c.x;
    }
    // Every thumb position is what a press there gives back.
    for (int p = 0; p <= 100; ++p)
        ASSERT_EQ(PositionPercentAt(w, PositionThumbX(w, true, p)), p);
}

TEST(RemotePanel, ButtonsFollowTheRightBorder) {
    for (const int border : {0, 4}) {
        const TRemoteLayout l = RemoteLayout(631, 84, border);
        EXPECT_EQ(l.ControlState, (TRect{631 - border - 26, border, 22, 22}));
        EXPECT_EQ(l.PlayList.X, l.ControlState.X - 22);
        EXPECT_EQ(l.Title.X, border);
        EXPECT_EQ(l.Title.W, l.PlayList.X - 10);
        // Nothing of the button row reaches the time scale's ticks or the bars.
        EXPECT_LE(l.Display.Bottom(), TimeScaleY(84));
        EXPECT_LE(l.Display.Right(), VolumeTrack(631, 84).X);
    }
}

TEST(Osd, TheTimeSitsBottomLeftAndAnEventAtTheTopCentre) {
    EXPECT_EQ(OsdTimeRect(50, 20, false, 300), (TRect{10, 270, 50, 20}));
    EXPECT_EQ(OsdTimeRect(50, 20, true, 300), (TRect{10, 260, 65, 30})); // an outline takes room
    EXPECT_EQ(OsdEventRect(100, 20, true, 640), (TRect{262, 10, 115, 30}));
    EXPECT_EQ(OsdEventRect(101, 20, false, 640), (TRect{269, 10, 101, 20}));
}

TEST(Tray, FramesFollowThePlayStateWhileHidden) {
    TTrayAnimator a;
    EXPECT_FALSE(a.Set(-1, true, true, false)); // visible: no animation
    EXPECT_FALSE(a.Running());
    const auto frames = [&a](int n) {
        std::vector<int> out;
        bool stop = false;
        for (int i = 0; i < n; ++i)
            out.push_back(a.Tick(true, stop));
        return out;
    };
    ASSERT_TRUE(a.Set(-1, false, true, false));
    EXPECT_EQ(a.Period(), 300);
    EXPECT_EQ(frames(6), (std::vector<int>{0, 1, 2, 3, 0, 1}));
    ASSERT_TRUE(a.Set(-1, false, false, true));
    EXPECT_EQ(a.Period(), 1000);
    EXPECT_EQ(frames(4), (std::vector<int>{4, 5, 4, 5}));
    // Neither playing nor paused: the animation stays as it is.
    EXPECT_FALSE(a.Set(-1, false, false, false));
    EXPECT_EQ(a.Period(), 1000);
    ASSERT_TRUE(a.Set(300, false, false, false));
    // A tick that finds nothing open still shows its frame and ends the animation.
    bool stop = false;
    EXPECT_EQ(a.Tick(false, stop), 0);
    EXPECT_TRUE(stop);
    EXPECT_FALSE(a.Running());
}

TEST(Tray, BalloonTextsAreCutByCharacters) {
    EXPECT_EQ(BalloonText(std::string(255, 'a')), std::string(255, 'a'));
    EXPECT_EQ(BalloonText(std::string(256, 'a')), std::string(254, 'a') + "\xE2\x80\xA6");
    std::string accents;
    for (int i = 0; i < 300; ++i)
        accents += "\xC3\xA9";
    EXPECT_EQ(BalloonText(accents), accents.substr(0, 2 * 254) + "\xE2\x80\xA6");
    EXPECT_EQ(BalloonTitle(std::string(70, 't')), std::string(63, 't'));
    EXPECT_EQ(BalloonTitle("Quorvista"), "Quorvista");
}

} // namespace
} // namespace qv
