// The streams dialog without its widgets: for each audio stream of the playing file a volume
// relative to the master volume and a mute switch, edited in place in the main window's stream
// records, and whether these are kept per file in tune_audio.ini (StreamStates.h).
//
//  - Each change reaches the engine at once: the model asks the window to apply the stream
//    volumes again (the window's volume command with a change of 0).
//  - With the keep switch (ENGINE/RESTOREAPARAM) on, the selected stream is stored in the
//    file's section: at a mute change, when the volume slider is let go (or moved by a key or
//    the wheel) and when the dialog closes. A stream left before its slider was let go keeps
//    its stored value.
//  - The switch itself is written to the settings file at once.
//  - When the window moves on to another file while the dialog is open (the end of a file, a
//    file handed over), its records belong to that file: the dialog stops touching them, stores
//    what it had under the section of its own file and closes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "config/SettingsContext.h"
#include "windows/main/PlayerState.h"

namespace qv {

class TStreamsModel {
public:
    using TApplyVolume = std::function<void()>;

    // streams: the window's records; count: the file's audio streams (at most as many as there
    // are records); liveKey: the window's stream key, whose value now names the file's section.
    // settings: the window's (the texts, the keep switch, the folder of tune_audio.ini).
    TStreamsModel(TSettingsContext& settings, std::vector<TStreamState>& streams, int count,
                  const std::string& liveKey, TApplyVolume applyVolume);

    int Count() const { return count_; }
    const std::string& Section() const { return section_; }
    // "Audio stream 1", "Audio stream 2" ...
    std::vector<std::string> StreamNames() const;

    int Selected() const { return selected_; } // from 0
    void Select(int index);
    int Volume() const { return shown_.Volume; }
    bool Muted() const { return shown_.Muted; }
    // "Stream volume 80 %"
    std::string VolumeText() const;

    void SetMuted(bool on);
    // A slider move: applied at once, stored by Store.
    void SetVolume(int volume);
    void Store();

    bool KeepSettings() const;
    void SetKeepSettings(bool on);

    // The window shows another file than the one the dialog was opened for.
    bool FileGone() const;
    // The dialog closes.
    void Close() { Store(); }

private:
    TStreamState& Record() { return streams_[static_cast<std::size_t>(selected_)]; }

    TSettingsContext& settings_;
    std::vector<TStreamState>& streams_;
    int count_;
    const std::string& liveKey_;
    std::string section_;
    TApplyVolume applyVolume_;
    int selected_ = 0;
    TStreamState shown_; // the selected stream as the dialog last showed or set it
};

} // namespace qv
