/*
 * Builds and runs the player's main window. The constructor creates, in order of dependency, the
 * menus, widgets, layout, dialogs, playback control, file commands, session and command
 * dispatcher, and hands each the others it uses. It then adds the displays, the panes, the input
 * hooks and the MPRIS bridge. Nearly every kind of input (remote buttons, tool buttons, menus, hot
 * keys, mouse presses, the window's close) ends in ExecCommand, which does nothing once closed_ is
 * set. UpdateMenu collects the window's state into TMenuFacts each time a menu opens, so the rule
 * functions decide the state of each item. Close is the one teardown path and runs only once.
 */
#include "windows/main/QuorvistaForm.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "controls/ProductIcon.h"
#include "controls/UiBridge.h"
#include "controls/VxPanel.h"
#include "controls/VxTrackBar.h"
#include "controls/vxButton.h"
#include "core/MediaKinds.h"
#include "desktop/SoundCue.h"
#include "desktop/SystemHotKeys.h"
#include "engine/MediaEngine.h"
#include "platform/FileSys.h"
#include "windows/dialogs/PlayerDialogs.h"
#include "windows/dialogs/logic/SettsEnvironment.h"
#include "windows/main/CommandEndpoint.h"
#include "windows/main/FormDisplay.h"
#include "windows/main/FormInput.h"
#include "windows/main/FormLayout.h"
#include "windows/main/InterfaceMode.h"
#include "windows/main/MainDialogs.h"
#include "windows/main/MainMenus.h"
#include "windows/main/MainPanes.h"
#include "windows/main/MediaEngineAdapter.h"
#include "windows/main/MenuStateRules.h"
#include "windows/main/MprisService.h"
#include "windows/main/MprisWindowBridge.h"
#include "windows/main/PlaylistPane.h"
#include "windows/main/RemotePanel.h"
#include "windows/main/SettingsGroups.h"
#include "windows/main/WindowLayout.h"

