/*
 * Implements the Qt progress window and the free functions that drive the single progress window
 * the module holds. TElidedLabel keeps the full text and re-elides it in the middle whenever the
 * text or its size changes. TProgressWindow builds three labels, a bar and a Cancel button. Start
 * reparents and shows the window, and SetLine, SetValue and HasUserCancelled all call Pump, which
 * processes pending events at most once per interval. The free functions act on the window made by
 * CreateProgress and do nothing while none is held.
 */
#include "controls/APIProgressDialog.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace qv {

void TElidedLabel::SetFullText(const QString& text) {
    full_ = text;
    Elide();
}

void TElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Elide();
}

void TElidedLabel::Elide() {
    // The width is kept at least 1 so that a label not yet laid out, with zero width, still gets a
    // valid width.
    setText(fontMetrics().elidedText(full_, Qt::ElideMiddle, std::max(1, contentsRect().width())));
}

TProgressWindow::TProgressWindow(const QString& title) {
    setWindowTitle(title);
    setObjectName(QStringLiteral("ProgressWindow"));
    auto* layout = new QVBoxLayout(this);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        lines_[i] = new TElidedLabel(this);
        lines_[i]->setObjectName(QStringLiteral("line%1").arg(i + 1));
        lines_[i]->setMinimumWidth(360);
        // An Ignored horizontal policy stops long text from widening the window; the minimum width
        // still keeps room for the text.
        lines_[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        layout->addWidget(lines_[i]);
    }
    bar_ = new QProgressBar(this);
    bar_->setTextVisible(false);
    layout->addWidget(bar_);
    cancel_ = new QPushButton(QCoreApplication::translate("QPlatformTheme", "Cancel"), this);
    cancel_->setObjectName(QStringLiteral("btCancel"));
    // Without this, Enter could trigger Cancel as the default button.
    cancel_->setAutoDefault(false);
    layout->addWidget(cancel_, 0, Qt::AlignRight);
    // This only sets a flag; the work sees it at its next HasUserCancelled.
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelled_ = true; });
}

void TProgressWindow::Start(QWidget* owner, bool modal, bool noProgressBar, bool noMinimize, bool autoTime) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (!noMinimize) flags |= Qt::WindowMinimizeButtonHint;
    // The flags keep it a separate dialog window even with an owner. The minimize button is shown
    // unless noMinimize is set.
    setParent(owner, flags);
    // A modal window with an owner blocks only that owner's window; with no owner it blocks the
    // whole application.
    setWindowModality(!modal ? Qt::NonModal : owner ? Qt::WindowModal : Qt::ApplicationModal);
    bar_->setVisible(!noProgressBar);
    autoTime_ = autoTime;
    // Clearing the flag lets a window that is started again begin without a stale cancel.
    cancelled_ = false;
    sinceStart_.start();
    show();
    // Invalidating the timer forces the next Pump to process events at once, so the window paints
    // immediately.
    sincePump_.invalidate();
    Pump();
}

void TProgressWindow::SetLine(int line, const std::string& text) {
    if (line < 1 || line > 3) return;
    if (line == 3 && autoTime_) return; // the estimate's line
    lines_[static_cast<std::size_t>(line - 1)]->SetFullText(QString::fromStdString(text));
    Pump();
}

QString RemainingTimeText(qint64 elapsedMs, std::uint32_t completed, std::uint32_t total) {
    // Nothing is estimated before the first unit completes or once the work is done. With 30000 ms
    // elapsed and 25 of 100 done, 90000 ms remain, giving 90 s and then (90+30)/60 = 2 minutes.
    if (completed == 0 || completed >= total) return {};
    const double leftMs = double(elapsedMs) * double(total - completed) / double(completed);
    // Adding 0.5 rounds to the nearest second; the minutes below round in the same way.
    const auto seconds = static_cast<qint64>(leftMs / 1000 + 0.5);
    if (seconds < 60)
        return QStringLiteral("About %1 second%2 remaining").arg(seconds).arg(seconds == 1 ? "" : "s");
    const qint64 minutes = (seconds + 30) / 60;
    return QStringLiteral("About %1 minute%2 remaining").arg(minutes).arg(minutes == 1 ? "" : "s");
}

void TProgressWindow::SetValue(std::uint32_t completed, std::uint32_t total) {
    // The bar counts in int: large totals are scaled down to keep their proportion.
    std::uint32_t scale = 1;
    // A uint32 total is at most twice INT_MAX, so scale stays at 1 or 2. A total of 3,000,000,000
    // gives a range of 1,500,000,000.
    while (total / scale > 0x7fffffffu)
        scale *= 2;
    bar_->setRange(0, static_cast<int>(total / scale));
    // Clamping completed to total keeps the bar from running past its end.
    bar_->setValue(static_cast<int>(std::min(completed, total) / scale));
    if (autoTime_) lines_[2]->SetFullText(RemainingTimeText(sinceStart_.elapsed(), completed, total));
    Pump();
}

bool TProgressWindow::HasUserCancelled() {
    Pump();
    return cancelled_;
}

void TProgressWindow::Stop() {
    // Stop only hides the window; it is destroyed by whoever owns it.
    hide();
}

void TProgressWindow::reject() {
    // This marks the work cancelled without hiding the window; the work decides when to stop.
    cancelled_ = true;
}

// The work runs on the UI thread, so the window's own events (painting, the Cancel click) only
// get through when the work's calls let them: every kPumpIntervalMs at most.
void TProgressWindow::Pump() {
    // Calls that come too soon return without processing events, so frequent updates cost little.
    if (sincePump_.isValid() && sincePump_.elapsed() < kPumpIntervalMs) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    sincePump_.start();
}

namespace {
// A window still open when the process ends is left to the system once the toolkit is gone
// (deleting a widget then would crash).
struct THeldWindow {
    std::unique_ptr<IProgressWindow> window;
    ~THeldWindow() {
        // The pointer is released without deleting once the application object is gone.
        if (!QCoreApplication::instance()) (void)window.release();
    }
    explicit operator bool() const { return window != nullptr; }
    IProgressWindow* operator->() const { return window.get(); }
    IProgressWindow& operator*() const { return *window; }
    void reset() { window.reset(); }
} held;
} // namespace

bool CreateProgress(const QString& title) {
    std::unique_ptr<IProgressWindow> window = Dialogs().CreateProgress(title);
    // A fake may return no window; held then stays as it was.
    if (!window) return false;
    // The old window is stopped, then destroyed when it is replaced below.
    if (held) held->Stop();
    held.window = std::move(window);
    return true;
}

void StartProgress(QWidget* owner, bool modal, bool noProgressBar, bool noMinimize, bool autoTime) {
    if (held) held->Start(owner, modal, noProgressBar, noMinimize, autoTime);
}

void SetProgressLine(int line, const std::string& text) {
    if (held) held->SetLine(line, text);
}

void SetProgressValue(std::uint32_t completed, std::uint32_t total) {
    if (held) held->SetValue(completed, total);
}

bool ProgressCancelled() {
    // With no window held this returns false, and no events are pumped.
    return held && held->HasUserCancelled();
}

void CloseProgress() {
    if (!held) return;
    held->Stop();
    held.reset();
}

IProgressDialog& CurrentProgress() {
    // Callers always get an object, whether or not a window is held.
    return held ? static_cast<IProgressDialog&>(*held) : NullProgressDialog();
}

} // namespace qv
