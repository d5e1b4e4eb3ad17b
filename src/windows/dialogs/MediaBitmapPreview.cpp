/*
 * Shows a grabbed video frame in a dialog with four toolbar actions: step back, step forward, save
 * and copy. Stepping changes the time and grabs a fresh frame through GrabPreviewFrame. Only when
 * that grab succeeds do the bitmap and the proposed save name change before repainting. The stored
 * bitmap serves the display, saving and the clipboard alike. The name, step and filter rules sit
 * in free functions that need no window.
 */
#include "windows/dialogs/MediaBitmapPreview.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

#include "controls/APIDialogs.h"
#include "controls/BitmapFile.h"
#include "controls/UiBridge.h"
#include "desktop/SoundCue.h"
#include "core/MediaKinds.h"
#include "platform/FileSys.h"

namespace qv {
namespace {

// The frame, at its own size when the window has room for it, scaled down (keeping its
// proportions) when the screen is smaller.
class TShotImage : public QWidget {
public:
    explicit TShotImage(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("ShotImage")); }
    void SetImage(QImage image) {
        image_ = std::move(image);
        update();
    }
    QSize sizeHint() const override { return image_.size(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        if (image_.isNull()) return;
        // Scaling keeps the proportions, and boundedTo stops the frame growing past its own size.
        // A 1920x1080 frame in a 960x600 area becomes 960x540, drawn 30 pixels from the top. A
        // 320x240 frame stays 320x240, centred on black.
        const QSize fit = image_.size().scaled(size(), Qt::KeepAspectRatio).boundedTo(image_.size());
        const QRect target(QPoint((width() - fit.width()) / 2, (height() - fit.height()) / 2), fit);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, image_);
    }

private:
    QImage image_;
};

// A theme icon by its freedesktop name, or the style's standard icon where the theme has none.
QIcon Icon(const char* themeName, QStyle::StandardPixmap fallback) {
    return QIcon::fromTheme(QLatin1String(themeName), QApplication::style()->standardIcon(fallback));
}

} // namespace

std::string ScreenshotSaveName(const std::string& fileName, double shotTimeSec) {
    std::string base(NamePart(fileName));
    // dot > 0 keeps a name that only starts with a dot, such as ".clip", whole. "a.b.mkv" loses
    // only ".mkv".
    if (const std::size_t dot = base.rfind('.'); dot != std::string::npos && dot > 0) base.erase(dot);
    // Whole milliseconds, halves to even (the default rounding mode).
    const auto ms = static_cast<std::int64_t>(std::nearbyint(shotTimeSec * 1000));
    std::string time = FormatTimeText(ms, 0, false, true);
    // The time text's colons become underscores so the time can be part of a file name; "01:05"
    // gives "clip_01_05".
    for (char& c : time)
        if (c == ':') c = '_';
    return base + "_" + time;
}

double StepShotTime(double shotTimeSec, bool back) {
    // A step back from 0.02 s would give -0.02 and is held at 0; a step forward from 1.00 s gives
    // 1.04 s.
    return std::max(0.0, shotTimeSec + (back ? -kShotStep : kShotStep));
}

std::optional<TBitmap24> GrabPreviewFrame(const TSettingsContext& settings, const std::string& fileName,
                                          double timeSec) {
    std::optional<TBitmap24> frame = GrabFrame(fileName, timeSec);
    // The cue sounds only when a frame came back; a failed grab is silent.
    if (frame && settings.Values.Beep) PlaySoundCue(TSoundCue::W2);
    return frame;
}

const std::string& ScreenshotFilter() {
    // The explicit length keeps the embedded NUL characters, where construction from a plain C
    // string would stop. The list is description and pattern pairs ended by an empty entry.
    static const std::string filter("Windows bitmap\0*.bmp\0PNG image\0*.png\0\0", 39);
    return filter;
}