namespace qv {
namespace {

// Language text with the white space at both ends removed, used for captions, hints and accessible
// names.
QString Text(const TSettingsContext& settings, int id) {
    return QString::fromStdString(settings.LangText(id)).trimmed();
}

// Hint and name for the screen reader alike.
void Hint(const TSettingsContext& settings, QWidget* w, int id) {
    // The tool tip and the accessible name get the same text, so both follow the language each
    // time ApplyLanguage runs.
    const QString text = Text(settings, id);
    w->setToolTip(text);
    w->setAccessibleName(text);
}

} // namespace

ZIDezeZeva::ZIDezeZeva(IPlayerHost* host, TSettingsContext& settings, QWidget* parent)
    : QMainWindow(parent), host_(host), settings_(settings) {
    setObjectName(QStringLiteral("ZIDezeZeva"));
    // Inside the file manager the host's application must not end with this window.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The task bar, the window switcher and the tray's resting picture show the player's icon.
    setWindowIcon(ProductIcon());
    resize(631, 406);
    // Tracing is on when QV_TRACE is set and its first character is neither the end of the string
    // nor '0'. For example, "1" or "yes" turn it on, while "0" or "01" do not.
    const char* trace = std::getenv("QV_TRACE");
    trace_ = trace && *trace && *trace != '0';

    // Each part is created after the parts it is given: the widgets before the remote panel and
    // the layout, and the layout and the dialogs before the playback control.
    menus_ = std::make_unique<TMainMenus>(*this, settings_);
    w_ = BuildFormWidgets(*this);
    remote_ = new TRemotePanel(w_.a_pnl_Remote, settings_);
    layout_ = std::make_unique<TFormLayout>(*this, w_, *remote_, state_, settings_);
    layout_->SetHost(host_);
    layout_->OnCaption = [this] { UpdateCaption(); };
    dialogs_ = std::make_unique<TMainDialogs>(*this, settings_);
    // After every modal dialog the window takes the focus back, unless it has closed in the
    // meantime.
    dialogs_->AfterModal = [this] {
        if (!closed_) ForceFocus();
    };
    // The playback control has this window as its Qt parent and is deleted with it.
    playback_ = new PlaybackControl(state_, list_, settings_, this);
    playback_->SetLayout(layout_.get());
    playback_->SetDialogs(dialogs_.get());
    files_ = std::make_unique<FileCommands>(state_, list_, *playback_, settings_);
    files_->SetDialogs(dialogs_.get());
    files_->SetWindow(this);
    session_.SetPlayback(playback_);
    session_.SetLayout(layout_.get());
    session_.SetWindow(this);
    session_.SetHost(host_);
    // The dispatcher is given raw pointers to the parts a command can be routed to, and it owns
    // none of them.
    TConcerns concerns;
    concerns.Playback = playback_;
    concerns.Layout = layout_.get();
    concerns.Dialogs = dialogs_.get();
    concerns.Host = host_;
    concerns.Window = this;
    concerns.Session = &session_;
    concerns.Files = files_.get();
    dispatcher_ = std::make_unique<CommandDispatcher>(state_, concerns);
    // The settings dialogs run commands back through ExecCommand. They also build their
    // environment on each call, so the hot key note and the engine are the ones current when the
    // dialog opens.
    playerDialogs_ = std::make_unique<TPlayerDialogs>(
        this, settings_, [this](int code, int param) { return ExecCommand(code, param); },
        [this] {
            // The note gives the hot keys' reason only when they exist and are not available;
            // otherwise it is empty.
            const std::string note = hotKeys_ && !hotKeys_->Available() ? hotKeys_->Reason() : std::string();
            return SettsEnvironmentOf(settings_, state_, host_, engine_.get(), note);
        });
    dialogs_->SettingsDialog = [this](TMainDialogs&, QWidget&) { return playerDialogs_->RunSettings(); };
    dialogs_->StreamsDialog = [this](TMainDialogs&, QWidget&, std::vector<TStreamState>& streams, int count,
                                     const std::string& key) {
        playerDialogs_->RunStreams(streams, count, key);
    };

    // The hot keys are created for the environment of the current Qt platform.
    hotKeys_ = CreateGlobalHotKeys(CurrentHotKeyEnvironment(QGuiApplication::platformName().toStdString()));
    hotKeys_->OnHotKey = [this](int id) { HotKey(id); };
    // Only the release of a key bound to seek forward or seek back reaches SeekKeyReleased. Every
    // other release, and every id without an entry, is ignored.
    hotKeys_->OnHotKeyRelease = [this](int id) {
        const int index = HotKeyEntryIndex(id);
        if (index < 0) return;
        // index is non-negative here, so the conversion to size_t is exact.
        const int code = settings_.Keys[static_cast<std::size_t>(index)].Code;
        if (code == cmSeekForward || code == cmSeekBack) playback_->SeekKeyReleased();
    };

    // The looks the displays have until their styles are read (DISPLAY, INFOSTRING).
    state_.DisplayFont = TFontDesc{"Arial Black", 12, fsBold, clWhite};

    // Qt calls the connections of one signal in the order they were made, so the window's handlers
    // run before those of the display created below.
    ConnectPlayback();
    // After the window's own handlers: the layout is in place when the displays follow.
    display_ =
        new TFormDisplay(*this, w_, *remote_, *layout_, *playback_, state_, settings_, *menus_->popupMenu);
    display_->UpdateCaption = [this] { UpdateCaption(); };
    ConnectWidgets();
    panes_ = std::make_unique<TMainPanes>(*this);
    panes_->OnStatus = [this](const QString& text) { ShowMessage(text, false); };
    panes_->OnTitle = [this](const QString& text) { remote_->SetTitleText(text); };
    // The file commands reach the playlist pane through this pointer, which is set once the panes
    // exist.
    files_->SetPlaylistPane(&panes_->Playlist());
    TFormInput::THooks hooks;
    // Keys act only after ConnectInput(true) and stop acting once the window has closed.
    hooks.KeysConnected = [this] { return inputConnected_ && !closed_; };
    hooks.MenuItem = [this](std::uint16_t value) -> QAction* {
        QAction* item = menus_->FindShortcut(value);
        if (!item) return nullptr;
        // As when its menu opens: the rules decide whether the item can run now.
        UpdateMenu(menus_->TopMenuOf(item));
        // An item that Reachable rejects gives null, so its shortcut does not run it as a menu
        // item.
        return menus_->Reachable(item) ? item : nullptr;
    };
    hooks.RunMenuItem = [this](QAction* item) { MenuItem(item, true); };
    hooks.TagFieldFocused = [this] { return TagFieldFocused(); };
    hooks.Exec = [this](int code, int param) { return ExecCommand(code, param); };
    hooks.SeekKeyReleased = [this] { playback_->SeekKeyReleased(); };
    hooks.FocusLost = [this] { playback_->FocusLost(); };
    hooks.OverPlaylist = [this](const QPoint& p) { return OverPlaylist(p); };
    hooks.MousePress = [this](Qt::MouseButton b, Qt::KeyboardModifiers m) { MousePress(b, m); };
    input_ = std::make_unique<TFormInput>(*this, settings_.Keys, hooks);
    // Mouse presses are watched only on the main panel, the video surface and the tool panel.
    input_->WatchPresses({w_.a_pnl_Main, w_.VideoSurface, w_.pnl_Tool});

    // FormCreate runs only after every part it touches has been created.
    FormCreate();
    // Desktop media keys and tools such as playerctl reach the player here; without a session
    // bus the service stays inactive and says nothing.
    auto* bridge = new MprisWindowBridge(*dispatcher_, *playback_, state_, list_, settings_);
    mpris_ = std::make_unique<MprisService>(bridge);
    // Close clears this hook before it resets the service, so no full-screen change reaches the
    // bridge after that point.
    layout_->OnFullScreenChanged = [bridge] { emit bridge->changed(); };
}

ZIDezeZeva::~ZIDezeZeva() {
    // A window deleted without its close (a start-up that failed) still lets go of the engine,
    // the keys and the endpoint; what it keeps was never started, so nothing is written.
    OnFinished = nullptr;
    Close();
    input_.reset();
}

// ---- creation ---------------------------------------------------------------------------------

void ZIDezeZeva::FormCreate() {
    session_.Create();
    ShowVolume();
    ApplySettingsWidgets(kCreateGroupsFirst);
    w_.chkExpand->setChecked(state_.ExpandTree);
    ApplyLanguage();
    ApplySettingsWidgets(kCreateGroupsSecond);
    // The window always starts on the playlist page. The interface mode follows, and UpdateLayout
    // then places everything once at the end.
    layout_->SetToolMode(tmPlaylist);
    ApplyInterfaceMode(settings_.Values.IntMode, *remote_, *w_.bt_ControlState2, *w_.a_pnl_Tools,
                       settings_.Paths.PluginDir);
    layout_->UpdateLayout();
}

void ZIDezeZeva::CreateEngine(bool nullAudio) {
    // The engine gets the native ids of the window and of the video surface; winId creates a
    // native window where there is none yet.
    auto engine = std::make_unique<TMediaEngine>(winId(), w_.VideoSurface->winId());
    engine->SetSlotCount(2);
    engine->ForceNullAudio = nullAudio;
    if (trace_) {
        // On the streaming thread: only the first buffer of the process is told, as it comes.
        engine->OnPCMData = [](const std::uint8_t*, std::uint32_t, std::uint8_t, std::uint32_t, std::uint8_t,
                               int, std::uint32_t) {
            // A static flag inside the function is shared by every engine the process creates, so
            // the line is written once per process even if CreateEngine runs again.
            static std::atomic_flag told = ATOMIC_FLAG_INIT;
            if (!told.test_and_set()) std::fprintf(stderr, "quorvista: first audio buffer\n");
        };
    }
    auto adapter = std::make_unique<MediaEngineAdapter>(std::move(engine));
    // The raw pointer is taken before the move. It is stored after SetEngine, because SetEngine
    // clears engineAdapter_.
    MediaEngineAdapter* raw = adapter.get();
    SetEngine(std::move(adapter));
    engineAdapter_ = raw;
}

void ZIDezeZeva::SetEngine(std::unique_ptr<IEngine> engine) {
    // Playback lets go of the old engine before the assignment destroys it, and engineAdapter_ is
    // cleared, so neither one points at a freed engine.
    playback_->SetEngine(nullptr);
    engineAdapter_ = nullptr;
    engine_ = std::move(engine);
    playback_->SetEngine(engine_.get());
}

void ZIDezeZeva::AttachEndpoint(std::unique_ptr<TCommandEndpoint> endpoint) {
    // A previous endpoint is deleted. A null argument leaves no endpoint attached and sets no
    // handler.
    if (endpoint_) delete endpoint_;
    endpoint_ = endpoint.release();
    if (!endpoint_) return;
    // With the window as its parent, Qt deletes the endpoint along with the window.
    endpoint_->setParent(this);
    endpoint_->OnServed = [this](const TCommandFrame& f, std::int32_t reply) {
        Trace("request " + std::to_string(f.code) + " " + std::to_string(reply) + " " + f.payload);
    };
}

void ZIDezeZeva::ConnectInput(bool on) {
    inputConnected_ = on;
}

void ZIDezeZeva::StartupCompleted() {
    session_.StartupCompleted();
}

void ZIDezeZeva::ConnectPlayback() {
    PlaybackControl* p = playback_;
    connect(p, &PlaybackControl::shownStateChanged, this, [this](int code) {
        Trace("state " + std::to_string(code));
        // A stop or a close clears the title line. Every state change also relays out the window
        // and redraws the time.
        if (code == scStopped || code == scClosed) remote_->SetTitleText(QString());
        layout_->UpdateLayout();
        ShowStatusTime(false, 0);
    });
    connect(p, &PlaybackControl::buttonsChanged, this, [this] { remote_->ShowButtons(state_.Buttons); });
    connect(p, &PlaybackControl::timeChanged, this, [this] {
        // The position is traced only while tracing is on and an engine exists.
        if (trace_ && engine_) Trace("position " + std::to_string(engine_->Position(state_.Slot)));
    });
    // The status bar, the time display, the bars, the OSD and the tray follow in display_.
    connect(p, &PlaybackControl::videoSizeReported, this, [this](int, int, int) {
        // A new video size changes the layout first, and the video is then placed in the new video
        // area.
        layout_->UpdateLayout();
        PlaceVideo();
    });
    connect(p, &PlaybackControl::openStarted, this, [this] { remote_->SetTitleText(QString()); });
    connect(p, &PlaybackControl::fileOpened, this, [this](const QString& name) {
        UpdateCaption();
        // The title line names the file until its information says more.
        const int index = list_.IndexOfPath(name.toStdString());
        // IndexOfPath gives a negative index for a file that is not in the list, and then the
        // file's name part is shown. An entry whose title is empty falls back the same way.
        const std::string title = index >= 0 ? list_.TitleAt(index) : std::string();
        remote_->SetTitleText(
            QString::fromStdString(title.empty() ? std::string(NamePart(name.toStdString())) : title));
        Trace("opened " + name.toStdString());
    });
    connect(p, &PlaybackControl::streamsChanged, this, [this] { StreamsChanged(); });
    // A close requested by playback goes through the Exit command, so it is ignored like any other
    // command once the window has closed.
    connect(p, &PlaybackControl::closeRequested, this, [this] { ExecCommand(cmExit, 0); });
}

void ZIDezeZeva::ConnectWidgets() {
    // A remote button runs its Tag as a command. The exceptions are the view toggle, which sends
    // cmViewMode with 0 while the remote is shown and 1 while it is hidden, and Mute, which opens
    // the audio menu 22 px below the button when there is more than one stream.
    remote_->OnButton = [this](TOrtButton* b) {
        const int tag = b->property("Tag").toInt();
        if (b == remote_->bt_ControlState) {
            ExecCommand(cmViewMode, layout_->RemoteVisible() ? 0 : 1);
        } else if (b == remote_->bt_Mute) {
            if (state_.StreamCount > 1)
                menus_->popupAudio->popup(b->mapToGlobal(QPoint(0, 22)));
            else
                ExecCommand(cmMute, 1);
        } else {
            ExecCommand(tag, 0);
        }
    };
    remote_->OnMuteRightPress = [this](const QPoint& pos) {
        // With exactly one stream, a right press on Mute opens the audio menu; with several, the
        // left click already does.
        if (state_.StreamCount == 1) menus_->popupAudio->popup(pos);
    };
    remote_->OnContextMenu = [this](const QPoint& pos) { menus_->popupMenu->popup(pos); };
    remote_->OnSeekPreview = [this](int percent) { playback_->PreviewSeek(percent); };
    remote_->OnSeekCommit = [this] { playback_->CommitSeek(); };
    // A seek to a point is a preview followed at once by its commit.
    remote_->OnSeekTo = [this](int percent) {
        playback_->PreviewSeek(percent);
        playback_->CommitSeek();
    };
    remote_->OnVolume = [this](int volume) { playback_->SetVolumeFromSlider(volume); };
    remote_->OnDisplayDoubleClick = [this] {
        // The double click flips the time mode and redraws the time right away.
        settings_.Values.TimeMode = !settings_.Values.TimeMode;
        ShowStatusTime(false, 0);
    };
    connect(w_.bt_ControlState2, &QPushButton::clicked, this,
            [this] { ExecCommand(cmViewMode, layout_->RemoteVisible() ? 0 : 1); });
    for (QToolButton* b : w_.ToolModeButtons()) {
        const int tag = b->property("Tag").toInt();
        connect(b, &QToolButton::clicked, this, [this, tag] { ExecCommand(cmToolModeButton, tag); });
        connect(b, &QWidget::customContextMenuRequested, this, [this, b, tag](const QPoint& pos) {
            // The context menu remembers the button's tool mode tag, so the ToolDefault item knows
            // which mode to make the default.
            toolButtonTag_ = tag;
            menus_->popupTool->popup(b->mapToGlobal(pos));
        });
    }
    for (QToolButton* b : w_.ListButtons()) {
        const int tag = b->property("Tag").toInt();
        // Each list button runs its Tag as a command with parameter 0.
        connect(b, &QToolButton::clicked, this, [this, tag] { ExecCommand(tag, 0); });
    }
    connect(w_.chkExpand, &QCheckBox::toggled, this, [this](bool on) { state_.ExpandTree = on; });
    layout_->OnToolModeShown = [this](int mode) { ToolModeShown(mode); };
    menus_->OnItem = [this](QAction* item) { MenuItem(item, false); };
    menus_->OnMenuOpen = [this](QMenu* menu) { UpdateMenu(menu); };
    // The filter on the video surface lets eventFilter place the video again after each resize.
    w_.VideoSurface->installEventFilter(this);
}

// ---- commands, menus, keys --------------------------------------------------------------------

bool ZIDezeZeva::ExecCommand(std::int32_t code, std::int32_t param, const std::string& fileName) {
    // Every command from every source is dropped once the window has closed, and the dispatcher's
    // result is passed back.
    return !closed_ && dispatcher_->ExecCommand(code, param, fileName);
}

void ZIDezeZeva::MenuItem(QAction* item, bool) {
    const int tag = TMainMenus::TagOf(item);
    switch (TMainMenus::KindOf(item)) {
    case TMenuItemKind::Command:
        ExecCommand(tag, 0);
        break;
    case TMenuItemKind::RemoteToggle:
        ExecCommand(cmViewMode, layout_->RemoteVisible() ? 0 : 1);
        break;
    case TMenuItemKind::ListerMode:
        // Lister mode and aspect items carry their value as an offset from a base tag. For
        // example, a tag of kAspectItemBase + 2 sends cmAspect with 2.
        ExecCommand(cmListerMode, tag - kListerModeItemBase);
        break;
    case TMenuItemKind::Aspect:
        ExecCommand(cmAspect, tag - kAspectItemBase);
        break;
    case TMenuItemKind::Option:
        ToggleOption(item);
        break;
    case TMenuItemKind::Language:
        SetLanguage(item->objectName().toStdString());
        break;
    case TMenuItemKind::Stream:
        playback_->ToggleStreamMute(item->property("Stream").toInt());
        break;
    case TMenuItemKind::Filter: {
        QString caption = item->text();
        // A menu text doubles an ampersand in order to show it, so the caption is turned back into
        // the filter's name with single ampersands.
        caption.replace(QLatin1String("&&"), QLatin1String("&"));
        playback_->ShowFilterProperties(caption.toStdString());
        break;
    }
    case TMenuItemKind::ToolDefault:
        // The remembered tag becomes the default mode only when it lies in the range from
        // tmPlaylist to tmTagEditor. Any other value is ignored.
        if (toolButtonTag_ >= tmPlaylist && toolButtonTag_ <= tmTagEditor)
            state_.DefaultToolMode = static_cast<std::uint8_t>(toolButtonTag_);
        break;
    default:
        break;
    }
}

void ZIDezeZeva::ToggleOption(QAction* item) {
    const QString name = item->objectName();
    const auto toggle = [this](std::uint8_t bit, const SettingKey& key) {
        // Each list option is one bit of ListOptions. XOR flips it, and the new state is then
        // written under the option's key.
        state_.ListOptions ^= bit;
        settings_.WriteBool(key, state_.HasListOption(bit));
    };
    if (name == QLatin1String("mNewAddToList")) {
        toggle(loNewAdd, keys::NEWADD);
    } else if (name == QLatin1String("mInListReplace")) {
        toggle(loNewReplace, keys::NEWREPLACE);
    } else if (name == QLatin1String("mSaveLoadLast")) {
        toggle(loLstLoad, keys::LSTLOAD);
    } else if (name == QLatin1String("mPlayRedOnly")) {
        state_.ReadOnlyList = !state_.ReadOnlyList; // kept when the window closes
        // Turning Read only on clears the sort marks, since SortByColumn refuses to sort while it
        // is set.
        if (state_.ReadOnlyList && panes_) panes_->Playlist().ClearSortMarks();
    } else if (name == QLatin1String("mDisplayLongFN")) {
        state_.LongCaption = !state_.LongCaption;
        settings_.WriteBool(keys::LONGCAP, state_.LongCaption);
        UpdateCaption();
    } else if (name == QLatin1String("mCloseQV")) {
        state_.CloseOnViewChange = !state_.CloseOnViewChange;
        settings_.WriteBool(keys::VIEWCHANGE, state_.CloseOnViewChange);
    }
}

void ZIDezeZeva::UpdateMenu(QMenu* header) {
    if (!header) return;
    // The facts are collected again at every opening, so the rules see the list, the layout and
    // the engine as they are at that moment.
    TMenuFacts f;
    f.ListCount = list_.Count();
    f.ListModified = list_.Modified;
    f.ListFileExists = FileExists(list_.FilePath);
    f.ListFileName = list_.FilePath;
    f.FullScreen = layout_->IsFullScreen();
    f.StayOnTop = layout_->IsStayOnTop();
    f.RemoteShown = layout_->RemoteVisible();
    f.WindowHidden = !isVisible();
    f.ListerPresent = host_ && host_->ListerPresent();
    f.CanTag = panes_ && panes_->CanTag();
    f.SlotOpened = playback_->IsOpened();
    // SlotVideo needs an opened slot and an engine whose current slot holds video.
    f.SlotVideo = f.SlotOpened && engine_ && engine_->SlotKind(state_.Slot) == mkVideo;
    f.AspectMode = settings_.Values.AspectMode;
    f.Languages = menus_->Languages();
    f.CurrentLanguage = settings_.LanguageName;
    const QString name = header->objectName();
    // The menu is chosen by its object name. The View menu also gets the language item states, and
    // an unknown name changes nothing.
    if (name == QLatin1String("mFile")) {
        menus_->Apply(FileMenuStates(state_, f));
    } else if (name == QLatin1String("mView")) {
        menus_->Apply(ViewMenuStates(state_, f));
        menus_->Apply(LanguageMenuStates(f));
    } else if (name == QLatin1String("mList")) {
        menus_->Apply(ListMenuStates(state_, f));
    } else if (name == QLatin1String("mTools")) {
        menus_->Apply(ToolsMenuStates(state_, f));
    } else if (name == QLatin1String("popupMenu")) {
        menus_->Apply(PopupMenuStates(state_, f));
    } else if (name == QLatin1String("popupAudio")) {
        menus_->Apply(AudioMenuStates(state_));
    }
}

bool ZIDezeZeva::TagFieldFocused() const {
    // Keys go to a text field only while the tag editor is the visible tool page. The field with
    // the focus must belong to this window and be one that takes typing.
    if (state_.ToolMode != tmTagEditor || !layout_->ToolsVisible()) return false;
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != this) return false;
    return qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QComboBox*>(focus) ||
           qobject_cast<const QAbstractSpinBox*>(focus) || qobject_cast<const QTextEdit*>(focus) ||
           qobject_cast<const QPlainTextEdit*>(focus);
}

