/*
 * Runs a full player window inside the file manager's own process for a file its viewer opened,
 * and places that window. StartListerPlayer reads the library settings, creates a
 * TListerPlayerHost and a ZIDezeZeva window that owns it, sets up the engine, then opens the first
 * file. Only after that file opens does it show the window, connect the endpoint and input, and
 * register the window in the session under the endpoint's id. PlaceListerPlayer gathers the size
 * and position rules, the viewer frame, the current and kept frames and the screen into
 * ListerPlayerFrame. FitToVideo is driven by the playback's video-size reports.
 */
#include "plugin/ListerPlayer.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <cstdlib>
#include <unistd.h>

#include "config/LangTexts.h"
#include "config/SettingsKeys.h"
#include "engine/GstInit.h"
#include "platform/CommandChannel.h"
#include "platform/FileSys.h"
#include "platform/InstanceRecord.h"
#include "plugin/LibraryState.h"
#include "plugin/ListerKiller.h"
#include "plugin/ListerPlacement.h"
#include "plugin/ListerSession.h"
#include "plugin/PluginTrace.h"
#include "windows/main/CommandCodes.h"
#include "windows/main/CommandEndpoint.h"
#include "windows/main/FormLayout.h"
#include "windows/main/MainDialogs.h"
#include "windows/main/QuorvistaForm.h"
#include "windows/main/SettingsGroups.h"

namespace qv {
namespace {

// The host of a full player in the file manager's process: the record, and the viewer it hid,
// which is one of this process (or, after another process's player took a file, of that one).
class TListerPlayerHost final : public QObject, public IPlayerHost {
public:
    // pluginDir: the library's folder, where the launcher stands.
    TListerPlayerHost(std::uint32_t id, std::string pluginDir) : id_(id), pluginDir_(std::move(pluginDir)) {}

