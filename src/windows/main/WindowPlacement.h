// Where the main window goes and how large it is, decided without widgets.
//
// Rectangles here are the window's client area (X, Y: its top-left corner on the screen; W, H: its
// size), what the window saves and restores: the frame around it is the window manager's, and a
// window given a frame's place or size back would move or grow by the frame at every start.
//
// Every size and place the player computes (the file manager's viewer rectangle, the saved one,
// the video's size) is kept on the screens: a window larger than its screen is made to fit it, a
// window reaching past the screen's edges is moved inside, and a window that lies on no screen at
// all (saved on a monitor that is gone) is centred on the primary screen. The client is never made
// smaller than the window's minimum size.
#pragma once

#include <cstdint>
#include <vector>

#include "windows/main/IPlayerWindow.h"

namespace qv {

// The frame around the client area (the window manager's decoration), 0 where unknown.
struct TFrameMargins {
    std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The screens' work areas (without panels and docks) and which one is the primary screen.
struct TScreens {
    std::vector<TWindowRect> Areas;
    std::size_t Primary = 0;
};

// PlaceWindow's inputs (a player in the file manager's viewer).
struct TPlacementInput {
    std::int32_t SizeRule = 1; // INTERFACE/INT_SIZE: 0 the viewer's size, 1 500 x 350, 2 the saved size
    std::int32_t PosRule = 0;  // INTERFACE/INT_POS: 0 the viewer's place, 1 centred, 2 the saved place
    TWindowRect Lister;        // the viewer window's rectangle
    TWindowRect Saved;         // INT_SZ_X, INT_SZ_Y, INT_SZ_W, INT_SZ_H (each the current value when absent)
    TWindowRect Current;
    bool KeepSize = false;     // the size already follows the video (a video shown, VIDEOSIZE on)
};

// The rectangle by the rules, before it is kept on the screens. A rule value the player does not
// know keeps the current size or place.
TWindowRect PlaceWindowRect(const TPlacementInput& in, const TWindowRect& primaryArea);

// r kept on the screens (see above) with its frame round it; minW and minH: the client's minimum
// size.
TWindowRect FitOnScreens(const TWindowRect& r, const TScreens& screens, const TFrameMargins& frame,
                         std::int32_t minW = 0, std::int32_t minH = 0);

// The client size that shows a video picture of videoW x videoH at its own size: the picture,
// plus the tools pane and its splitter beside it when shown, plus the menu, the remote panel (when
// shown) and the status bar below it. The widths and heights given are those of the parts shown.
struct TVideoFit {
    std::int32_t VideoW = 0, VideoH = 0;
    std::int32_t ToolsW = 0;    // tools pane and splitter, 0 when hidden
    std::int32_t MenuH = 0;     // 0 in full screen
    std::int32_t RemoteH = 0;   // 0 when hidden
    std::int32_t StatusH = 0;
};
void VideoFitSize(const TVideoFit& fit, std::int32_t& w, std::int32_t& h);

} // namespace qv