bool ZIDezeZeva::OverPlaylist(const QPoint& globalPos) const {
    // The wheel scrolls the playlist and the tag editor's box.
    for (const QWidget* view : {w_.aPlayListBox->viewport(), w_.boxAviTags->viewport()})
        if (view->isVisible() && view->rect().contains(view->mapFromGlobal(globalPos))) return true;
    return false;
}

void ZIDezeZeva::MousePress(Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    // The middle button toggles full screen whatever modifiers are held. The left and right
    // buttons act only when no modifier is held.
    if (button == Qt::MiddleButton) {
        ExecCommand(cmFullScreen, 0);
        return;
    }
    if (modifiers != Qt::NoModifier) return;
    // A left press pauses while playing and plays otherwise. A right press shows or hides the
    // remote.
    if (button == Qt::LeftButton)
        ExecCommand(playback_->IsPlaying() ? cmPause : cmPlay, 0);
    else if (button == Qt::RightButton)
        ExecCommand(cmViewMode, layout_->RemoteVisible() ? 0 : 1);
}

void ZIDezeZeva::HotKey(int id) {
    const int index = HotKeyEntryIndex(id);
    // A hot key that maps to no entry, or that arrives after the close, does nothing, not even the
    // beep.
    if (index < 0 || closed_) return;
    if (settings_.Values.Beep) PlaySoundCue(TSoundCue::W1);
    ExecCommand(settings_.Keys[static_cast<std::size_t>(index)].Code, 0);
}

