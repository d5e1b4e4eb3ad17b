// The remote panel a_pnl_Remote of the main window: the title line a_pnl_Title, the transport
// buttons (bt_Open 11, bt_Stop 303, bt_PlayPause 301/302, bt_Mute 405, bt_Shot 203), the tools and
// view buttons (bt_PlayList 100, bt_ControlState 200), the time display DisplayPanel, and the
// volume and position bars with the time scale above the position bar.
//
// The panel paints its bars itself, where RemoteGeometry.h puts them (a flat frame for the track,
// a 12 x 12 push-button thumb: pushed while the position is being moved, inactive while nothing
// is open; with the themed look a group-box track and a radio-button thumb). PosTrack and VolTrack
// are sliders over the bars that draw nothing: they take the mouse (the value under the pointer)
// and the keyboard, and are what a screen reader reads.
//
// The title line scrolls (TTitleScroller) from the first text longer than five characters until
// StopTitleScroll; it is drawn once per text into a picture of its own. With the themed look the
// title line and the time display are blended with their themed faces (17/32 text), unless
// NBDISPLAY switches the display's blend off.
//
// The panel only shows what it is told and reports what the user does; the shell turns the
// reports into commands. A value set by the shell (ShowSeekPercent, ShowVolume) is never
// reported back as a move of the user's.
#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>

#include "config/SettingsContext.h"
#include "controls/vxButton.h"
#include "windows/main/PlayerState.h"
#include "windows/main/RemoteGeometry.h"
#include "windows/main/TitleScroller.h"

class QPainter;

namespace qv {

class TVxPanel;
class TVxTrackBar;

class TRemotePanel final : public QObject {
public:
    // settings: the window's (the time scale and the display's blending).
    TRemotePanel(TVxPanel* panel, const TSettingsContext& settings);

    TVxPanel* Panel() const { return panel_; }
    // The glyphs of the buttons (the remote-panel glyph is RemoteImage()).
    const TImageList& Images() const { return images_; }
    static int RemoteImage();
    TVxPanel* a_pnl_Title = nullptr;
    TVxPanel* DisplayPanel = nullptr;
    TOrtButton* bt_Open = nullptr;
    TOrtButton* bt_Stop = nullptr;
    TOrtButton* bt_PlayPause = nullptr;
    TOrtButton* bt_Mute = nullptr;
    TOrtButton* bt_Shot = nullptr;
    TOrtButton* bt_PlayList = nullptr;
    TOrtButton* bt_ControlState = nullptr;
    TVxTrackBar* PosTrack = nullptr;
    TVxTrackBar* VolTrack = nullptr;

    // The transport buttons as the playback control decided them (the Tag of bt_PlayPause
    // follows the play state, so the same button plays or pauses).
    void ShowButtons(const TRemoteButtons& buttons);
    // bt_PlayList held down while the tools pane is shown, enabled only over a video.
    void ShowToolsButton(bool enabled, bool down);
    void ShowTime(const QString& text);
    // The position bar at percent; pending: a move waits to be committed (the thumb is pushed).
    void ShowSeekPercent(int percent, bool pending = false);
    void ShowVolume(int volume);
    // Whether a file is open (the position thumb's look) and its length (the time scale).
    void SetOpened(bool opened, std::int64_t durationMs);

    // The title line (an empty text clears it); the scroll starts for a text longer than five
    // characters and runs until StopTitleScroll (the shown file stopped or closed).
    void SetTitleText(const QString& text);
    void StopTitleScroll();
    bool TitleScrolling() const { return infoTimer_.isActive(); }
    const TTitleScroller& Scroller() const { return scroller_; }
    // The title's picture again, after its font or colour changed.
    void RefreshTitle() { SetTitleText(titleText_); }

    // The themed look (interface mode 0 with the desktop's style): the panels' faces, the blends,
    // the themed bars; border: the panel's inner margin (4 themed, else 0).
    void SetThemedLook(bool on, int border);
    bool ThemedLook() const { return themed_; }
    // Sizes of the transport buttons (the button strip's pictures), in the order of the row.
    void SetButtonSizes(const TButtonSizes& sizes);
    // Lays the children out again (FormResize).
    void Arrange();

    // The strips of the bars, painted again after a change.
    void InvalidatePositionBar();
    void InvalidateVolumeBar();

    // The shown image of the state buttons also names them for the screen reader.
    void SetHints(const std::function<QString(int tag)>& textOf);

    // A button was clicked: its Tag is the command.
    std::function<void(TOrtButton* button)> OnButton;
    // A right press on bt_Mute (the stream menu pops up at pos when there is exactly one stream).
    std::function<void(const QPoint& pos)> OnMuteRightPress;
    // A right press on the panel itself (the context menu).
    std::function<void(const QPoint& globalPos)> OnContextMenu;
    // The position bar is dragged to percent, the drag ends, or the bar is set to a value
    // without a drag (the keyboard of the bar, a screen reader).
    std::function<void(int percent)> OnSeekPreview;
    std::function<void()> OnSeekCommit;
    std::function<void(int percent)> OnSeekTo;
    std::function<void(int volume)> OnVolume;
    std::function<void()> OnDisplayDoubleClick;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildButtons();
    TOrtButton* Button(const char* name, int tag, int image);
    void PaintBackground(QPainter& canvas, bool& proced);
    void PaintTimeScale(QPainter& canvas);
    void PaintBars(QPainter& canvas);
    void PaintTitle(QPainter& canvas, bool& proced);
    void PaintDisplay(QPainter& canvas, bool& proced);

    TVxPanel* panel_;
    const TSettingsContext& settings_;
    TImageList images_;
    std::function<QString(int tag)> textOf_;
    bool updating_ = false;
    bool themed_ = false;
    int border_ = 0;
    TButtonSizes buttonSizes_;
    bool opened_ = false;
    std::int64_t durationMs_ = 0;
    int seekPercent_ = 0;
    bool seekPending_ = false;
    int volume_ = 0;
    int lastSeekReported_ = -1;
    QString titleText_;
    QImage titleBitmap_;
    TTitleScroller scroller_;
    QTimer infoTimer_;
};

} // namespace qv
