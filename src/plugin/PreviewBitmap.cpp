/*
 * Builds a file manager preview: it checks the box and the file, grabs a thumbnail frame, and
 * draws it full width at PreviewPlacement's offset on black.
 */
#include "plugin/PreviewBitmap.h"

#include <QPainter>

#include "core/MediaKinds.h"
#include "engine/FrameCapture.h"

namespace qv {

QImage PreviewBitmap(const std::string& fileName, int width, int height, const std::string& settingsFile) {
    // Both sides must be within 1..kPreviewMaxSide.
    if (width < 1 || height < 1 || width > kPreviewMaxSide || height > kPreviewMaxSide) return {};
    if (!PreviewCandidate(fileName, settingsFile)) return {};
    // The decoder scales the frame to the painted size on its way out.
    const TFrameSizer fit = [width, height](int& w, int& h) {
        const TPreviewPlacement p = PreviewPlacement(width, height, w, h);
        // An implausible height leaves the decoder's own size unchanged.
        if (p.destHeight <= 0 || p.destHeight > 4 * kPreviewMaxSide) return;
        w = width;
        h = p.destHeight;
    };
    const std::optional<TBitmap24> frame = GrabThumbnail(fileName, fit);
    if (!frame || frame->Width <= 0 || frame->Height <= 0) return {};
    const TPreviewPlacement place = PreviewPlacement(width, height, frame->Width, frame->Height);
    if (place.destHeight <= 0) return {};
    // The frame's rows run bottom-up in BGR order. Mirroring turns them upright and yields a copy,
    // so the picture no longer depends on the frame's buffer.
    const QImage bottomUp(frame->Bits.data(), frame->Width, frame->Height, frame->RowBytes(),
                          QImage::Format_BGR888);
    const QImage picture = bottomUp.mirrored(false, true);
    // The rows outside the frame are black, never whatever the memory held.
    QImage preview(width, height, QImage::Format_RGB888);
    preview.fill(Qt::black);
    QPainter painter(&preview);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A negative offset crops the top and bottom of a frame taller than the box.
    painter.drawImage(QRect(0, place.yOffset, width, place.destHeight), picture);
    painter.end();
    return preview;
}

} // namespace qv