void ZIDezeZeva::RegisterHotKeys() {
    // The hot keys are registered only while the window is open; Close unregisters them.
    if (hotKeys_ && !closed_) RegisterSystemHotKeys(*hotKeys_, settings_.Keys);
}

// ---- settings, language -----------------------------------------------------------------------

void ZIDezeZeva::ApplySettings(std::uint16_t groups) {
    // The settings are read into the state first, and the widgets are then updated from that
    // state.
    ReadSettingsGroups(settings_, groups, state_, host_ && host_->LauncherPresent());
    ApplySettingsWidgets(groups);
}

void ZIDezeZeva::ApplySettingsWidgets(std::uint16_t groups) {
    // Each bit of groups selects one part to update. The panes, at the end, are updated whatever
    // the bits are.
    if (groups & sgRepaint) w_.a_pnl_Remote->update();
    if (groups & sgHotKeys) {
        RegisterHotKeys();
        menus_->ApplyShortcuts();
    }
    if (groups & sgFonts) {
        remote_->a_pnl_Title->setFont(ToQFont(state_.TitleFont));
        remote_->a_pnl_Title->SetFontColor(FontColor(state_.TitleFont));
        remote_->a_pnl_Title->SetColor(ToQColor(state_.TitleStyle.BkColor, remote_->a_pnl_Title->palette()));
        remote_->DisplayPanel->setFont(ToQFont(state_.DisplayFont));
        remote_->DisplayPanel->SetFontColor(FontColor(state_.DisplayFont));
        remote_->RefreshTitle();
        QPalette list = w_.aPlayListBox->palette();
        const QColor background = ToQColor(state_.ListBackground, list);
        // The list's Base colour changes only when the configured background converts to a valid
        // colour, and the palette is set again in both cases.
        if (background.isValid()) list.setColor(QPalette::Base, background);
        w_.aPlayListBox->setPalette(list);
    }
    if (groups & sgDevices) playback_->ApplyEngineSettings();
    if (groups & sgOsd) layout_->UpdateOsd();
    if (panes_) panes_->ApplySettings();
}

