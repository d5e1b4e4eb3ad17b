// The engine's arithmetic: volume levels, fade timing, rounding, video placement, device lists.
#include <gtest/gtest.h>

#include <tuple>

#include "engine/EngineTypes.h"
#include "engine/MediaDevices.h"
#include "engine/VideoOutput.h"

namespace qv {
namespace {

// Volumes are in hundredths of a decibel, 60 for each point below 100: 80 gives (80 - 100) * 60 =
// -1200. Volumes of 0 or less stay at -6000, and above 100 stay at 0.
TEST(EngineRules, VolumeMapsOntoSixtyDecibels) {
    const std::pair<int, int> cases[] = {{-5, -6000}, {0, -6000}, {1, -5940},
                                         {80, -1200}, {100, 0},   {150, 0}};
    for (const auto& [volume, level] : cases)
        EXPECT_EQ(VolumeToLevel(volume), level) << volume;
    EXPECT_DOUBLE_EQ(LevelToGain(0), 1.0);
    // -2000 hundredths is -20 dB, a tenth of the amplitude. At -10000 and below the gain is
    // exactly zero, not merely small.
    EXPECT_DOUBLE_EQ(LevelToGain(-2000), 0.1);
    EXPECT_DOUBLE_EQ(LevelToGain(-10000), 0.0);
    EXPECT_DOUBLE_EQ(LevelToGain(-20000), 0.0);
}

TEST(EngineRules, FadeSpeedGivesPeriodAndStep) {
    struct Case {
        int speed, period, step;
    };
    // Each case fits a period of 6000 / speed kept between 60 and 5400, and a step of 6000 /
    // period kept at most 99. So 50 gives 120 and 50, while 1 gives 6000, which is cut to 5400
    // with a step of 1. A speed of 0 or less acts as 1.
    const Case cases[] = {
        {600, 60, 99},                              // the engine's own setting: 100 capped to 99
        {50, 120, 50}, {2, 3000, 2},  {1, 5400, 1}, // 6000 is beyond 5999
        {0, 5400, 1},  {-3, 5400, 1}, {100, 60, 99},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FadePeriodForSpeed(c.speed), c.period) << c.speed;
        // The step is derived from the period, not the speed, so this chains both functions just
        // as a caller would.
        EXPECT_EQ(FadeStepForPeriod(FadePeriodForSpeed(c.speed)), c.step) << c.speed;
    }
}

// Only an exact half goes to the even neighbour (0.5 to 0, 2.5 to 2). 2.4999 still rounds down,
// and 1e9 must come back exact as a 64-bit integer.
TEST(EngineRules, RoundsHalvesToEven) {
    const std::pair<double, std::int64_t> cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},
                                                     {-1.5, -2}, {2.4999, 2}, {1e9, 1000000000}};
    for (const auto& [value, rounded] : cases)
        EXPECT_EQ(RoundHalfEven(value), rounded) << value;
    // SeekPercent(50) on a file of 200000 ms: 1000000000 units of 100 ns.
    EXPECT_EQ(RoundHalfEven(200000.0 / 100 * 50 * 10000), 1000000000);
}