    THostMode Mode() const override { return THostMode::InLister; }
    bool ListerPresent() const override {
        // True only when the record opened and names a hidden viewer (a nonzero ListerWnd).
        const TInstanceRecord* record = SessionRecord();
        return record && record->ListerWnd() != 0;
    }
    void ReleaseLister(int viewMode) override {
        // The file manager is closing its viewers itself.
        if (HostExiting()) return;
        qv::ReleaseLister(viewMode);
    }
    void ClearPlayerWnd() override {
        // Passes this window's own id, so the record is cleared only while it still names this
        // window; this does nothing without a record.
        if (TInstanceRecord* record = SessionRecord()) record->ClearPlayerWnd(id_);
    }
    bool LauncherPresent() const override {
        // The folder string is joined directly to the launcher's name, so it is expected to end
        // with a separator.
        return !pluginDir_.empty() && ::access((pluginDir_ + "QVcontrol").c_str(), X_OK) == 0;
    }

private:
    std::uint32_t id_;
    std::string pluginDir_;
};

// Each saved value falls back to the current frame's value. For example, with only INT_SZ_W stored
// as 800 and a current frame of 100,50 640x480, the result is 100,50 800x480.
QRect Kept(const TSettingsContext& settings, const QRect& current) {
    return QRect(settings.ReadInt(keys::INT_SZ_X, current.x()), settings.ReadInt(keys::INT_SZ_Y, current.y()),
                 settings.ReadInt(keys::INT_SZ_W, current.width()),
                 settings.ReadInt(keys::INT_SZ_H, current.height()));
}

// With VIDEOSIZE the window takes the video's size: its video area grows or shrinks to the
// picture (outside full screen).
void FitToVideo(ZIDezeZeva& form, int width, int height) {
    if (!form.State().UseVideoSize || form.Layout().IsFullScreen() || width <= 0 || height <= 0) return;
    const TVideoRect area = form.Layout().VideoArea();
    // An area with no extent yet, such as one not yet laid out, gives no difference to apply.
    if (area.right <= 0 || area.bottom <= 0) return;
    // Panels and borders keep their size and only the video area changes. A window of 800x600 with
    // a video area of 640x360 showing a 1280x720 video becomes 1440x960.
    form.resize(form.width() + width - area.right, form.height() + height - area.bottom);
}

bool LoadFirstPlaylist(ZIDezeZeva& form, const std::string& fileName) {
    bool ok = false;
    try {
        ok = form.List().LoadFromFile(fileName) && form.List().Count() > 0;
    } catch (const std::exception&) {
        ok = false;
    }
    // With PLAYONSTART, a list whose first playable entry does not start also counts as a failure.
    if (ok && form.State().HasListOption(loPlayOnStart)) ok = form.Playback().PlayFirstPlayable();
    if (ok) return true;
    // "Playlist empty" / "Continue?": going on gives an empty or unplayed list.
    const TSettingsContext& settings = form.Settings();
    // A yes keeps the window with that list; a no makes StartListerPlayer close and delete it.
    return form.DialogRunner().AskYesNo(settings.LangText(2102) + "\n" + settings.LangText(2101));
}

} // namespace

void PlaceListerPlayer(ZIDezeZeva& form, const QRect& viewerFrame) {
    const TSettingsContext& settings = form.Settings();
    TListerPlaceInput in;
    in.sizeRule = settings.ReadInt(keys::INT_SIZE);
    in.positionRule = settings.ReadInt(keys::INT_POS);
    in.viewer = viewerFrame;
    in.current = form.frameGeometry();
    in.kept = Kept(settings, in.current);
    // Without a primary screen, in.screen keeps its default.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) in.screen = screen->geometry();
    // Keeping the size applies only while VIDEOSIZE is on and a video is shown.
    in.keepSize = form.State().UseVideoSize && form.Layout().Video();
    const QRect frame = ListerPlayerFrame(in);
    const QSize decoration = form.frameGeometry().size() - form.geometry().size();
    // ListerPlayerFrame gives an outer frame, but resize takes the inner size. A frame of 820x640
    // with 20x40 of decoration gives resize(800, 600), and move places the frame's corner.
    form.resize(frame.size() - decoration);
    form.move(frame.topLeft());
}

ZIDezeZeva* StartListerPlayer(QWidget* /*listerWnd*/, const std::string& fileName, TMediaKind kind,
                              const QRect& listerRect, std::uint32_t* windowId) {
    // Cleared first, so every early return leaves the caller an id of 0.
    if (windowId) *windowId = 0;
    if (!FileExists(fileName)) return nullptr;
    TSettingsContext& settings = EnsureLibrarySettings();
    std::string error;
    // A GStreamer failure is only traced; the window is still built.
    if (!EnsureGStreamer(&error)) PluginTrace("GStreamer cannot be started: " + error);
    settings.LanguageName = settings.ReadStr(keys::LANGUAGE);

    TInstanceRecord* record = SessionRecord();
    if (record) record->SetMode(pmInLister);
    std::unique_ptr<TCommandServer> server = TCommandServer::Create(wkFullPlayer, &error);
    if (!server) PluginTrace("player endpoint: " + error);
    // Without an endpoint the id is 0, and ListerPlayerById never matches 0, so such a window is
    // not found by id.
    const std::uint32_t id = server ? server->Id() : 0;
    auto* host = new TListerPlayerHost(id, settings.Paths.PluginDir);
    auto* form = new ZIDezeZeva(host, settings);
    // Parented to the form, the host is deleted together with it.
    host->setParent(form);
    // The file manager's application goes on when the player's window closes.
    form->setAttribute(Qt::WA_QuitOnClose, false);

    TPlayerState& state = form->State();
    ReadStartupSettings(settings, state, true);
    form->Playback().ApplyEngineSettings();
    if (kind != mkVideo) PlaceListerPlayer(*form, listerRect);
    const char* nullAudio = std::getenv("QV_NULL_AUDIO");
    // Null audio is chosen when QV_NULL_AUDIO is set, non-empty and does not begin with '0'.
    form->CreateEngine(nullAudio && *nullAudio && *nullAudio != '0');

    const bool opened =
        kind == mkPlaylist ? LoadFirstPlaylist(*form, fileName) : form->Playback().PlayFile(fileName);
    // Opening the file may also close the window by itself; that case is treated as a refusal too.
    if (!opened || form->Closed()) {
        // Nothing of it stays: not its engine, not its system hot keys.
        PluginTrace("player refused " + fileName);
        form->Close();
        delete form;
        return nullptr;
    }
    // Returns to the default tool mode if opening the file switched away from it.
    if (state.ToolMode != state.DefaultToolMode) form->Layout().SetToolMode(state.DefaultToolMode);
    form->Layout().ShowTools(state.ToolsWanted());
    QObject::connect(&form->Playback(), &PlaybackControl::videoSizeReported, form,
                     [form](int, int width, int height) { FitToVideo(*form, width, height); });
    if (form->Engine() && form->Layout().Video()) {
        int w = 0, h = 0;
        // A size the engine knew before the connection existed is applied here.
        if (form->Engine()->GetVideoSize(state.Slot, w, h)) FitToVideo(*form, w, h);
    }
    // Placing after the fit lets keepSize see the video and keep the fitted size.
    if (kind == mkVideo) PlaceListerPlayer(*form, listerRect);
    form->show();
    form->Playback().ApplyVolume(state.Slot, settings.Values.Volume);
    if (state.HasListOption(loLstLoad) && kind != mkPlaylist) form->Session().LoadDefaultPlaylist();
    if (kind != mkPlaylist && !state.CurrentFile.empty()) {
        try {
            if (state.HasListOption(loNewAdd))
                form->List().AddFile(state.CurrentFile, state.HasListOption(loNewReplace), true);
            else if (form->List().Count() == 0)
                form->List().AddFile(state.CurrentFile, false, false);
        } catch (const std::exception&) {
        }
    }
    if (server) {
        form->AttachEndpoint(std::make_unique<TCommandEndpoint>(
            std::move(server), [form](std::int32_t code, std::int32_t param, const std::string& file) {
                // The endpoint belongs to the form, so the raw pointer is valid whenever a command
                // arrives.
                return form->ExecCommand(code, param, file);
            }));
    }
    form->ConnectInput(true);
    form->StartupCompleted();
    form->OnFinished = [form] {
        PluginTrace("player closed");
        // Deleting the form nulls its session entry's QPointer, and the next lookup prunes that
        // entry.
        form->deleteLater();
    };
    // Registered only after a successful start, so refused windows never appear in the session.
    AddListerPlayer(form, id);
    if (windowId) *windowId = id;
    PluginTrace("player " + fileName);
    return form;
}

} // namespace qv