void ZIDezeZeva::ApplyLanguage() {
    // The list of languages is filled before the menu texts are applied, so the language items
    // exist when their states are set.
    menus_->FillLanguages(settings_.LanguageSections());
    menus_->ApplyLanguage();
    TMenuFacts f;
    f.Languages = menus_->Languages();
    f.CurrentLanguage = settings_.LanguageName;
    menus_->Apply(LanguageMenuStates(f));
    remote_->SetHints([this](int tag) { return Text(settings_, tag); });
    Hint(settings_, w_.bt_ControlState2, cmViewMode);
    Hint(settings_, w_.tbt_List, 1103);
    Hint(settings_, w_.tbt_Infos, 1104);
    Hint(settings_, w_.tbt_DsInfos, cmShowSysInfo);
    Hint(settings_, w_.tbt_EditTag, cmTagEditor);
    Hint(settings_, w_.tbt_ListSave, cmSaveList);
    Hint(settings_, w_.tbt_ListSaveAs, cmSaveListAs);
    Hint(settings_, w_.tbt_ListAddDir, cmOpenFolder);
    Hint(settings_, w_.tbt_ListChck, cmRemoveMissing);
    w_.chkExpand->setText(Text(settings_, 1105));
    w_.gropAviTag->setTitle(Text(settings_, cmTagEditor));
    w_.btAviTagSave->setText(Text(settings_, 1015));
    w_.pnl_List->SetCaption(Text(settings_, 1013));
    w_.pnl_List->setAccessibleName(Text(settings_, 1013));
    w_.aPlayListBox->setAccessibleName(Text(settings_, mcList));
    w_.treeInfo->setAccessibleName(Text(settings_, 1104));
    remote_->DisplayPanel->setAccessibleName(Text(settings_, mcListHeader + 2));
    w_.TimePanel->setAccessibleName(Text(settings_, mcListHeader + 2));
    w_.VolumePanel->setAccessibleName(Text(settings_, 2000));
    if (panes_) panes_->ApplyLanguage();
    UpdateCaption();
}

