// Codes, values and event shapes shared by the full engine, the quick-view engine and their
// owners. Volume levels keep the player's historical unit: hundredths of a decibel, 0 = full
// volume, -10000 = silence; the user's 0..100 scale maps onto -6000..0.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qv {

// The third argument of OnStateChange.
enum TStateCode : int { scStopped = 0, scOpened = 1, scPaused = 3, scClosed = 4, scRunning = 8 };

// GetPlayState's answer.
enum TPlayState : int { psNone = -1, psStopped = 0, psRunning = 1, psPaused = 3 };

// Bits of the process-wide fade switches (the settings M_STARTFADE, M_STOPFADE, M_SEEKFADE).
enum TFadeFlag : std::uint8_t { ffStartFade = 1, ffStopFade = 2, ffSeekFade = 4 };

// What FadeOut does once the volume is down.
enum TFadeMode : int { fmClose = 1, fmStop = 2, fmPause = 3 };

// Aspect modes of the video: the values of the ARATIO setting and of the "Stretched",
// "On width", "On height" menu items.
enum TAspectMode : int { amStretched = 0, amLetterBox = 1, amCrop = 2 };

// Graph events of a slot, by their historical numbers: end of stream, stream error, the
// stream-control notifications (which no GStreamer message raises; kept for the dispatch), a
// changed length and a clock whose provider went away.
enum TGraphEvent : int {
    EC_COMPLETE = 1,
    EC_STREAM_ERROR_STOPPED = 6,
    EC_STREAM_CONTROL_STOPPED = 26,
    EC_STREAM_CONTROL_STARTED = 27,
    EC_CLOCK_UNSET = 0x51,
    EC_LENGTH_CHANGED = 0x54,
};

// Step report codes of OpenMedia (the interface text is 3000 + code).
enum TOpenCode : int {
    ocInvalidSlot = 0,
    ocPrepareStart = 1,
    ocPrepareDone = 2,
    ocCreateStream = 3,
    ocVideoMixer = 4,
    ocGraphBuilder = 5,
    ocAudioDevice = 6,
    ocMidiDevice = 7,
    ocPcmTap = 8,
    ocLinkVideo = 9,
    ocTryRender = 10,
    ocRenderStarted = 11,
    ocVideoWindow = 12,
    ocStartPlaying = 13,
    ocEvents = 14,
    ocCreated = 15,
    ocEngineError = 100,
    ocAudioDeviceError = 101,
};

inline constexpr int kLevelSilence = -10000;
inline constexpr int kLevelFloor = -6000; // what volume 0 maps to, and where fades stop
inline constexpr int kQuickSlot = -100;   // the slot number every quick-view engine event carries

// A native window id (X11 window, or whatever the owner's toolkit hands out); 0 is none.
using TVideoWindow = std::uintptr_t;

// left, top, right, bottom: the owners pass client rectangles that start at 0,0, so right and
// bottom are the width and the height.
struct TVideoRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// One element of a slot's pipeline as the filter menu lists it.
struct TFilterEntry {
    std::string name;
    bool hasProperties = false;
};

// One property of an element, as the properties dialog shows it (values read when it opens).
struct TFilterProperty {
    std::string name;
    std::string typeName;
    std::string value;
    std::string blurb;
    bool writable = false;
};

using TProgressEvent =
    std::function<void(int slot, const std::string& fileName, bool ok, int code, int step, double elapsedMs)>;
using TStateChangeEvent = std::function<void(int slot, bool active, int state)>;
using TFileChangeEvent = std::function<void(int slot, const std::string& fileName, bool opened)>;
using TCompleteEvent = std::function<void(bool& closeIt, int slot)>;
using TTickEvent = std::function<void(int slot)>;
using TGetVideoRectEvent = std::function<void(TVideoRect& rect)>;
using TVideoSizeEvent = std::function<void(int slot, const std::string& fileName, int width, int height)>;
using TVideoRectEvent = std::function<void(const std::string& fileName, TVideoRect& rect)>;
// PCM of a slot, on a streaming thread: interleaved samples, their size in bytes, bits per
// sample, sample rate, channel count, the slot, and the buffer's stream time in milliseconds.
using TPCMDataEvent =
    std::function<void(const std::uint8_t* data, std::uint32_t size, std::uint8_t bits, std::uint32_t rate,
                       std::uint8_t channels, int slot, std::uint32_t timeMs)>;
// The windows implement the properties dialog: caption, the properties, and a setter that
// writes one value (true when the element took it).
using TFilterPropertiesEvent =
    std::function<void(const std::string& caption, const std::vector<TFilterProperty>& properties,
                       const std::function<bool(const std::string& name, const std::string& value)>& apply)>;
// Shows or hides the pointer over a slot's video (the owner's widget does it).
using TShowCursorEvent = std::function<void(int slot, bool visible)>;

// User volume 0..100 (clamped) to a level: volume * 60 - 6000.
int VolumeToLevel(int volume);
// A level to the linear gain of a volume element: 10^(level / 2000); 0 at -10000 and below.
double LevelToGain(int level);
// Nearest integer, halves to even (the rounding of every position and percentage).
std::int64_t RoundHalfEven(double value);
// A count of a coarser time unit (milliseconds, 100-ns units) in nanoseconds, held at the
// 64-bit limits: the callers pass whatever they were given.
std::int64_t ToNanoseconds(std::int64_t count, std::int64_t nsPerCount);
// SeekPercent's target in 100-ns units: round(durationMs / 100 * percent * 10000), halves to even.
std::int64_t PercentSeekUnits(std::int64_t durationMs, double percent);
// FadePeriod for a fade speed: round(6000 / speed) within 60..5999, above becomes 5400.
int FadePeriodForSpeed(int speed);
// Level change per fade iteration: round(6000 / period) within 1..99.
int FadeStepForPeriod(int period);
// The levels a fade passes through, one per iteration, the first one included. Down: from the
// level before the fade, step by step while the level is -6000 or more (the last one is below
// -6000). Up: from -6000 step by step while the level is at or below target, the last one held
// at target (which may itself be below -6000).
std::vector<int> FadeDownLevels(int from, int step);
std::vector<int> FadeUpLevels(int target, int step);

} // namespace qv
