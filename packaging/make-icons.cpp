// make-icons FOLDER SIZE...: the player's icon, drawn once here, written as FOLDER/quorvista.svg
// and as FOLDER/<SIZE>x<SIZE>/quorvista.png for each size (the desktop's hicolor sizes). The SVG
// is written from the same numbers as the pictures, so the two never differ.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace {

// On a 256 x 256 canvas: a rounded square with a blue gradient, a white ring with a tail (a Q),
// and a play triangle inside the ring.
constexpr double kTile = 16, kTileSize = 224, kCorner = 48;
const QColor kTop(0x2a, 0x8f, 0xbd), kBottom(0x0d, 0x3b, 0x66);
constexpr double kRingX = 122, kRingY = 122, kRingR = 70, kRingWidth = 20;
constexpr double kTailX1 = 150, kTailY1 = 150, kTailX2 = 192, kTailY2 = 192, kTailWidth = 22;
const QColor kPlay(0xff, 0xb4, 0x00);
const QPointF kTriangle[] = {{104, 88}, {104, 156}, {160, 122}};

QString Svg() {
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

QImage Picture(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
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

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make-icons FOLDER SIZE...\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    QFile svg(folder + QStringLiteral("/quorvista.svg"));
    if (!svg.open(QIODevice::WriteOnly | QIODevice::Truncate) || svg.write(Svg().toUtf8()) < 0) return 1;
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 8 || size > 1024) return 2;
        const QString dir = folder + QStringLiteral("/%1x%1").arg(size);
        QDir().mkpath(dir);
        if (!Picture(size).save(dir + QStringLiteral("/quorvista.png"), "PNG")) return 1;
    }
    return 0;
}
