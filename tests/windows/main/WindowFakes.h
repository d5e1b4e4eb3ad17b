// Fakes of the main window's concerns for the tests of its logic: each records what it was asked
// in one shared log ("Concern.Operation"), and answers as the test sets it up.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "windows/main/IPlayerDialogs.h"
#include "windows/main/IFileCommands.h"
#include "windows/main/IInfoPane.h"
#include "windows/main/ILayout.h"
#include "windows/main/IPlayback.h"
#include "windows/main/IPlayerHost.h"
#include "windows/main/IPlayerWindow.h"
#include "windows/main/IPlaylistPane.h"
#include "windows/main/ISessionCommands.h"
#include "windows/main/PlayerState.h"

namespace qv::test {

using Log = std::vector<std::string>;

// Records the transport; PlayFile succeeds unless `opens` is cleared.
class FakePlayback : public IPlayback {
public:
    // The log is held by reference, so the test's Log must outlive this fake; every concern shares
    // it and its entries keep the order of the calls.
    explicit FakePlayback(Log& log) : log_(log) {}
    bool HasEngine() const override { return engine; }
    bool IsOpened() const override { return opened; }
    bool IsPlaying() const override { return playing; }
    std::int32_t Position() const override { return position; }
    bool PlayFile(const std::string& name) override {
        // The call is logged before `opens` is checked, so a refused open still shows as
        // "Playback.PlayFile".
        Note("PlayFile");
        if (!opens) return false;
        if (state) state->CurrentFile = name;
        return true;
    }
    bool PlayListItem(int) override { return Note("PlayListItem"); }
    // Note always returns true, so the result is just `firstPlayable`, while the call is logged
    // either way.
    bool PlayFirstPlayable() override { return Note("PlayFirstPlayable") && firstPlayable; }
    void PlayOrResume() override { Note("PlayOrResume"); }
    void Pause() override { Note("Pause"); }
    void Stop() override { Note("Stop"); }
    void PlayNeighbour(bool next) override { Note(next ? "Next" : "Prev"); }
    // Each delta is kept in order before the call is logged; with `engine` cleared the call is
    // still recorded but reports failure.
    bool ChangeVolume(std::int64_t delta) override {
        volumeDeltas.push_back(delta);
        return Note("ChangeVolume") && engine;
    }
    // A zero delta counts as a seek back.
    void SeekKey(int delta) override { Note(delta > 0 ? "SeekForward" : "SeekBack"); }
    // The argument is kept in `muted`, and the toggle always reports success.
    bool ToggleMute(int n) override {
        muted.push_back(n);
        return Note("ToggleMute");
    }
    void SetAspectMode(int) override { Note("SetAspectMode"); }
    void SeekToPercent(int) override { Note("SeekToPercent"); }

    // By default an engine exists and a file is open but not playing, so transport commands have
    // something to act on.
    bool engine = true, opened = true, playing = false, opens = true, firstPlayable = true;
    std::int32_t position = 1234;
    TPlayerState* state = nullptr; // when set, an opened file becomes its CurrentFile
    std::vector<std::int64_t> volumeDeltas;
    std::vector<int> muted;

private:
    // Returns true only so that callers can chain it with && in a single return expression.
    bool Note(const char* what) {
        log_.push_back(std::string("Playback.") + what);
        return true;
    }
    Log& log_;
};

// The layout rule of the window: anything but a video keeps its tools pane and remote panel
// and never goes full screen.
class FakeLayout : public ILayout {
public:
    FakeLayout(TPlayerState& state, Log& log) : state_(state), log_(log) {}
    bool ToolsVisible() const override { return tools; }
    // A request to hide is honoured only for a video: with on false and MediaKind not mkVideo,
    // `tools` becomes true again.
    void ShowTools(bool on) override {
        log_.push_back("Layout.ShowTools");
        tools = on || state_.MediaKind != mkVideo;
    }
    // Writes straight into the shared state, narrowed to its uint8_t field, so the logic reads the
    // new mode at once.
    void SetToolMode(int mode) override {
        log_.push_back("Layout.SetToolMode");
        state_.ToolMode = static_cast<std::uint8_t>(mode);
    }
    bool IsFullScreen() const override { return fullScreen; }
    // Entering full screen sticks only over a video, while leaving is always honoured.
    void SetFullScreen(bool on) override {
        log_.push_back("Layout.SetFullScreen");
        fullScreen = on && state_.MediaKind == mkVideo;
    }
    void ShowRemote(bool on) override {
        log_.push_back("Layout.ShowRemote");
        // Same rule as ShowTools: the remote panel can be hidden only over a video.
        remote = on || state_.MediaKind != mkVideo;
    }
    bool IsStayOnTop() const override { return onTop; }
    void SetStayOnTop(bool on) override {
        log_.push_back("Layout.SetStayOnTop");
        onTop = on;
    }
    TVideoRect VideoArea() const override { return area; }

