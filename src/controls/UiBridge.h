// The player's plain values in the toolkit's terms: colours of the settings file (TColor, with
// the system colours of the desktop's palette), font descriptions and 24-bit bitmaps. Windows
// keep the plain values and convert only to paint, so that an unchanged "clWindow" is written
// back as "clWindow", not as the colour it had on this desktop.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPalette>

#include "config/ColorText.h"
#include "config/TextStyles.h"
#include "engine/FrameCapture.h"

namespace qv {

// The colour to paint with: RGB colours as they are, system colours from palette (the
// application's when none is given), clNone transparent, clDefault invalid (the caller's own).
QColor ToQColor(TColor color, const QPalette& palette);
QColor ToQColor(TColor color);
// An RGB colour of the settings file.
TColor FromQColor(const QColor& color);

// The font of a description (a size of 0 or less keeps the default font's size), and back.
QFont ToQFont(const TFontDesc& desc);
QColor FontColor(const TFontDesc& desc);
// Name, size and style from font; the colour stays desc's own.
void CaptureFont(const QFont& font, TFontDesc& desc);

// A copy of the bitmap as an image of the same bytes per pixel (BGR, top row first), and back.
QImage ToQImage(const TBitmap24& bitmap);
TBitmap24 FromQImage(const QImage& image);

} // namespace qv
