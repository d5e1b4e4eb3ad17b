/*
 * Places the main window's client rectangle in two steps: PlaceWindowRect takes size and place
 * from the configured rules, then FitOnScreens fits that rectangle plus its frame onto the screen
 * it overlaps most. Sums run in 64 bits and are clamped back into the 32-bit range, so large
 * coordinates or margins cannot wrap around. VideoFitSize adds up the sizes of the parts shown
 * around a video picture.
 */
#include "windows/main/WindowPlacement.h"

#include <algorithm>

namespace qv {
namespace {

std::int64_t Overlap(const TWindowRect& a, const TWindowRect& b) {
    const std::int64_t w = std::min<std::int64_t>(std::int64_t{a.X} + a.W, std::int64_t{b.X} + b.W) -
                           std::max<std::int64_t>(a.X, b.X);
    const std::int64_t h = std::min<std::int64_t>(std::int64_t{a.Y} + a.H, std::int64_t{b.Y} + b.H) -
                           std::max<std::int64_t>(a.Y, b.Y);
    // Rectangles that only touch or do not meet give 0, because w or h is then zero or negative.
    return w > 0 && h > 0 ? w * h : 0;
}

// The start of a span of length `length` inside [start, start + room): at `at` when it fits,
// else moved in; a span longer than the room starts with it.
std::int32_t Inside(std::int64_t at, std::int64_t length, std::int64_t start, std::int64_t room) {
    // For example, length 300 in a room of 1000 starting at 0, asked at 800, is clamped to 700; a
    // length of 1200 starts at 0.
    if (length >= room) return static_cast<std::int32_t>(start);
    return static_cast<std::int32_t>(std::clamp(at, start, start + room - length));
}

std::int32_t Clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

TWindowRect PlaceWindowRect(const TPlacementInput& in, const TWindowRect& primaryArea) {
    TWindowRect r = in.Current;
    // KeepSize skips only the size rules; the place rules below still apply.
    if (!in.KeepSize) {
        switch (in.SizeRule) {
        case 0:
            r.W = in.Lister.W;
            r.H = in.Lister.H;
            break;
        case 1:
            r.W = 500;
            r.H = 350;
            break;
        case 2:
            r.W = in.Saved.W;
            r.H = in.Saved.H;
            break;
        default:
            break;
        }
    }
    switch (in.PosRule) {
    case 0:
        r.X = in.Lister.X;
        r.Y = in.Lister.Y;
        break;
    case 1: // centred on the primary screen, rounded toward zero
        // For example, an area at 0 that is 1920 wide and a window 500 wide give x = 710; a window
        // wider than the area gets a start left of the area.
        r.X = Clamp32(std::int64_t{primaryArea.X} + (std::int64_t{primaryArea.W} - r.W) / 2);
        r.Y = Clamp32(std::int64_t{primaryArea.Y} + (std::int64_t{primaryArea.H} - r.H) / 2);
        break;
    case 2:
        r.X = in.Saved.X;
        r.Y = in.Saved.Y;
        break;
    default:
        break;
    }
    return r;
}

TWindowRect FitOnScreens(const TWindowRect& r, const TScreens& screens, const TFrameMargins& frame,
                         std::int32_t minW, std::int32_t minH) {
    // With no screens the rectangle comes back unchanged.
    if (screens.Areas.empty()) return r;
    const std::int64_t frameW = std::int64_t{frame.Left} + frame.Right;
    const std::int64_t frameH = std::int64_t{frame.Top} + frame.Bottom;
    // The client size is raised to the minimum and to at least 1 before the frame is added to form
    // the outer rectangle.
    std::int64_t w = std::max<std::int64_t>({r.W, minW, 1});
    std::int64_t h = std::max<std::int64_t>({r.H, minH, 1});
    const TWindowRect outer{Clamp32(std::int64_t{r.X} - frame.Left), Clamp32(std::int64_t{r.Y} - frame.Top),
                            Clamp32(w + frameW), Clamp32(h + frameH)};

    // The screen the window covers most; none at all: the primary screen, centred.
    std::size_t best = std::min(screens.Primary, screens.Areas.size() - 1);
    std::int64_t bestArea = 0;
    for (std::size_t i = 0; i < screens.Areas.size(); ++i) {
        const std::int64_t a = Overlap(outer, screens.Areas[i]);
        // Only a strictly larger overlap wins, so a tie keeps the earlier screen; with no overlap
        // at all, best stays the primary index, capped at the last screen.
        if (a > bestArea) {
            bestArea = a;
            best = i;
        }
    }
    const TWindowRect& s = screens.Areas[best];
    // Shrinks the client to the room the screen leaves beside the frame, but never below the
    // minimum, so a minimum larger than the screen still wins and Inside then puts the frame at
    // the screen's start.
    w = std::max<std::int64_t>(std::min<std::int64_t>(w, s.W - frameW), std::max(minW, 1));
    h = std::max<std::int64_t>(std::min<std::int64_t>(h, s.H - frameH), std::max(minH, 1));
    const std::int64_t outerW = w + frameW;
    const std::int64_t outerH = h + frameH;

    // Where the frame goes, and the client inside it.
    std::int64_t x = 0, y = 0;
    // A window that overlaps no screen is centred on the primary screen; otherwise it keeps its
    // place unless it sticks out.
    if (bestArea == 0) {
        x = Inside(s.X + (s.W - outerW) / 2, outerW, s.X, s.W);
        y = Inside(s.Y + (s.H - outerH) / 2, outerH, s.Y, s.H);
    } else {
        x = Inside(outer.X, outerW, s.X, s.W);
        y = Inside(outer.Y, outerH, s.Y, s.H);
    }
    // Turns frame coordinates back into client ones by adding the left and top margins.
    return {Clamp32(x + frame.Left), Clamp32(y + frame.Top), Clamp32(w), Clamp32(h)};
}

void VideoFitSize(const TVideoFit& fit, std::int32_t& w, std::int32_t& h) {
    // Negative parts count as 0; for example, video 640 x 360, tools 200, menu 20, remote 40 and
    // status 22 give 840 x 442.
    w = Clamp32(std::int64_t{std::max(fit.VideoW, 0)} + std::max(fit.ToolsW, 0));
    h = Clamp32(std::int64_t{std::max(fit.VideoH, 0)} + std::max(fit.MenuH, 0) + std::max(fit.RemoteH, 0) +
                std::max(fit.StatusH, 0));
}

} // namespace qv
