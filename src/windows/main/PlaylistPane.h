// The playlist pane of the main window (tool mode 1): the list box aPlayListBox showing the
// window's TVXList through PlaylistModel and TPlaylistDelegate, its header PlListHeader (a click
// sorts by the column and marks it, unless "Read only" is checked) and the list tool bar. It is
// a view: every change goes to the list through PlaylistOps or the list's own operations, and
// the list's change notification refills it.
//
// Input on the list: Enter and a double click play the line with the focus; Delete removes the
// selected lines (by their rows); Ctrl+A selects every line; a line dragged onto another moves
// there; files, folders and playlists dropped from any file manager are added (always as a copy:
// the source never deletes what it gave us). While a long operation runs the list takes no
// input and drops are refused.
#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

#include "playlist/VXPlayList.h"
#include "windows/main/FormWidgets.h"
#include "windows/main/IPlayback.h"
#include "windows/main/IPlaylistPane.h"
#include "windows/main/PlayerState.h"
#include "windows/main/PlaylistOps.h"

class QDropEvent;
class QKeyEvent;
class QMimeData;

namespace qv {

class PlaylistModel;
class TMainDialogs;
class TPlaylistDelegate;

class TPlaylistPane final : public QObject, public IPlaylistPane, public IPlaylistOpsHost {
public:
    TPlaylistPane(QWidget& window, const TFormWidgets& widgets, TPlayerState& state, TVXList& list,
                  IPlayback& playback, TMainDialogs& dialogs, TSettingsContext& settings);
    ~TPlaylistPane() override;

    // IPlaylistPane
    int SelectedIndex() const override;
    void SelectLine(int index) override;
    bool Busy() const override;
    bool AddFolder() override;
    bool RemoveMissing() override;
    void ClearSortMarks() override;
    void SetSaveEnabled(bool on) override;

    // RefillList: the list changed (its change notification).
    void RefillList();
    // The list's looks and MARKBAD after the settings changed; the captions after the language.
    void ApplyLook();
    void ApplyLanguage();
    // The window closes: a running operation puts the list back now.
    void Abort() { ops_.Abort(); }

    PlaylistOps& Ops() { return ops_; }
    PlaylistModel& Model() { return *model_; }
    // The image of a header section's sort mark: 12 + the direction (0 descending, 1 ascending),
    // -1 for none.
    int SortMarkImage(int section) const;

    // IPlaylistOpsHost
    std::unique_ptr<IListProgress> StartProgress(TListProgressKind kind, const std::string& line1) override;
    bool ChooseFolder(std::string& folder, bool& recursive, bool& newList) override;
    void Refill() override { RefillList(); }
    void BusyChanged(bool busy) override;
    void WaitCursor(bool on) override;
    void ForceFocus() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool KeyPress(QKeyEvent& event);
    bool DragOver(QDropEvent& event);
    bool Drop(QDropEvent& event);
    void HeaderClicked(int section);
    void ShowSortMarks();
    void PlaySelected();
    std::vector<int> SelectedRows() const;
    bool HasSelection() const;

    QWidget& window_;
    const TFormWidgets& w_;
    TPlayerState& state_;
    TVXList& list_;
    IPlayback& playback_;
    TMainDialogs& dialogs_;
    TSettingsContext& settings_;
    PlaylistOps ops_;
    PlaylistModel* model_ = nullptr;
    TPlaylistDelegate* delegate_ = nullptr;
    int markColumn_ = -1; // the header section that shows the sort mark
};

} // namespace qv
