// The file manager's preview of a video file (ListGetPreviewBitmap): a frame near the middle of
// the file, stretched to the full width of a width x height picture and centred vertically (a
// frame taller than the box loses its top and bottom), on black. The picture is the caller's.
#pragma once

#include <QImage>

#include <string>

namespace qv {

// Sides from 1 to this are drawn; others give no picture (a huge box would take gigabytes).
inline constexpr int kPreviewMaxSide = 4096;

// A null image for a file that is no video by its kind (or that [FILEEXT] of settingsFile does
// not take), a file without a picture, or a box out of range.
QImage PreviewBitmap(const std::string& fileName, int width, int height, const std::string& settingsFile);

} // namespace qv
