#include "windows/main/FileCommands.h"

#include "platform/FileSys.h"
#include "playlist/PlaylistFiles.h"

namespace qv {

void FileCommands::RememberChoice(const TFileChoice& choice) {
    settings_.Values.LastDir = std::string(DirPart(choice.FileName));
    settings_.WriteInt(keys::FILTERIDX_L, choice.FilterIndex);
}

bool FileCommands::Open() {
    if (!dialogs_) return false;
    const auto choice =
        dialogs_->ChooseMediaFile(settings_.Values.LastDir, settings_.ReadInt(keys::FILTERIDX_L));
    if (!choice) return true; // cancelled
    RememberChoice(*choice);
    const std::string& name = choice->FileName;
    if (IsPlaylistFile(name)) {
        if (ListBusy()) return false;
        try {
            if (list_.LoadFromFile(name)) playback_.PlayListItem(list_.CurrentIndex);
        } catch (const PlaylistError& e) {
            dialogs_->Warn(e.what());
            return false;
        }
        return true;
    }
    if (playback_.PlayFile(name) && !ListBusy()) {
        const bool replace = state_.HasListOption(loNewAdd) && state_.HasListOption(loNewReplace);
        list_.AddFile(name, replace, true);
    }
    return true;
}

bool FileCommands::SaveList(bool askName) {
    std::string name = list_.FilePath;
    int format = list_.Format;
    if (askName || name.find("New playlist") != std::string::npos || !FileExists(name)) {
        if (!dialogs_) return false;
        const auto choice = dialogs_->ChoosePlaylistName(settings_.Values.LastDir,
                                                         settings_.ReadInt(keys::FILTERIDX_L), name);
        if (!choice) return true; // cancelled
        RememberChoice(*choice);
        name = choice->FileName;
        format = choice->FilterIndex;
    }
    try {
        list_.SaveAs(name, format);
    } catch (const PlaylistError& e) {
        // Nothing was written: the list stays modified and can be saved again.
        if (dialogs_) dialogs_->Warn(e.what());
        return false;
    }
    if (pane_) pane_->SetSaveEnabled(false);
    return true;
}

bool FileCommands::PlayHandedFile(const std::string& fileName) {
    if (!playback_.HasEngine()) return false;
    if (window_) window_->ForceFocus();
    // A file that did not open leaves the playlist as it was: adding the file played before (or
    // nothing, before anything played) would only lose the one entry a one-entry list holds.
    if (!playback_.PlayFile(fileName)) return false;
    if (ListBusy()) return true;
    try {
        if (state_.HasListOption(loNewAdd)) {
            const int index = list_.AddFile(state_.CurrentFile, state_.HasListOption(loNewReplace), false);
            if (pane_) pane_->SelectLine(index);
        } else {
            if (list_.Count() == 1) list_.Clear();
            list_.AddFile(state_.CurrentFile, false, false);
        }
    } catch (const PlaylistError&) {
        // A played file with a playlist's name that is no playlist: it plays, the list stays.
    }
    return true;
}

bool FileCommands::LoadHandedPlaylist(const std::string& fileName) {
    // The list as it is now, to come back to. The playlist's one backup is taken afresh (an
    // older backup must never come back), and an empty list needs none.
    const bool hadEntries = list_.Count() > 0;
    list_.DropBackup();
    list_.MakeBackup();

    bool loaded = false;
    if (playback_.HasEngine()) {
        try {
            loaded = list_.LoadFromFile(fileName);
        } catch (const PlaylistError&) {
            loaded = false;
        }
    }

    bool result = true;
    if (loaded) {
        if (settings_.ReadBool(keys::PLAYONSTART)) result = playback_.PlayFirstPlayable();
        if (result) {
            if (pane_) {
                pane_->ClearSortMarks();
                pane_->SetSaveEnabled(false);
            }
            if (window_) {
                window_->ForceFocus();
                window_->UpdateCaption();
            }
        }
    } else {
        const TAnswer answer =
            dialogs_ ? dialogs_->AskYesNoCancel(settings_.LangText(2102) + "\n" + settings_.LangText(2103))
                     : TAnswer::Cancel;
        result = answer != TAnswer::Cancel;
        if (answer != TAnswer::No && hadEntries) list_.RestoreBackup();
    }
    list_.DropBackup();
    return result;
}

} // namespace qv