void ZIDezeZeva::SetLanguage(const std::string& name) {
    settings_.LanguageName = name;
    settings_.WriteStr(keys::LANGUAGE, name);
    ApplyLanguage();
}

// ---- what the window shows --------------------------------------------------------------------

void ZIDezeZeva::ShowStatusTime(bool preview, int percent) {
    display_->UpdateStatus(preview ? usSeekPreview : usTime, {{}, percent});
}

void ZIDezeZeva::ShowVolume() {
    display_->ShowVolume();
}

void ZIDezeZeva::ShowMessage(const QString& text, bool clearLater) {
    display_->ShowMessage(text, clearLater);
}

void ZIDezeZeva::StreamsChanged() {
    menus_->FillStreams(state_.StreamCount);
    menus_->FillFilters(state_.Filters);
}

void ZIDezeZeva::ToolModeShown(int mode) {
    // Where no page covers the panel, its caption says so.
    const bool covered = mode == tmPlaylist || mode == tmFileInfo || mode == tmSystemInfo;
    // For example, with the tag editor shown, the panel's caption is language text 1013. On the
    // playlist and the two information pages it is empty.
    w_.pnl_List->SetCaption(covered ? QString() : Text(settings_, 1013));
    if (panes_) panes_->ToolModeShown(mode);
}