    bool tools = true, fullScreen = false, remote = true, onTop = false;
    TVideoRect area{0, 0, 320, 200};

private:
    TPlayerState& state_;
    Log& log_;
};

class FakePane : public IPlaylistPane {
public:
    // Only the playlist commands are logged; selection, busy state and the save switch are kept in
    // fields for the test to check.
    explicit FakePane(Log& log) : log_(log) {}
    int SelectedIndex() const override { return selected; }
    // The selection starts at -1 and changes only when the logic sets it.
    void SelectLine(int index) override { selected = index; }
    bool Busy() const override { return busy; }
    bool AddFolder() override {
        log_.push_back("Playlist.AddFolder");
        return true;
    }
    bool RemoveMissing() override {
        log_.push_back("Playlist.RemoveMissing");
        return true;
    }
    void ClearSortMarks() override { log_.push_back("Playlist.ClearSortMarks"); }
    void SetSaveEnabled(bool on) override { saveEnabled = on; }

    int selected = -1;
    bool busy = false;
    // Stays empty until SetSaveEnabled is called, so a test can tell "never set" from "set to
    // false".
    std::optional<bool> saveEnabled;

private:
    Log& log_;
};

class FakeInfo : public IInfoPane {
public:
    explicit FakeInfo(Log& log) : log_(log) {}
    bool CopyInfo() override {
        log_.push_back("Info.CopyInfo");
        return true;
    }
    // Read without logging, so querying it leaves the shared log unchanged.
    bool CanTag() const override { return canTag; }
    bool canTag = true;

private:
    Log& log_;
};

class FakeDialogs : public IPlayerDialogs {
public:
    explicit FakeDialogs(Log& log) : log_(log) {}
    bool ModalRunning() const override { return modal; }
    // Any code not in `missing` counts as offered; with the set empty, every dialog is offered.
    bool Offers(std::int32_t code) const override { return missing.count(code) == 0; }
    void RejectModal() override {
        log_.push_back("Dialogs.RejectModal");
        // Clearing `modal` makes a later ModalRunning report false, as if the dialog had closed.
        modal = false;
    }
    // With `settingsResult` left empty the settings dialog answers nullopt.
    std::optional<std::uint16_t> RunSettings() override {
        log_.push_back("Dialogs.RunSettings");
        return settingsResult;
    }
    void RunScreenshot(const std::string&, std::int32_t) override { log_.push_back("Dialogs.RunScreenshot"); }
    void RunStreams(std::vector<TStreamState>&, int, const std::string&) override {
        log_.push_back("Dialogs.RunStreams");
    }
    std::optional<TFileChoice> ChooseMediaFile(const std::string&, std::int32_t) override {
        log_.push_back("Dialogs.ChooseMediaFile");
        return choice;
    }
    std::optional<TFileChoice> ChoosePlaylistName(const std::string&, std::int32_t, const std::string&) override {
        log_.push_back("Dialogs.ChoosePlaylistName");
        return choice;
    }
    // Both questions go to `questions`, not to the shared log; by default the answer is no, and
    // Cancel for the three-way question.
    bool AskYesNo(const std::string& text) override {
        questions.push_back(text);
        return yes;
    }
    TAnswer AskYesNoCancel(const std::string& text) override {
        questions.push_back(text);
        return answer;
    }
    // Warnings are collected apart from the log, in the order given.
    void Warn(const std::string& text) override { warnings.push_back(text); }

    bool modal = false;
    std::set<std::int32_t> missing; // codes whose dialog the window does not have
    std::optional<std::uint16_t> settingsResult;
    std::optional<TFileChoice> choice;
    bool yes = false;
    TAnswer answer = TAnswer::Cancel;
    std::vector<std::string> questions, warnings;

private:
    Log& log_;
};

class FakeHost : public IPlayerHost {
public:
    explicit FakeHost(Log& log) : log_(log) {}
    THostMode Mode() const override { return mode; }
    bool ListerPresent() const override { return lister; }
    // Besides the log entry, each view mode is kept so the test can check which mode was handed
    // back.
    void ReleaseLister(int viewMode) override {
        log_.push_back("Window.ReleaseLister");
        released.push_back(viewMode);
    }
    void ClearPlayerWnd() override { log_.push_back("Window.ClearPlayerWnd"); }
    bool LauncherPresent() const override { return launcher; }

    THostMode mode = THostMode::Standalone;
    bool lister = false, launcher = false;
    std::vector<int> released;

private:
    Log& log_;
};

class FakeWindow : public IPlayerWindow {
public:
    explicit FakeWindow(Log& log) : log_(log) {}
    // The entry is logged before the hook runs, so `onClose` already sees "Window.Close" in the
    // log.
    void Close() override {
        log_.push_back("Window.Close");
        if (onClose) onClose();
    }
    void ForceFocus() override { log_.push_back("Window.ForceFocus"); }
    std::optional<TWindowRect> WindowRect() const override { return rect; }
    bool NormalOnScreen() const override { return normal; }
    // Not logged; each group mask is appended to `applied` for the test to inspect.
    void ApplySettings(std::uint16_t groups) override { applied.push_back(groups); }
    void UpdateCaption() override { log_.push_back("Window.UpdateCaption"); }

    // Set `rect` to nullopt to make WindowRect report no rectangle.
    std::optional<TWindowRect> rect = TWindowRect{40, 30, 640, 420};
    bool normal = true;
    std::vector<std::uint16_t> applied;
    std::function<void()> onClose;

private:
    Log& log_;
};

} // namespace qv::test
