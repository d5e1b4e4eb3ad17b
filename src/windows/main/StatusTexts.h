// UpdateStatus decided without widgets: the one way the window reports time, volume, messages
// and caption changes, as a list of effects in the order the parts are handled. The status
// display applies them to the status bar, the position display, the caption and the OSD.
//
// Parts (bits of the first argument), handled in this order:
//   usSeekPreview 0x20  the time at Data.Value percent of the length, elapsed, on the status
//                       bar's time panel, the position display and the OSD (kind 0);
//   usCaption     0x10  the caption (not for a quick view);
//   usMessage     0x01  the message panel := Data.Text;
//   usTime        0x02  the elapsed time on the status bar; the display and the OSD show the
//                       remaining time instead while TIME_MODE is on;
//   usVolume      0x08  "volume N%" on the volume panel and the OSD (kind 1), only with an engine.
// Bit 0x04 is no part (callers pass 6 for the time).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

enum : std::uint8_t {
    usMessage = 0x01,
    usTime = 0x02,
    usVolume = 0x08,
    usCaption = 0x10,
    usSeekPreview = 0x20,
};

struct TStatusData {
    std::string Text;       // the message
    std::int32_t Value = 0; // the previewed position in percent
};

// What the window knows when it reports.
struct TStatusFacts {
    bool Opened = false; // the shown slot holds a file
    std::int64_t PositionMs = 0;
    std::int64_t DurationMs = 0;
    bool TimeMode = false; // TIME_MODE: remaining time on the display and the OSD
    bool HasEngine = false;
    bool QuickView = false;
    std::int32_t Volume = 0;
    std::string VolumeWord = "volume"; // text 2000
};

enum class TStatusTarget { TimePanel, Display, OsdTime, Caption, Message, VolumePanel, OsdEvent };

struct TStatusEffect {
    TStatusTarget Target;
    std::string Text;
    bool operator==(const TStatusEffect&) const = default;
};

std::vector<TStatusEffect> StatusEffects(std::uint8_t parts, const TStatusData& data, const TStatusFacts& facts);

// The time text with nothing open.
inline constexpr const char* kNoTimeText = "0:00:00";

// "volume 80%".
std::string VolumeText(const std::string& word, std::int32_t volume);

} // namespace qv