void ZIDezeZeva::UpdateCaption() {
    const TCaption caption =
        CaptionText(host_ ? host_->Mode() : THostMode::Standalone, state_.CurrentFile, state_.LongCaption);
    // The title changes only when CaptionText marks the caption as set. Otherwise the window keeps
    // its current title.
    if (caption.Set) setWindowTitle(QString::fromStdString(caption.Text));
}

void ZIDezeZeva::PlaceVideo() {
    // The video rectangle is set only through the adapter kept by CreateEngine, and only while
    // video is present.
    if (engineAdapter_ && state_.VideoPresent)
        engineAdapter_->Engine().SetVideoRect(state_.Slot, layout_->VideoArea());
}

void ZIDezeZeva::Trace(const std::string& line) const {
    if (trace_) std::fprintf(stderr, "quorvista: %s\n", line.c_str());
}

bool ZIDezeZeva::eventFilter(QObject* watched, QEvent* event) {
    // A resize of the video surface places the video again, and the event still passes on to the
    // normal handling.
    if (watched == w_.VideoSurface && event->type() == QEvent::Resize) PlaceVideo();
    return QMainWindow::eventFilter(watched, event);
}

// ---- IPlayerWindow ----------------------------------------------------------------------------

void ZIDezeZeva::ForceFocus() {
    raise();
    activateWindow();
}

