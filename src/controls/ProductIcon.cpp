/*
 * Keeps the icon's shapes and colours once, as constants, and uses them twice: ProductIconSvg
 * writes them into an SVG text and ProductIconPicture paints the same shapes with QPainter on a
 * 256-unit canvas scaled to the asked size. ProductIcon gathers painted pictures of several sizes
 * into one QIcon.
 */
#include "controls/ProductIcon.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace qv {
namespace {

// On a 256 x 256 canvas: a rounded square with a blue gradient, a white ring with a tail (a Q),
// and a play triangle inside the ring.
constexpr double kTile = 16, kTileSize = 224, kCorner = 48;
// The tile's gradient runs from kTop at its top edge to kBottom at its bottom edge.
const QColor kTop(0x2a, 0x8f, 0xbd), kBottom(0x0d, 0x3b, 0x66);
// With a stroke 20 wide around radius 70 the ring covers 60 to 80 units from its centre at (122,
// 122).
constexpr double kRingX = 122, kRingY = 122, kRingR = 70, kRingWidth = 20;
// The tail runs at 45 degrees toward the lower right; its round cap adds 11 units past (192, 192),
// still inside the tile's edge at 240.
constexpr double kTailX1 = 150, kTailY1 = 150, kTailX2 = 192, kTailY2 = 192, kTailWidth = 22;
const QColor kPlay(0xff, 0xb4, 0x00);
// The triangle points right, its tip at y = 122, level with the ring's centre.
const QPointF kTriangle[] = {{104, 88}, {104, 156}, {160, 122}};

} // namespace

QString ProductIconSvg() {
    // Each of the two templates is filled before they are joined, so the second one's %1 is not
    // taken by the first one's values; an arg call fills every copy of the lowest placeholder
    // left, so %3 gives both x and y of the tile and %4 both width and height.
    return QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
               "  <defs>\n"
               "    <linearGradient id=\"tile\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">\n"
               "      <stop offset=\"0\" stop-color=\"%1\"/>\n"
               "      <stop offset=\"1\" stop-color=\"%2\"/>\n"
               "    </linearGradient>\n"
               "  </defs>\n"
               "  <rect x=\"%3\" y=\"%3\" width=\"%4\" height=\"%4\" rx=\"%5\" fill=\"url(#tile)\"/>\n"
               "  <circle cx=\"%6\" cy=\"%7\" r=\"%8\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"%9\"/>\n")
               .arg(kTop.name(), kBottom.name())
               .arg(kTile)
               .arg(kTileSize)
               .arg(kCorner)
               .arg(kRingX)
               .arg(kRingY)
               .arg(kRingR)
               .arg(kRingWidth) +
           QStringLiteral("  <line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"#ffffff\" stroke-width=\"%5\" "
                          "stroke-linecap=\"round\"/>\n"
                          "  <polygon points=\"%6,%7 %8,%9 %10,%11\" fill=\"%12\"/>\n"
                          "</svg>\n")
               .arg(kTailX1)
               .arg(kTailY1)
               .arg(kTailX2)
               .arg(kTailY2)
               .arg(kTailWidth)
               .arg(kTriangle[0].x())
               .arg(kTriangle[0].y())
               .arg(kTriangle[1].x())
               .arg(kTriangle[1].y())
               .arg(kTriangle[2].x())
               .arg(kTriangle[2].y())
               .arg(kPlay.name());
}

// The transparent fill leaves the corners outside the rounded tile see-through.
QImage ProductIconPicture(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // All drawing below uses 256-unit coordinates; for size 32 the factor is 0.125, so the ring's
    // radius of 70 is 8.75 pixels.
    p.scale(size / 256.0, size / 256.0);
    // The gradient spans the tile's own top and bottom, 16 to 240, as the SVG's gradient from 0 to
    // 1 spans its rectangle.
    QLinearGradient tile(0, kTile, 0, kTile + kTileSize);
    tile.setColorAt(0, kTop);
    tile.setColorAt(1, kBottom);
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(kTile, kTile, kTileSize, kTileSize), kCorner, kCorner);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, kRingWidth));
    p.drawEllipse(QPointF(kRingX, kRingY), kRingR, kRingR);
    p.setPen(QPen(Qt::white, kTailWidth, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(kTailX1, kTailY1), QPointF(kTailX2, kTailY2));
    p.setPen(Qt::NoPen);
    p.setBrush(kPlay);
    p.drawPolygon(kTriangle, 3);
    return image;
}


QIcon ProductIcon() {
    QIcon icon;
    // Each size is painted on its own rather than scaled from one picture, so small sizes are
    // antialiased at their own resolution.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(ProductIconPicture(size)));
    return icon;
}

} // namespace qv
