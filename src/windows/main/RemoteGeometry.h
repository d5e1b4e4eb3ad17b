// Where things are on the remote panel a_pnl_Remote, without widgets: its buttons, the title
// line, the position and volume bars with their thumbs, the strips repainted when a bar moves,
// and the bars' values under the pointer. W and H are the panel's client width and height; the
// border is the panel's inner margin (4 in the themed look, else 0).
#pragma once

#include <cstdint>

namespace qv {

struct TRect {
    std::int32_t X = 0, Y = 0, W = 0, H = 0;
    std::int32_t Right() const { return X + W; }  // one past the last column
    std::int32_t Bottom() const { return Y + H; } // one past the last row
    bool Contains(std::int32_t x, std::int32_t y) const { return x >= X && x < X + W && y >= Y && y < Y + H; }
    bool operator==(const TRect&) const = default;
};

// The parts of the panel (FormResize): bt_ControlState 26 pixels in from the right border,
// bt_PlayList 22 pixels left of it, the title line as wide as bt_PlayList's left less 10, the
// transport buttons and the position display in a row below the title.
struct TRemoteLayout {
    TRect Title;
    TRect ControlState;
    TRect PlayList;
    TRect Buttons[5]; // bt_Open, bt_Stop, bt_PlayPause, bt_Mute, bt_Shot
    TRect Display;
    TRect PositionInput; // where the position bar takes the mouse (track and thumb)
    TRect VolumeInput;
};
// buttonW and buttonH: the transport buttons' size (30 x 25; the button strip's pictures are
// narrower), in the order of TRemoteLayout::Buttons.
struct TButtonSizes {
    std::int32_t W[5] = {30, 30, 30, 30, 30};
    std::int32_t H = 25;
};
TRemoteLayout RemoteLayout(std::int32_t w, std::int32_t h, std::int32_t border, const TButtonSizes& sizes = {});

// The position bar: its track, and its thumb's centre (the left end while nothing is open).
TRect PositionTrack(std::int32_t w, std::int32_t h);
std::int32_t PositionThumbX(std::int32_t w, bool opened, std::int32_t seekPercent);
// The volume bar: one pixel per percent.
TRect VolumeTrack(std::int32_t w, std::int32_t h);
std::int32_t VolumeThumbX(std::int32_t w, std::int32_t volume);
// The plain thumbs (12 x 12 push-button frames) and the themed ones of size cx x cy.
TRect PositionThumb(std::int32_t w, std::int32_t h, std::int32_t x);
TRect VolumeThumb(std::int32_t w, std::int32_t h, std::int32_t x);
TRect ThemedPositionThumb(std::int32_t h, std::int32_t x, std::int32_t cx, std::int32_t cy);
TRect ThemedVolumeThumb(std::int32_t h, std::int32_t x, std::int32_t cx, std::int32_t cy);

// The strips painted again when a bar's value changes.
TRect PositionBarStrip(std::int32_t w, std::int32_t h);
TRect VolumeBarStrip(std::int32_t w, std::int32_t h);

// The bars' values under the pointer at panel x.
std::int32_t PositionPercentAt(std::int32_t w, std::int32_t x);
std::int32_t VolumeAt(std::int32_t w, std::int32_t x);

// The base line of the time scale above the position bar, and its width.
inline std::int32_t TimeScaleY(std::int32_t h) { return h - 20; }
inline std::int32_t TimeScaleWidth(std::int32_t w) { return w - 15; }

} // namespace qv