std::optional<TWindowRect> ZIDezeZeva::WindowRect() const {
    // Until the native window exists there is no rectangle to report, so the caller gets none.
    if (!testAttribute(Qt::WA_WState_Created)) return std::nullopt;
    // The client area: what a window is given back exactly. The frame is the window manager's (its
    // size would grow the window by the frame at every start, and a frame position given before
    // the window is mapped places the client there, moving it by the frame at every start).
    return TWindowRect{geometry().x(), geometry().y(), width(), height()};
}

bool ZIDezeZeva::NormalOnScreen() const {
    // Normal means shown and neither minimised, maximised nor full screen.
    return isVisible() &&
           !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

void ZIDezeZeva::closeEvent(QCloseEvent* event) {
    // Qt never closes the window itself. A close only hides the window during start-up, becomes
    // the Exit command after it, and is ignored once the window has closed.
    event->ignore();
    if (closed_) return;
    // During the start-up a close only hides the window (nothing is kept of a start that did not
    // end); afterwards it is the Exit command.
    if (!inputConnected_) {
        hide();
        return;
    }
    ExecCommand(cmExit, 0);
}

void ZIDezeZeva::Close() {
    if (closed_) return;
    // closed_ and state_.Closing are set before any other step, so commands, hot keys and drops
    // that arrive during the teardown are refused.
    closed_ = true;
    state_.Closing = true;
    layout_->OnFullScreenChanged = nullptr;
    // A playlist operation still running puts the list back before the list is kept.
    if (panes_) panes_->Abort();
    mpris_.reset(); // off the bus before anything it reads goes
    display_->Close(); // no tray icon is left
    if (hotKeys_) UnregisterSystemHotKeys(*hotKeys_, settings_.Keys);
    // Playback shuts down while it still has its engine, and only then is the engine taken away
    // and destroyed.
    playback_->Shutdown();
    // The engine stops now: the next player must not hear this one, and the sink must not draw
    // into a window that goes.
    playback_->SetEngine(nullptr);
    engineAdapter_ = nullptr;
    engine_.reset();
    // A launcher that comes now finds no endpoint and starts a new player.
    if (endpoint_) endpoint_->Close();
    // The session is destroyed after the engine and the endpoint have gone, and just before the
    // window hides.
    session_.Destroy();
    hide();
    Trace("closed");
    // OnFinished is the last step. The destructor clears it beforehand, so a window destroyed
    // without a close does not report its end.
    if (OnFinished) OnFinished();
}

} // namespace qv
