// quorvista-thumbnailer -s SIZE INPUT OUTPUT.png
//
// The freedesktop thumbnailer of video files: the frame in the middle of the file, fitted into a
// SIZE x SIZE box as the file manager's preview is (stretched to the full width, centred
// vertically, the frame's top and bottom cut when it is taller than the box), written as PNG
// without the unpainted rows. Only files of the player's video kind, and those the [FILEEXT]
// section of the player's settings takes (MP4, MKV, WebM, MOV ... by default), are taken, as for
// the preview. Exit status 0 when the picture was written.
#include <QImage>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/MediaKinds.h"
#include "engine/FrameCapture.h"
#include "platform/FileSys.h"
#include "platform/ModulePath.h"
#include "platform/SettingsLocation.h"

#ifndef QV_PLUGIN_FROM_BIN
#define QV_PLUGIN_FROM_BIN "."
#endif

namespace {

int Usage() {
    std::fprintf(stderr, "usage: quorvista-thumbnailer -s SIZE INPUT OUTPUT.png\n");
    return 2;
}

std::string LocalPath(const char* input) {
    const QString text = QString::fromUtf8(input);
    if (text.startsWith(QStringLiteral("file:"))) return QUrl(text).toLocalFile().toStdString();
    return input;
}

// The settings file of the player this program was installed with: the plug-in lives in
// QV_PLUGIN_FROM_BIN beside our folder ($QV_PLUGIN names another one). Without the plug-in there
// is no settings file, and [FILEEXT] gives its defaults.
std::string PlayerSettingsFile() {
    const char* over = std::getenv("QV_PLUGIN");
    const std::string library = over && *over ? std::string(over)
                                              : qv::JoinPath(qv::ModuleDir() + QV_PLUGIN_FROM_BIN, "Quorvista.wlx");
    if (!qv::FileExists(library)) return {};
    return qv::SettingsFileFor(std::string(qv::DirPart(library)), qv::LibraryFileName(library));
}

} // namespace

int main(int argc, char** argv) {
    int size = 0;
    const char* input = nullptr;
    const char* output = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-s") == 0 && i + 1 < argc)
            size = std::atoi(argv[++i]);
        else if (!input)
            input = argv[i];
        else if (!output)
            output = argv[i];
        else
            return Usage();
    }
    if (!input || !output || size < 1 || size > 4096) return Usage();

    const std::string file = LocalPath(input);
    if (!qv::PreviewCandidate(file, PlayerSettingsFile())) return 1;
    // The decoder's output is scaled to the painted size already: the full width and the
    // placement's height.
    const qv::TFrameSizer fit = [size](int& width, int& height) {
        const qv::TPreviewPlacement p = qv::PreviewPlacement(size, size, width, height);
        if (p.destHeight <= 0) return;
        width = size;
        height = p.destHeight;
    };
    const std::optional<qv::TBitmap24> frame = qv::GrabThumbnail(file, fit);
    if (!frame || frame->Width <= 0 || frame->Height <= 0) return 1;

    const QImage bottomUp(frame->Bits.data(), frame->Width, frame->Height, frame->RowBytes(),
                          QImage::Format_BGR888);
    const QImage picture = bottomUp.mirrored(false, true);
    const qv::TPreviewPlacement place = qv::PreviewPlacement(size, size, frame->Width, frame->Height);
    if (place.destHeight <= 0) return 1;
    const QImage scaled =
        picture.width() == size && picture.height() == place.destHeight
            ? picture
            : picture.scaled(size, place.destHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const int top = std::max(0, place.yOffset);
    const int bottom = std::min(size, place.yOffset + place.destHeight);
    if (bottom <= top) return 1;
    const QImage thumbnail = scaled.copy(0, top - place.yOffset, size, bottom - top);
    return thumbnail.save(QString::fromUtf8(output), "PNG") ? 0 : 1;
}
