// The media file search behind "Add directory...", "Find media files" and folders dropped on the
// player: a depth-first walk that collects the non-empty files whose extension is in the search
// list, reporting into a progress dialog and stopping when the user cancels there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSys.h" // JoinPath: the joining rule of a folder and a name

namespace qv {

// What the search needs of a progress dialog. The windows hand in a real dialog; without one the
// search runs with NullProgressDialog().
class IProgressDialog {
public:
    virtual ~IProgressDialog() = default;
    // Sets text line 1, 2 or 3; the dialog shortens a long path with an ellipsis to fit.
    virtual void SetLine(int line, const std::string& text) = 0;
    // Whether the user has pressed the dialog's cancel button.
    virtual bool HasUserCancelled() = 0;
};

// Shows nothing and never reports a cancel.
IProgressDialog& NullProgressDialog();

// Appends the media files under folder to results, in the order of the walk: each folder's
// entries sorted by name (ASCII letter case ignored), a subfolder walked where it stands when
// recursive. Line 2 of the dialog shows caption + " " + the folder being listed, line 3 the file
// just taken. The dialog is asked once per folder entry whether the user cancelled, and the
// answer is kept in cancelled; once cancelled is true every level stops.
//
// Symbolic links to files and folders are followed, but no folder is walked twice: a link back
// into the tree (a loop) or a second link to the same folder is passed over. A folder that cannot
// be listed adds nothing.
//
// Returns true when the walk ended normally, false when it was cancelled or failed.
bool SearchMediaFiles(std::vector<std::string>& results, const std::string& folder, bool recursive,
                      bool& cancelled, const std::string& caption,
                      IProgressDialog& progress = NullProgressDialog());

// The search list of media kinds on the upper-cased extension of fileName.
bool IsSearchedMediaFile(std::string_view fileName);

} // namespace qv
