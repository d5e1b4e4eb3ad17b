// ZIDezeZeva: the main player window. It builds the widgets under the player's names, owns the
// collaborators that do the work (the window state, the playlist, the playback control over the
// engine, the dispatcher with its concerns, the session that keeps what outlives a run, the
// menus, the remote panel, the key and mouse handling, the system hot keys, the command
// channel's endpoint, the MPRIS service on the session bus) and turns Qt's events into commands.
// Everything ends in ExecCommand.
//
// Life of a window:
//  1. construction runs the window's creation: the settings it reads, the hot keys, the texts,
//     the tool page (FormCreate);
//  2. the host's start-up gives it an engine (CreateEngine), reads the engine settings, loads the
//     default playlist, attaches the command endpoint, connects the keys and the close
//     (ConnectInput), opens the first file and shows the window (StartupCompleted);
//  3. Close (command 10, the window's close button, the end-of-list action) shuts the window down
//     synchronously: the engine stops, the window's state and the playlist are kept, the record
//     is cleared, the endpoint removed; OnFinished then tells the host, which deletes the window
//     once no handler of it is running.
// Before ConnectInput the window takes no keys and a close request only hides it.
//
// QV_TRACE in the environment makes the window report what it plays on standard error, one line
// per event: "opened <file>", "state <code>", "position <ms>", "request <code> <reply> <file>",
// "first audio buffer" (once, when the first decoded samples reach the audio output), "closed".
#pragma once

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>

#include "config/SettingsContext.h"
#include "desktop/GlobalHotKeys.h"
#include "playlist/VXPlayList.h"
#include "windows/main/CommandDispatcher.h"
#include "windows/main/FileCommands.h"
#include "windows/main/FormWidgets.h"
#include "windows/main/IPlayerHost.h"
#include "windows/main/IPlayerWindow.h"
#include "windows/main/PlaybackControl.h"
#include "windows/main/PlayerSession.h"
#include "windows/main/PlayerState.h"

class QAction;
class QMenu;
class QPoint;
class QTimer;

namespace qv {

class MediaEngineAdapter;
class MprisService;
class TCommandEndpoint;
class TPlayerDialogs;
class TFormDisplay;
class TFormInput;
class TFormLayout;
class TMainDialogs;
class TMainMenus;
class TMainPanes;
class TRemotePanel;

class ZIDezeZeva final : public QMainWindow, public IPlayerWindow {
public:
    // host: what the window needs of the host that started it (may be null). settings: where the
    // window takes every setting and text from and writes what it keeps (it outlives the window);
    // the hosts hand in the process's.
    explicit ZIDezeZeva(IPlayerHost* host, TSettingsContext& settings = ProcessSettingsContext(),
                        QWidget* parent = nullptr);
    ~ZIDezeZeva() override;

    // ---- start-up ----
    // The engine with its two slots, drawing video into the video area; nullAudio plays into a
    // real-time null sink whatever devices there are.
    void CreateEngine(bool nullAudio = false);
    // An engine made elsewhere (tests); the window owns it.
    void SetEngine(std::unique_ptr<IEngine> engine);
    // The endpoint through which other processes reach the window; the window owns it.
    void AttachEndpoint(std::unique_ptr<TCommandEndpoint> endpoint);
    // The window's own close handling and its key preview (until then keys reach only the
    // menus and a close only hides the window).
    void ConnectInput(bool on);
    bool InputConnected() const { return inputConnected_; }
    // From now on the window's state is kept when it closes.
    void StartupCompleted();

    // ---- what the window runs ----
    bool ExecCommand(std::int32_t code, std::int32_t param, const std::string& fileName = {});
    void ApplyLanguage();
    // The state of the menu of header (the rules of MenuStateRules), as when it opens.
    void UpdateMenu(QMenu* header);
    bool Closed() const { return closed_; }

    TPlayerState& State() { return state_; }
    TVXList& List() { return list_; }
    PlaybackControl& Playback() { return *playback_; }
    CommandDispatcher& Dispatcher() { return *dispatcher_; }
    PlayerSession& Session() { return session_; }
    TFormLayout& Layout() { return *layout_; }
    TMainMenus& Menus() { return *menus_; }
    TMainDialogs& DialogRunner() { return *dialogs_; }
    TRemotePanel& Remote() { return *remote_; }
    // The status bar, the OSD and the tray icon.
    TFormDisplay& Display() { return *display_; }
    TMainPanes& Panes() { return *panes_; }
    const TFormWidgets& Widgets() const { return w_; }
    IPlayerHost* Host() const { return host_; }
    TSettingsContext& Settings() const { return settings_; }
    // The engine the window plays with (null before CreateEngine).
    IEngine* Engine() const { return engine_.get(); }

    // ---- IPlayerWindow ----
    void Close() override;
    void ForceFocus() override;
    std::optional<TWindowRect> WindowRect() const override;
    bool NormalOnScreen() const override;
    void ApplySettings(std::uint16_t groups) override;
    void UpdateCaption() override;

    // The window has shut down (after Close); the host deletes it from its event loop.
    std::function<void()> OnFinished;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void ConnectPlayback();
    void ConnectWidgets();
    void ApplySettingsWidgets(std::uint16_t groups);
    void RegisterHotKeys();
    void HotKey(int id);
    void MenuItem(QAction* item, bool byKey);
    void ShowStatusTime(bool preview, int percent);
    void ShowVolume();
    void ShowMessage(const QString& text, bool clearLater);
    void TagFileChangedTo(const QString& name);
    void StreamsChanged();
    void ToolModeShown(int mode);
    bool TagFieldFocused() const;
    bool OverPlaylist(const QPoint& globalPos) const;
    void MousePress(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void SetLanguage(const std::string& name);
    void ToggleOption(QAction* item);
    void PlaceVideo();
    void Trace(const std::string& line) const;

    IPlayerHost* host_;
    TSettingsContext& settings_;
    TPlayerState state_;
    TVXList list_;
    TFormWidgets w_;
    std::unique_ptr<TMainMenus> menus_;
    TRemotePanel* remote_ = nullptr;
    std::unique_ptr<TFormLayout> layout_;
    std::unique_ptr<TMainDialogs> dialogs_;
    std::unique_ptr<TPlayerDialogs> playerDialogs_; // the settings and streams dialogs
    PlaybackControl* playback_ = nullptr;
    std::unique_ptr<IEngine> engine_;
    MediaEngineAdapter* engineAdapter_ = nullptr; // engine_ when it is the real engine
    PlayerSession session_{state_, list_, settings_};
    std::unique_ptr<FileCommands> files_;
    std::unique_ptr<CommandDispatcher> dispatcher_;
    std::unique_ptr<TFormInput> input_;
    TFormDisplay* display_ = nullptr;
    // On the session bus while the window is open (gone with the close).
    std::unique_ptr<MprisService> mpris_;
    std::unique_ptr<IGlobalHotKeys> hotKeys_;
    TCommandEndpoint* endpoint_ = nullptr;
    int toolButtonTag_ = 0; // the tool-mode button popupTool popped up for
    bool inputConnected_ = false;
    bool closed_ = false;
    bool trace_ = false;
    // The tools pane's playlist, information and tag pages (made last, gone first).
    std::unique_ptr<TMainPanes> panes_;
};

} // namespace qv
