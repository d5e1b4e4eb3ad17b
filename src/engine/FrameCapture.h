// Still pictures of video files, decoded afresh from the file (never taken from a playing slot),
// and the blend the display panels paint with.
//
// A grabbed frame is a 24-bit bitmap in the layout of a device-independent bitmap: BGR pixels,
// rows bottom-up, each row padded to a multiple of 4 bytes; square pixels, the frame's own width
// and height.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qv {

struct TBitmap24 {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Bits; // Height rows of RowBytes(), the bottom row first

    int RowBytes() const { return (Width * 3 + 3) & ~3; }
    // B, G, R of the pixel at column x of row y counted from the top.
    const std::uint8_t* Pixel(int x, int y) const {
        return Bits.data() + static_cast<std::size_t>(Height - 1 - y) * RowBytes() +
               static_cast<std::size_t>(x) * 3;
    }
};

// How long a grab waits while nothing moves: nothing read from the file, no frame decoded (or
// passed over on the way to the time asked), no message from the pipeline. A grab that keeps moving takes the time it needs
// (the frame just before a key frame of a long group of pictures is decoded from the key frame
// before it), one that stands still gives up.
inline constexpr int kGrabPatienceMs = 5000;

// The frame shown at timeSec seconds of the file's first video stream; none for a missing file,
// a file without video, or a time the file does not reach.
std::optional<TBitmap24> GrabFrame(const std::string& fileName, double timeSec,
                                   int patienceMs = kGrabPatienceMs);
// Length in seconds of the file (its longest stream), 0 when unknown.
double FirstStreamLength(const std::string& fileName);

// Given a frame's size in square pixels, sets the size it is scaled to on its way out of the
// decoder (scaling there is much cheaper than converting the full picture and scaling it then).
// Called once, on a streaming thread.
using TFrameSizer = std::function<void(int& width, int& height)>;
// A frame near the middle of the file: the key frame nearest to it (before or after), as a
// picture of the file is all that is asked for and a key frame needs nothing else decoded; none
// when the length is unknown or no frame comes. Without a sizer the frame keeps its own size.
std::optional<TBitmap24> GrabThumbnail(const std::string& fileName, const TFrameSizer& sizer = {},
                                       int patienceMs = kGrabPatienceMs);

// dest := a * (32 - alpha) / 32 + b * alpha / 32, byte by byte over the whole pixel memory,
// rounded down; alpha 0 leaves dest alone. Nothing is written unless the three bitmaps have
// a's size and alpha is within 0..32.
void BlendBitmaps(const TBitmap24& a, const TBitmap24& b, TBitmap24& dest, int alpha);

// Where a frame of w x h goes in a preview box of width x height: stretched to the full width,
// centred vertically, yOffset rows down (negative when the frame is taller than the box and
// its top and bottom are cut), destHeight rows high.
struct TPreviewPlacement {
    int yOffset = 0;
    int destHeight = 0;
};
TPreviewPlacement PreviewPlacement(int width, int height, int frameWidth, int frameHeight);

} // namespace qv
