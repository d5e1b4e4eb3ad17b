/*
 * Draws the OSD's time and event texts as two native child windows of the area. Each window is
 * masked to its letters, so the video stays visible around them. ShowText checks that the OSD is
 * allowed and that the area and video are visible. Draw then rereads the style for the kind,
 * measures the text, gets its rectangle from OsdLayout in video coordinates and shifts it into
 * area coordinates. A single-shot timer hides the event text after kOsdEventMs, and TimeRect and
 * EventRect convert the rectangles back to video coordinates.
 */
#include "windows/main/OsdOverlay.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "controls/OutlinedText.h"
#include "controls/UiBridge.h"
#include "config/SettingsKeys.h"

namespace qv {

// One text of the OSD: a native child window shaped to what it draws.
class TOsdText final : public QWidget {
public:
    explicit TOsdText(QWidget* parent) : QWidget(parent) {
        // A native window lets the text stack above the video sink's own window, without making
        // the ancestors native.
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_DontCreateNativeAncestors);
        // Clicks on the letters reach the video below (a click plays or pauses).
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

    // Draws text in the rectangle r of the parent; outline: the outlined look of the style.
    void Show(const QRect& r, const QString& text, const QFont& font, const QColor& color, const QColor& side,
              bool outline) {
        // An empty rectangle, e.g. one of zero width, hides the text instead of showing an empty
        // window.
        if (r.isEmpty()) {
            hide();
            return;
        }
        QImage picture(r.size(), QImage::Format_ARGB32_Premultiplied);
        // Starting from transparent lets the mask keep only the pixels the text or its outline
        // paints.
        picture.fill(Qt::transparent);
        {
            QPainter p(&picture);
            const QRect inside(QPoint(0, 0), r.size());
            if (outline) {
                DrawOutlinedText(p, inside, text, font, color, side);
            } else {
                p.setFont(font);
                p.setPen(color);
                p.drawText(inside, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
            }
        }
        // The dithered alpha mask turns each partly transparent edge pixel into either a shown or
        // a cut pixel, and the window's shape follows it.
        const QBitmap mask = QBitmap::fromImage(picture.createAlphaMask(Qt::ThresholdAlphaDither));
        picture_ = picture;
        // The edges of the letters fade into the outline's colour (or black), not the window's.
        background_ = outline ? side : QColor(Qt::black);
        setGeometry(r);
        setMask(mask);
        show();
        raise(); // above the video and the sink's own window
        update();
    }

    const QImage& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Shown edge pixels blend over this fill, which is why the fill matches the outline
        // colour.
        p.fillRect(rect(), background_);
        p.drawImage(0, 0, picture_);
    }

private:
    QImage picture_;
    QColor background_;
};

TOsdOverlay::TOsdOverlay(QWidget& area, QWidget& video, const TSettingsContext& settings)
    : QObject(&area), area_(area), video_(video), settings_(settings) {
    time_ = new TOsdText(&area);
    time_->setObjectName(QStringLiteral("OsdTime"));
    event_ = new TOsdText(&area);
    event_->setObjectName(QStringLiteral("OsdEvent"));
    eventTimer_.setSingleShot(true);
    // The timeout hides the event text.
    connect(&eventTimer_, &QTimer::timeout, event_, &QWidget::hide);
    // The surface's font before the styles are read: bold, 18, aqua.
    for (TFontDesc& f : fonts_)
        f = TFontDesc{"Sans Serif", 18, fsBold, 0xFFFF00};
}

void TOsdOverlay::SetAllowed(bool on) {
    allowed_ = on;
    // Disallowing the OSD erases both texts and stops the timer at once.
    if (!on) Erase();
}

void TOsdOverlay::Erase() {
    eventTimer_.stop();
    time_->hide();
    event_->hide();
}

void TOsdOverlay::ShowText(const QString& text, int kind) {
    // Nothing is drawn while the OSD is disallowed or the area or video is hidden, and texts
    // already shown stay as they are. Kinds other than time and event are ignored.
    if (!allowed_ || !area_.isVisible() || !video_.isVisible()) return;
    if (kind == okTime) {
        Draw(*time_, text, okTime);
    } else if (kind == okEvent) {
        // Stopping and then starting restarts the full 2 s count for each new event, so the latest
        // text stays for the whole time.
        eventTimer_.stop();
        Draw(*event_, text, okEvent);
        eventTimer_.start(kOsdEventMs);
    }
}

void TOsdOverlay::Draw(TOsdText& target, const QString& text, int kind) {
    // The kind indexes fonts_, styles_ and kOsdStyleSections, and only okTime or okEvent reach
    // this point.
    const auto k = static_cast<std::size_t>(kind);
    // The style is reread on every draw, so a settings change applies to the next text drawn.
    settings_.ReadOSDStyle(kOsdStyleSections[k], fonts_[k], styles_[k]);
    const QFont font = ToQFont(fonts_[k]);
    const QFontMetrics fm(font);
    const bool outline = (styles_[k].Flags & osdSide) != 0;
    const int cx = fm.horizontalAdvance(text);
    const int cy = fm.height();
    const TRect r = kind == okTime ? OsdTimeRect(cx, cy, outline, video_.height())
                                   : OsdEventRect(cx, cy, outline, video_.width());
    // The video's top-left corner in area coordinates moves the video-relative rectangle onto the
    // area, where the text windows live.
    const QPoint origin = video_.mapTo(&area_, QPoint(0, 0));
    target.Show(QRect(r.X, r.Y, r.W, r.H).translated(origin), text, font, FontColor(fonts_[k]),
                ToQColor(styles_[k].SideColor, area_.palette()), outline);
}

QRect TOsdOverlay::TimeRect() const {
    // A hidden text gives an empty rectangle.
    return time_->isVisible() ? time_->geometry().translated(-video_.mapTo(&area_, QPoint(0, 0))) : QRect();
}

QRect TOsdOverlay::EventRect() const {
    return event_->isVisible() ? event_->geometry().translated(-video_.mapTo(&area_, QPoint(0, 0))) : QRect();
}

bool TOsdOverlay::EventShown() const {
    return event_->isVisible();
}

QWidget* TOsdOverlay::TimeWidget() const {
    return time_;
}

QWidget* TOsdOverlay::EventWidget() const {
    return event_;
}

} // namespace qv
