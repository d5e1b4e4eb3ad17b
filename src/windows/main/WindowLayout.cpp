#include "windows/main/WindowLayout.h"

#include <algorithm>

#include "platform/FileSys.h"
#include "windows/main/CommandCodes.h"

namespace qv {
namespace {

constexpr std::uint8_t Without(std::uint8_t flags, std::uint8_t bit) {
    return static_cast<std::uint8_t>(flags & ~bit);
}

// The tools pane is never narrower than this (its designed minimum).
constexpr std::int32_t kToolsMinWidth = 110;

} // namespace

TFlagChange ShowToolsRule(std::uint8_t flags, bool video, bool on) {
    if (!video || on) return {static_cast<std::uint8_t>(flags | vfTools), true};
    return {Without(flags, vfTools), true};
}

TFlagChange FullScreenRule(std::uint8_t flags, bool video, bool on) {
    if (on && !video) return {Without(flags, vfFullScreen), false};
    return {on ? static_cast<std::uint8_t>(flags | vfFullScreen) : Without(flags, vfFullScreen), true};
}

TFlagChange ShowRemoteRule(std::uint8_t flags, bool video, bool remoteVisible, bool on) {
    if (!video) return {static_cast<std::uint8_t>(flags | vfRemote), !remoteVisible};
    return {on ? static_cast<std::uint8_t>(flags | vfRemote) : Without(flags, vfRemote), true};
}

bool OsdAllowed(std::uint8_t osdMode, bool fullScreen, bool video) {
    return video && (osdMode == 2 || (osdMode == 1 && fullScreen));
}

TLayoutPlan PlanLayout(const TLayoutInput& in) {
    TLayoutPlan p;
    std::uint8_t flags = in.Flags;
    const bool video = in.Video;

    // Full screen: only over a video, and a wish that cannot be granted is dropped.
    if (!video) flags = Without(flags, vfFullScreen);
    const bool full = (flags & vfFullScreen) != 0;
    p.EnterFullScreen = full && !in.FullScreenNow;
    p.LeaveFullScreen = !full && in.FullScreenNow;
    p.FullScreen = full;

    // The remote panel; over a video the tools pane goes with it and comes back as it was.
    p.ShowOnVideo = in.ShowOnVideo;
    if (video) {
        const bool remote = (flags & vfRemote) != 0;
        if (remote && !in.RemoteVisibleNow) {
            flags = p.ShowOnVideo ? static_cast<std::uint8_t>(flags | vfTools) : Without(flags, vfTools);
        } else if (!remote && in.RemoteVisibleNow) {
            p.ShowOnVideo = in.ToolsVisibleNow;
            flags = Without(flags, vfTools);
        }
        p.RemoteVisible = remote;
    } else {
        p.RemoteVisible = true;
    }

    // The tools pane: beside the video at its remembered width, or the whole area.
    p.ToolsWidth = in.ToolsWidth;
    if (video) {
        p.ToolsVisible = (flags & vfTools) != 0;
        // A pane as wide as the area would leave no room for the picture. (Before the area has a
        // width there is nothing to compare with, and the width is not cut again and again.)
        if (in.MainWidth > 0 && p.ToolsWidth >= in.MainWidth - 50)
            p.ToolsWidth = std::max(p.ToolsWidth / 3, kToolsMinWidth);
    } else {
        p.ToolsVisible = true;
        p.ToolsFill = true;
    }

    p.PlayListEnabled = video;
    p.PlayListDown = p.ToolsVisible;
    p.ControlState2Visible = !p.RemoteVisible;
    p.MinWidth = p.RemoteVisible ? 430 : 0;
    p.MinHeight = p.ToolsVisible ? 300 : 0;
    p.OsdVisible = OsdAllowed(in.OsdMode, full, video);
    p.Flags = flags;
    return p;
}

TCaption CaptionText(THostMode mode, const std::string& currentFile, bool longName) {
    const char* prefix = nullptr;
    switch (mode) {
    case THostMode::InLister:
        prefix = "Lister (Quorvista)-[";
        break;
    case THostMode::Standalone:
        prefix = "Quorvista player-[";
        break;
    case THostMode::QuickView:
        return {};
    }
    const std::string shown = longName ? currentFile : std::string(NamePart(currentFile));
    return {true, prefix + shown + "]"};
}

TSkinRect SkinButtonRect(TSkinButton b, TSkinRow r) {
    // Columns 0..24, 25..54, 55..84, 85..104, 105..124.
    static constexpr std::array<std::array<int, 2>, kSkinButtons> kColumns = {{
        {0, 25},
        {25, 30},
        {55, 30},
        {85, 20},
        {105, 20},
    }};
    const auto& c = kColumns[static_cast<std::size_t>(std::clamp<int>(b, 0, kSkinButtons - 1))];
    return {c[0], 20 * std::clamp<int>(r, 0, kSkinRows - 1), c[1], 20};
}

} // namespace qv