TABitView::TABitView(QWidget* parent, TSettingsContext& settings, const std::string& fileName, double timeSec,
                     TBitmap24 frame)
    : QDialog(parent), settings_(settings), fileName_(fileName), shotTime_(timeSec),
      bitmap_(std::move(frame)) {
    setObjectName(QStringLiteral("TABitView"));
    setWindowTitle(QStringLiteral("Quorvista bitmap preview"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(QStringLiteral("XPToolBar1"));
    toolBar_->setMovable(false);
    toolBar_->setIconSize(QSize(16, 16));
    struct TButton {
        const char* name;
        const char* icon;
        QStyle::StandardPixmap fallback;
        int hint;
    };
    const TButton buttons[] = {
        {"btSave", "document-save", QStyle::SP_DialogSaveButton, 1007},
        {"btClip", "edit-copy", QStyle::SP_FileDialogDetailedView, 1008},
        {"btPrev", "media-seek-backward", QStyle::SP_MediaSeekBackward, 1011},
        {"btNext", "media-seek-forward", QStyle::SP_MediaSeekForward, 1012},
    };
    for (const TButton& b : buttons) {
        // A separator goes before the first step button, setting the two step actions apart from
        // save and copy.
        if (b.hint == 1011) toolBar_->addSeparator();
        QAction* action =
            toolBar_->addAction(Icon(b.icon, b.fallback), QString::fromStdString(settings_.LangText(b.hint)));
        action->setObjectName(QLatin1String(b.name));
        action->setToolTip(QString::fromStdString(settings_.LangText(b.hint)));
    }
    // Each action is found by the object name set in the loop above, so a name changed there must
    // be changed here too.
    connect(findChild<QAction*>("btSave"), &QAction::triggered, this, [this] { SaveImage(); });
    connect(findChild<QAction*>("btClip"), &QAction::triggered, this, [this] { CopyImage(); });
    connect(findChild<QAction*>("btPrev"), &QAction::triggered, this, [this] { ShotFrame(true); });
    connect(findChild<QAction*>("btNext"), &QAction::triggered, this, [this] { ShotFrame(false); });

    auto* image = new TShotImage(this);
    shotImage_ = image;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar_);
    layout->addWidget(shotImage_, 1);

    saveName_ = ScreenshotSaveName(fileName_, shotTime_);
    ShowFrame();

    // The client area is the toolbar and the frame (within the screen's free area); the window
    // opens in the middle of the screen.
    const QSize frameSize(bitmap_.Width, bitmap_.Height);
    QSize client(frameSize.width(), toolBar_->sizeHint().height() + frameSize.height());
    // The parent's screen is used when there is one, else the primary screen; with no screen at
    // all the window keeps the full frame size.
    QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect free = screen->availableGeometry();
        // The client size is capped at the free area less 16 by 48 pixels. move() runs after
        // resize(), so rect().center() already reflects the final size.
        client = client.boundedTo(free.size() - QSize(16, 48));
        resize(client);
        move(free.center() - rect().center());
    } else {
        resize(client);
    }
}

void TABitView::ShowFrame() {
    static_cast<TShotImage*>(shotImage_)->SetImage(ToQImage(bitmap_));
}

void TABitView::ShotFrame(bool back) {
    shotTime_ = StepShotTime(shotTime_, back);
    std::optional<TBitmap24> frame = GrabPreviewFrame(settings_, fileName_, shotTime_);
    if (!frame) return;
    // The bitmap and the save name change together, and only after a successful grab, so the
    // picture shown and the name proposed stay matched.
    bitmap_ = std::move(*frame);
    saveName_ = ScreenshotSaveName(fileName_, shotTime_);
    ShowFrame();
}

void TABitView::SaveImage() {
    std::string name = saveName_;
    int filter = 1;
    // name carries the proposal in and the chosen path out; a cancelled dialog returns here and
    // leaves saveName_ as it was.
    if (!Dialogs().SaveFileDialog(this, ScreenshotFilter(), "bmp", name, settings_.Values.LastDir, filter))
        return;
    // The next proposal is the name chosen, in the same folder as ever (a full path here would
    // be joined to the folder a second time).
    saveName_ = std::string(NamePart(name));
    std::string error;
    if (!SavePicture(name, bitmap_, &error))
        Dialogs().ShowError(this, QStringLiteral("The picture cannot be saved as %1:\n%2")
                                      .arg(QString::fromStdString(name), QString::fromStdString(error)));
}

void TABitView::CopyImage() {
    QGuiApplication::clipboard()->setImage(ToQImage(bitmap_));
}

std::unique_ptr<TABitView> ShowBitmapPreview(QWidget* parent, TSettingsContext& settings,
                                             const std::string& fileName, std::int64_t positionMs) {
    // Milliseconds become seconds, so 65000 ms is 65.0 s; the same time becomes the dialog's shot
    // time.
    const double time = static_cast<double>(positionMs) / 1000.0;
    std::optional<TBitmap24> frame = GrabPreviewFrame(settings, fileName, time);
    if (!frame) return nullptr;
    return std::make_unique<TABitView>(parent, settings, fileName, time, std::move(*frame));
}

} // namespace qv
