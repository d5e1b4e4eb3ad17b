/*
 * Converts the settings' colours, font descriptions and 24-bit bitmaps to Qt's QColor, QFont and
 * QImage and back. A TColor is read as blue, green and red bytes from high to low, or, with its
 * top bit set, as a system-colour index looked up in kSysColors against a palette. Bitmaps are
 * copied row by row, leaving out the row padding; FromQImage also turns the image's top-down rows
 * into the bitmap's bottom-up order.
 */
#include "controls/UiBridge.h"

#include <QApplication>

#include <cstring>
#include <utility>

namespace qv {
namespace {

// Windows' system-colour indexes and the palette entries that stand for them.
struct TSysColor {
    int index;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};
// Looked up by linear search on index; an index missing here, such as 25 or any above 30, falls
// back to the active window colour.
constexpr TSysColor kSysColors[] = {
    {0, QPalette::Active, QPalette::Mid},             // scroll bar
    {1, QPalette::Active, QPalette::Window},          // desktop
    {2, QPalette::Active, QPalette::Highlight},       // active caption
    {3, QPalette::Inactive, QPalette::Highlight},     // inactive caption
    {4, QPalette::Active, QPalette::Window},          // menu
    {5, QPalette::Active, QPalette::Base},            // window
    {6, QPalette::Active, QPalette::Shadow},          // window frame
    {7, QPalette::Active, QPalette::WindowText},      // menu text
    {8, QPalette::Active, QPalette::Text},            // window text
    {9, QPalette::Active, QPalette::HighlightedText}, // caption text
    {10, QPalette::Active, QPalette::Window},         // active border
    {11, QPalette::Inactive, QPalette::Window},       // inactive border
    {12, QPalette::Active, QPalette::Dark},           // application workspace
    {13, QPalette::Active, QPalette::Highlight},
    {14, QPalette::Active, QPalette::HighlightedText},
    {15, QPalette::Active, QPalette::Button}, // button face
    {16, QPalette::Active, QPalette::Dark},   // button shadow
    {17, QPalette::Disabled, QPalette::Text}, // grey text
    {18, QPalette::Active, QPalette::ButtonText},
    {19, QPalette::Inactive, QPalette::HighlightedText}, // inactive caption text
    {20, QPalette::Active, QPalette::Light},             // button highlight
    {21, QPalette::Active, QPalette::Shadow},            // 3D dark shadow
    {22, QPalette::Active, QPalette::Midlight},          // 3D light
    {23, QPalette::Active, QPalette::ToolTipText},       // info text
    {24, QPalette::Active, QPalette::ToolTipBase},       // info background
    {26, QPalette::Active, QPalette::Link},              // hot light
    {27, QPalette::Active, QPalette::Highlight},         // gradient active caption
    {28, QPalette::Inactive, QPalette::Highlight},       // gradient inactive caption
    {29, QPalette::Active, QPalette::Highlight},         // menu highlight
    {30, QPalette::Active, QPalette::Window},            // menu bar
};

} // namespace

QColor ToQColor(TColor color, const QPalette& palette) {
    // Checked before the system-colour bit so the two special values never reach the decoding
    // below.
    if (color == clNone) return QColor(Qt::transparent);
    if (color == clDefault) return QColor();
    // Only the low byte is the index, e.g. 0x80000005 gives index 5, the active palette's Base.
    if (color & 0x80000000u) {
        const int index = static_cast<int>(color & 0xFF);
        for (const TSysColor& s : kSysColors)
            if (s.index == index) return palette.color(s.group, s.role);
        return palette.color(QPalette::Active, QPalette::Window);
    }
    // Red is the lowest byte: 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

QColor ToQColor(TColor color) {
    return ToQColor(color, QApplication::palette());
}

TColor FromQColor(const QColor& color) {
    // toRgb first brings HSV or other specs to RGB; alpha is dropped, and the result never has the
    // top bit set, so it is always a plain RGB colour.
    const QColor rgb = color.toRgb();
    return static_cast<TColor>(rgb.red()) | (static_cast<TColor>(rgb.green()) << 8) |
           (static_cast<TColor>(rgb.blue()) << 16);
}

QFont ToQFont(const TFontDesc& desc) {
    // Starting from the application font lets an empty name or a size of 0 or less keep its family
    // and size.
    QFont font = QApplication::font();
    if (!desc.Name.empty()) font.setFamily(QString::fromStdString(desc.Name));
    if (desc.Size > 0) font.setPointSize(desc.Size);
    font.setBold(desc.Style & fsBold);
    font.setItalic(desc.Style & fsItalic);
    font.setUnderline(desc.Style & fsUnderline);
    font.setStrikeOut(desc.Style & fsStrikeOut);
    return font;
}

QColor FontColor(const TFontDesc& desc) {
    return ToQColor(desc.Color);
}

void CaptureFont(const QFont& font, TFontDesc& desc) {
    desc.Name = font.family().toStdString();
    // pointSize is -1 for a font sized in pixels; desc then keeps its old size.
    if (font.pointSize() > 0) desc.Size = font.pointSize();
    // Style is rebuilt from the four flags alone, so any other bits it held are cleared.
    desc.Style = static_cast<std::uint8_t>((font.bold() ? fsBold : 0) | (font.italic() ? fsItalic : 0) |
                                           (font.underline() ? fsUnderline : 0) |
                                           (font.strikeOut() ? fsStrikeOut : 0));
}

QImage ToQImage(const TBitmap24& bitmap) {
    // An empty bitmap, or one whose Bits are shorter than its rows need, gives a null image.
    if (bitmap.Width <= 0 || bitmap.Height <= 0 ||
        bitmap.Bits.size() <
            static_cast<std::size_t>(bitmap.RowBytes()) * static_cast<std::size_t>(bitmap.Height))
        return {};
    QImage image(bitmap.Width, bitmap.Height, QImage::Format_BGR888);
    // Only Width * 3 bytes of each row are copied, so the bitmap's padding never reaches the
    // image.
    const auto rowBytes = static_cast<std::size_t>(bitmap.Width) * 3;
    for (int y = 0; y < bitmap.Height; ++y)
        std::memcpy(image.scanLine(y), bitmap.Pixel(0, y), rowBytes);
    return image;
}

TBitmap24 FromQImage(const QImage& image) {
    TBitmap24 bitmap;
    if (image.isNull()) return bitmap;
    // Any source format is converted to BGR888 first; alpha is lost.
    const QImage bgr = image.convertToFormat(QImage::Format_BGR888);
    bitmap.Width = bgr.width();
    bitmap.Height = bgr.height();
    // Zero-filled, so the padding bytes at the end of each row are 0.
    bitmap.Bits.assign(static_cast<std::size_t>(bitmap.RowBytes()) * static_cast<std::size_t>(bitmap.Height),
                       0);
    const auto rowBytes = static_cast<std::size_t>(bitmap.Width) * 3;
    for (int y = 0; y < bitmap.Height; ++y) // the bitmap's rows run bottom-up
        std::memcpy(bitmap.Bits.data() + static_cast<std::size_t>(bitmap.Height - 1 - y) * bitmap.RowBytes(),
                    bgr.constScanLine(y), rowBytes);
    return bitmap;
}

} // namespace qv