TEST(EngineRules, SeekTargetsRoundHalvesToEvenAndNeverOverflow) {
    struct Case {
        std::int64_t durationMs;
        double percent;
        std::int64_t units;
    };
    // The result is in 100 ns units. 1 ms at 0.025 % is 0.00025 ms, which is 2.5 units and rounds
    // to the even 2. A percentage of 1e30 saturates instead of wrapping.
    const Case cases[] = {
        {200000, 50, 1000000000}, // 100000 ms
        {1, 0.025, 2},            // 2.5 units
        {1, 0.055, 6},            // 5.5 units
        {1, 0.125, 12},           // 12.5 units
        {1000, -10, -1000000},    // no range check: the pipeline gets what the caller gives
        {200000, 1e30, INT64_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PercentSeekUnits(c.durationMs, c.percent), c.units) << c.durationMs << " " << c.percent;

    // The conversion saturates at both ends. INT64_MAX / 50 times 100 would overflow, so it gives
    // INT64_MAX, while small negative counts scale normally.
    const std::int64_t ms = 1000000, unit = 100;
    const std::tuple<std::int64_t, std::int64_t, std::int64_t> toNs[] = {
        {1500, ms, 1500000000},
        {INT32_MAX, ms, std::int64_t{INT32_MAX} * ms},
        {INT64_MAX, ms, INT64_MAX},
        {INT64_MIN, ms, INT64_MIN},
        {INT64_MAX / 50, unit, INT64_MAX},
        {-7, unit, -700},
    };
    for (const auto& [count, factor, ns] : toNs)
        EXPECT_EQ(ToNanoseconds(count, factor), ns) << count << " x " << factor;
}

TEST(EngineRules, VideoIsPlacedByTheAspectMode) {
    struct Case {
        const char* name;
        int mode;
        TVideoRect rect;
        int w, h, parN, parD;
        TVideoPlacement want;
    };
    // Letter box scales the frame to fit inside and centres it: 160x120 in a 320x120 window leaves
    // 80 columns on each side. Crop scales it to fill the window: 160x120 in 320x120 becomes
    // 320x240, which cuts 120 window rows, that is 60 frame rows, split 30 above and 30 below.
    const Case cases[] = {
        {"stretched",
         amStretched,
         {0, 0, 320, 120},
         160,
         120,
         1,
         1,
         {0, 0, 320, 120, 0, 0, 0, 0, {}, 0, 0, 0, 0}},
        {"letter box, wide window",
         amLetterBox,
         {0, 0, 320, 120},
         160,
         120,
         1,
         1,
         {80, 0, 160, 120, 0, 0, 0, 0, {}, 80, 0, 80, 0}},
        {"letter box, tall window",
         amLetterBox,
         {10, 5, 160, 240},
         160,
         120,
         1,
         1,
         {10, 65, 160, 120, 0, 0, 0, 0, {}, 0, 60, 0, 60}},
        {"letter box, wide pixels",
         amLetterBox,
         {0, 0, 200, 200},
         100,
         100,
         2,
         1,
         {0, 50, 200, 100, 0, 0, 0, 0, {}, 0, 50, 0, 50}},
        {"crop, wide window",
         amCrop,
         {0, 0, 320, 120},
         160,
         120,
         1,
         1,
         {0, 0, 320, 120, 0, 0, 30, 30, {}, 0, 0, 0, 0}},
        {"crop, tall window",
         amCrop,
         {0, 0, 160, 240},
         160,
         120,
         1,
         1,
         {0, 0, 160, 240, 40, 40, 0, 0, {}, 0, 0, 0, 0}},
        {"no size yet", amLetterBox, {0, 0, 0, 0}, 160, 120, 1, 1, {0, 0, 0, 0, 0, 0, 0, 0, {}, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With a 2/1 pixel aspect ratio, the 100x100 frame shows as 200x100. That is why it sits
        // 50 rows down in a 200x200 window.
        const TVideoPlacement p = PlaceVideo(c.mode, c.rect, c.w, c.h, c.parN, c.parD);
        EXPECT_EQ(p.x, c.want.x);
        EXPECT_EQ(p.y, c.want.y);
        EXPECT_EQ(p.width, c.want.width);
        EXPECT_EQ(p.height, c.want.height);
        EXPECT_EQ(p.cropLeft, c.want.cropLeft);
        EXPECT_EQ(p.cropRight, c.want.cropRight);
        EXPECT_EQ(p.cropTop, c.want.cropTop);
        EXPECT_EQ(p.cropBottom, c.want.cropBottom);
        // Whatever the mode, the area is always the full rectangle passed in, never the placed
        // video.
        EXPECT_EQ(p.area.right, c.rect.right); // the whole rectangle, for the letter box's borders
        EXPECT_EQ(p.area.bottom, c.rect.bottom);
        // The letter box's borders in the frame's own pixels.
        EXPECT_EQ(p.boxLeft, c.want.boxLeft);
        EXPECT_EQ(p.boxTop, c.want.boxTop);
        EXPECT_EQ(p.boxRight, c.want.boxRight);
        EXPECT_EQ(p.boxBottom, c.want.boxBottom);
    }
}

// An empty list holds only the given no-renderer text. A non-empty list drops that text, puts the
// default device first and keeps the names in their order.
TEST(EngineRules, DeviceListsBeginWithTheDefault) {
    EXPECT_EQ(DeviceListTexts({}, kNoAudioRendererText),
              std::vector<std::string>{"< No audio renderer preset>"});
    EXPECT_EQ(DeviceListTexts({}, kNoMidiRendererText),
              std::vector<std::string>{"< No MIDI renderer preset>"});
    EXPECT_EQ(DeviceListTexts({"A", "B", "C"}, kNoAudioRendererText),
              (std::vector<std::string>{"< Default device >", "A", "B", "C"}));
}

} // namespace
} // namespace qv
