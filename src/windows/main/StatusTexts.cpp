/*
 * Turns a bitmask of parts and a snapshot of the window's facts into an ordered list of targets
 * with their texts, with no widgets involved. Times go through a shared helper, so the seek
 * preview and the current position produce the same three effects; the volume needs an engine and
 * the caption needs a normal view.
 */
#include "windows/main/StatusTexts.h"

#include <cmath>

#include "core/MediaKinds.h"

namespace qv {

std::string VolumeText(const std::string& word, std::int32_t volume) {
    // "volume" and 80 give "volume 80%"; the number is not clamped.
    return word + " " + std::to_string(volume) + "%";
}

std::vector<TStatusEffect> StatusEffects(std::uint8_t parts, const TStatusData& data, const TStatusFacts& f) {
    std::vector<TStatusEffect> out;
    // With nothing open, the time panel and the display get kNoTimeText and the OSD gets nothing;
    // otherwise the OSD shows the same text as the display.
    const auto times = [&](std::int64_t position, bool remaining) {
        if (!f.Opened) {
            out.push_back({TStatusTarget::TimePanel, kNoTimeText});
            out.push_back({TStatusTarget::Display, kNoTimeText});
            return;
        }
        const std::string elapsed = FormatTimeText(position, f.DurationMs, false, true);
        out.push_back({TStatusTarget::TimePanel, elapsed});
        const std::string shown = remaining ? FormatTimeText(position, f.DurationMs, true, true) : elapsed;
        out.push_back({TStatusTarget::Display, shown});
        out.push_back({TStatusTarget::OsdTime, shown});
    };
    if (parts & usSeekPreview) {
        // Halves to even, as every rounding of the player.
        const double t = std::nearbyint(static_cast<double>(f.DurationMs) / 100.0 * data.Value);
        // The preview always shows elapsed time, whatever TimeMode says.
        times(static_cast<std::int64_t>(t), false);
    }
    if ((parts & usCaption) && !f.QuickView) out.push_back({TStatusTarget::Caption, {}});
    if (parts & usMessage) out.push_back({TStatusTarget::Message, data.Text});
    if (parts & usTime) times(f.PositionMs, f.TimeMode);
    // Without an engine no volume effect is produced, so neither the panel nor the OSD changes.
    if ((parts & usVolume) && f.HasEngine) {
        const std::string text = VolumeText(f.VolumeWord, f.Volume);
        out.push_back({TStatusTarget::VolumePanel, text});
        out.push_back({TStatusTarget::OsdEvent, text});
    }
    return out;
}

} // namespace qv
