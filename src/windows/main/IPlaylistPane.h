// The playlist pane as the command dispatcher, the file commands and the playback control see
// it. The pane's widget implements it; tests use fakes. The playlist itself (TVXList) is
// shared: the pane shows it, the others change it through its own operations.
//
// Contract:
//  - SelectedIndex is the selected line of the list box (-1 when none), SelectLine selects one
//    (-1 clears the selection) and scrolls it into view;
//  - Busy is true while a long playlist operation (adding many files, a folder search) runs
//    with its progress dialog: the commands that change the list are refused meanwhile;
//  - AddFolder and RemoveMissing are the pane's own commands (12, 420) and answer their result;
//  - ClearSortMarks removes the sort marks of the header, SetSaveEnabled enables or disables the
//    "save playlist" tool button.
#pragma once

namespace qv {

class IPlaylistPane {
public:
    virtual ~IPlaylistPane() = default;

    virtual int SelectedIndex() const = 0;
    virtual void SelectLine(int index) = 0;
    virtual bool Busy() const = 0;
    virtual bool AddFolder() = 0;
    virtual bool RemoveMissing() = 0;
    virtual void ClearSortMarks() = 0;
    virtual void SetSaveEnabled(bool on) = 0;
};

} // namespace qv
