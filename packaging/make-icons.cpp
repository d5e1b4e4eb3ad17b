// make-icons FOLDER SIZE...: the player's icon written as FOLDER/quorvista.svg and as
// FOLDER/<SIZE>x<SIZE>/quorvista.png for each size (the desktop's hicolor sizes).
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>

#include "controls/ProductIcon.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make-icons FOLDER SIZE...\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    QFile svg(folder + QStringLiteral("/quorvista.svg"));
    if (!svg.open(QIODevice::WriteOnly | QIODevice::Truncate) || svg.write(qv::ProductIconSvg().toUtf8()) < 0) return 1;
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 8 || size > 1024) return 2;
        const QString dir = folder + QStringLiteral("/%1x%1").arg(size);
        QDir().mkpath(dir);
        if (!qv::ProductIconPicture(size).save(dir + QStringLiteral("/quorvista.png"), "PNG")) return 1;
    }
    return 0;
}
