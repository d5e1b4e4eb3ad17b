// The remote panel a_pnl_Remote of the main window: the title line a_pnl_Title, the transport
// buttons (bt_Open 11, bt_Stop 303, bt_PlayPause 301/302, bt_Mute 405, bt_Shot 203), the tools and
// view buttons (bt_PlayList 100, bt_ControlState 200), the time display DisplayPanel, the volume
// bar VolTrack (0..100) and the position bar PosTrack (0..100 percent).
//
// The panel only shows what it is told and reports what the user does; the shell turns the
// reports into commands. A value set by the shell (ShowSeekPercent, ShowVolume) is never
// reported back as a move of the user's.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>

#include "controls/vxButton.h"
#include "windows/main/PlayerState.h"

namespace qv {

class TVxPanel;
class TVxTrackBar;

class TRemotePanel final : public QObject {
public:
    explicit TRemotePanel(TVxPanel* panel);

    TVxPanel* Panel() const { return panel_; }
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
    void ShowSeekPercent(int percent);
    void ShowVolume(int volume);
    void SetTitle(const QString& text);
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

    TVxPanel* panel_;
    TImageList images_;
    std::function<QString(int tag)> textOf_;
    bool updating_ = false;
};

} // namespace qv
