// TABitView, the screenshot preview: a still frame of the current video decoded afresh from the
// file, which the user steps one frame back or forward, saves as a Windows bitmap (or PNG) or
// copies to the clipboard. The main window's "Screenshot" command opens it with the file and
// its position and runs it modally.
#pragma once

#include <QDialog>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "config/SettingsContext.h"
#include "engine/FrameCapture.h"

class QAction;
class QToolBar;

namespace qv {

// One frame at 25 frames per second, whatever the file's own rate.
inline constexpr double kShotStep = 0.04;

// The proposed file name of a frame: the media file's name without folder and extension, "_" and
// the frame's time as minutes and seconds within the hour ("clip_01_05"); the hours are left
// out as they always were.
std::string ScreenshotSaveName(const std::string& fileName, double shotTimeSec);
// The time of the previous or next frame; never before the start of the file.
double StepShotTime(double shotTimeSec, bool back);

// The frame at time; on success the "W2" cue sounds when the user wants sounds (settings.Values.Beep).
std::optional<TBitmap24> GrabPreviewFrame(const TSettingsContext& settings, const std::string& fileName,
                                          double timeSec);

// The filter list of the save dialog: Windows bitmap first, PNG second.
const std::string& ScreenshotFilter();

class TABitView : public QDialog {
public:
    // settings: the texts, the sounds and the folder the save dialog starts in (Values.LastDir).
    TABitView(QWidget* parent, TSettingsContext& settings, const std::string& fileName, double timeSec,
              TBitmap24 frame);

    const std::string& FileName() const { return fileName_; }
    double ShotTime() const { return shotTime_; }
    const TBitmap24& Bitmap() const { return bitmap_; }
    const std::string& SaveName() const { return saveName_; }
    QToolBar* ToolBar() const { return toolBar_; }
    QWidget* ShotImage() const { return shotImage_; }

    // btPrev / btNext: a failed grab keeps the picture but not the time, so that the next step
    // goes on from there.
    void ShotFrame(bool back);
    // btSave: asks for a name and writes the picture there; a failure is shown and leaves no file.
    void SaveImage();
    // btClip
    void CopyImage();

private:
    void ShowFrame();

    TSettingsContext& settings_;
    std::string fileName_;
    double shotTime_ = 0;
    TBitmap24 bitmap_;
    std::string saveName_;
    QToolBar* toolBar_ = nullptr;
    QWidget* shotImage_ = nullptr;
};

// The window for fileName at positionMs, sized to the frame (within the screen), not yet shown;
// none when no frame can be grabbed there.
std::unique_ptr<TABitView> ShowBitmapPreview(QWidget* parent, TSettingsContext& settings,
                                             const std::string& fileName, std::int64_t positionMs);

} // namespace qv
