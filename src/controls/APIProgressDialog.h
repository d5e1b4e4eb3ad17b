// The progress window of long work done on the UI thread (adding many files, searching a folder)
// and the calls the playlist pane drives it with: CreateProgress, StartProgress, any number of
// SetProgressLine / SetProgressValue / ProgressCancelled, CloseProgress. One window at a time;
// every call but CreateProgress does nothing while there is none.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>

#include <array>
#include <cstdint>
#include <string>

#include "controls/APIDialogs.h"

class QProgressBar;
class QPushButton;

namespace qv {

// A label that shows a text too long for it with its middle left out ("/home/me/…/file.mp3").
class TElidedLabel : public QLabel {
public:
    using QLabel::QLabel;
    void SetFullText(const QString& text);
    QString FullText() const { return full_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Elide();
    QString full_;
};

class TProgressWindow : public QDialog, public IProgressWindow {
public:
    explicit TProgressWindow(const QString& title);

    void Start(QWidget* owner, bool modal, bool noProgressBar, bool noMinimize, bool autoTime) override;
    // Lines 1..3; any other number does nothing.
    void SetLine(int line, const std::string& text) override;
    void SetValue(std::uint32_t completed, std::uint32_t total) override;
    bool HasUserCancelled() override;
    void Stop() override;

    const TElidedLabel* Line(int line) const { return lines_[static_cast<std::size_t>(line - 1)]; }
    QProgressBar* Bar() const { return bar_; }
    QPushButton* CancelButton() const { return cancel_; }

    // Between two looks at the window's events while the UI thread is busy.
    static constexpr int kPumpIntervalMs = 30;

protected:
    // Escape and the window's close button cancel; the window stays until the work stops.
    void reject() override;

private:
    void Pump();

    std::array<TElidedLabel*, 3> lines_{};
    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool cancelled_ = false;
    bool autoTime_ = false;
    QElapsedTimer sinceStart_, sincePump_;
};

// The time-left text of the automatic estimate ("About 5 seconds remaining").
QString RemainingTimeText(qint64 elapsedMs, std::uint32_t completed, std::uint32_t total);

bool CreateProgress(const QString& title);
void StartProgress(QWidget* owner, bool modal, bool noProgressBar, bool noMinimize, bool autoTime);
void SetProgressLine(int line, const std::string& text);
void SetProgressValue(std::uint32_t completed, std::uint32_t total);
// Whether the user cancelled; false while there is no window.
bool ProgressCancelled();
void CloseProgress();
// The window for the media search: the open one, or one that shows nothing and is never
// cancelled.
IProgressDialog& CurrentProgress();

} // namespace qv
