// The dialogs and message boxes the commands run, as the command dispatcher, the file commands
// and the playback control see them. The widget layer implements it (each dialog modal to the
// player window, the window disabled meanwhile); tests use fakes.
//
// Contract:
//  - every Run/Choose/Ask call returns when its dialog is gone; commands from other processes
//    are served meanwhile (they arrive through the event loop), which is why ModalRunning must
//    be true for the whole time one of them runs: the dispatcher refuses every command that
//    would open a second dialog;
//  - RejectModal ends the running dialog as if the user had cancelled it (the window is closing);
//  - a quit request taken during a dialog is not lost: the implementation passes it on after
//    the dialog is gone;
//  - texts are shown as given, with "Quorvista" as the caption;
//  - Offers(code) tells whether the dialog of command code (90 settings, 203 screenshot, 503
//    streams) can be run at all: a window that has no such dialog refuses the command.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "windows/main/PlayerState.h"

namespace qv {

enum class TAnswer { Yes, No, Cancel };

// A file chosen in a file dialog, with the dialog's filter index (1-based, as the dialogs count).
struct TFileChoice {
    std::string FileName;
    std::int32_t FilterIndex = 0;
};

class IPlayerDialogs {
public:
    virtual ~IPlayerDialogs() = default;

    virtual bool ModalRunning() const = 0;
    virtual bool Offers(std::int32_t /*code*/) const { return true; }
    virtual void RejectModal() = 0;

    // The settings dialog; the set of changed settings groups on OK, nullopt on Cancel.
    virtual std::optional<std::uint16_t> RunSettings() = 0;
    // The screenshot window for a video file at a position in ms.
    virtual void RunScreenshot(const std::string& fileName, std::int32_t positionMs) = 0;
    // The streams dialog over the current file's stream states (edited in place); it stores
    // them per file under streamKey (StreamStates.h) and asks for the volume to be applied again.
    virtual void RunStreams(std::vector<TStreamState>& streams, int streamCount, const std::string& streamKey) = 0;

    // The open-file dialog for media files and playlists, starting in folder.
    virtual std::optional<TFileChoice> ChooseMediaFile(const std::string& folder, std::int32_t filterIndex) = 0;
    // The save-file dialog for a playlist; FilterIndex 1..5 is the playlist format.
    virtual std::optional<TFileChoice> ChoosePlaylistName(const std::string& folder, std::int32_t filterIndex,
                                                          const std::string& currentName) = 0;

    virtual bool AskYesNo(const std::string& text) = 0;
    virtual TAnswer AskYesNoCancel(const std::string& text) = 0;
    virtual void Warn(const std::string& text) = 0;
};

} // namespace qv
