#include "plugin/StandaloneStart.h"

#include <QApplication>
#include <QEventLoop>
#include <QSocketNotifier>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

#include "config/SettingsKeys.h"
#include "core/MediaKinds.h"
#include "engine/GstInit.h"
#include "platform/CommandChannel.h"
#include "platform/FileSys.h"
#include "platform/InstanceRecord.h"
#include "platform/PlayerEntry.h"
#include "plugin/LibraryState.h"
#include "plugin/StandaloneHost.h"
#include "windows/main/CommandEndpoint.h"
#include "windows/main/FormLayout.h"
#include "windows/main/QuorvistaForm.h"
#include "windows/main/SettingsGroups.h"

namespace qv {
namespace {

void Report(const std::string& what) {
    std::fprintf(stderr, "Quorvista: %s\n", what.c_str());
}

// The application of the process: the host's when it has one, else one made here and freed at
// the end.
class TAppHolder {
public:
    TAppHolder() {
        if (QCoreApplication::instance()) return;
        static int argc = 1;
        static char name[] = "Quorvista";
        static char* argv[] = {name, nullptr};
        // The windows paint with the raster engine and the video sink brings its own OpenGL:
        // Qt's OpenGL surfaces would only load the desktop's OpenGL stack (some 50 MiB of it
        // under a software renderer) for nothing.
        QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
        own_ = std::make_unique<QApplication>(argc, argv);
        // The player's own loop decides when it ends, not the last window that closes.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    ~TAppHolder() {
        if (own_) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    TAppHolder(const TAppHolder&) = delete;
    TAppHolder& operator=(const TAppHolder&) = delete;

    bool Widgets() const { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }
    bool Owned() const { return own_ != nullptr; }

private:
    std::unique_ptr<QApplication> own_;
};

// While the player runs in a process of its own, a terminal's Ctrl+C, a kill or the end of the
// session close it as Exit does, so that it keeps its playlist and settings. The signal only
// writes a byte; the window closes from the event loop.
class TCloseOnSignals {
public:
    explicit TCloseOnSignals(std::function<void()> close) : close_(std::move(close)) {
        if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) return;
        writeFd_ = fds_[1];
        struct sigaction sa {};
        sa.sa_handler = [](int) {
            const char c = 1;
            (void)!::write(writeFd_, &c, 1);
        };
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            ::sigaction(kSignals[i], &sa, &saved_[i]);
        notifier_ = std::make_unique<QSocketNotifier>(fds_[0], QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
            char buf[16];
            while (::read(fds_[0], buf, sizeof buf) > 0) {
            }
            if (close_) close_();
        });
    }
    ~TCloseOnSignals() {
        if (writeFd_ < 0) return;
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            ::sigaction(kSignals[i], &saved_[i], nullptr);
        notifier_.reset();
        writeFd_ = -1;
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    TCloseOnSignals(const TCloseOnSignals&) = delete;
    TCloseOnSignals& operator=(const TCloseOnSignals&) = delete;

private:
    static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
    static inline int writeFd_ = -1;
    int fds_[2] = {-1, -1};
    struct sigaction saved_[std::size(kSignals)]{};
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> close_;
};

void OpenFirstFile(ZIDezeZeva& form, std::int32_t itemIndex, std::int64_t position) {
    TVXList& list = form.List();
    PlaybackControl& playback = form.Playback();
    if (itemIndex >= 0) {
        form.Layout().RestoreSavedRect(); // kept on the screens
        form.Session().LoadDefaultPlaylist();
        // The whole position, never before the start (the low 32 bits of a large one would be a
        // time before the start or far from the one asked for).
        if (playback.PlayListItem(itemIndex) && form.Engine())
            form.Engine()->SeekTo(form.State().Slot, std::max<std::int64_t>(position, 0));
        return;
    }
    const std::optional<std::string> file = itemIndex == kItemIndexStartFile ? StartFile() : std::nullopt;
    if (file && !file->empty()) {
        // A folder or a file the player does not play opens nothing.
        if (!FileExists(*file)) return;
        const TMediaKind kind = ListerMediaKind(*file);
        if (kind == mkPlaylist)
            form.ExecCommand(cmLoadPlaylist, 0, *file);
        else if (kind != mkOther)
            form.ExecCommand(cmPlayFile, 0, *file);
        return;
    }
    // The default playlist's current entry (loading it made its first entry current).
    if (list.Count() > 0 && list.CurrentIndex >= 0 && list.CurrentIndex < list.Count())
        playback.PlayListItem(list.CurrentIndex);
}

} // namespace

void RunStandalonePlayer(std::int32_t itemIndex, std::int64_t position) {
    TAppHolder app;
    if (!app.Widgets()) {
        Report("the process has an application without widgets; the player cannot show a window");
        return;
    }
    TSettingsContext& settings = EnsureLibrarySettings();
    std::string error;
    if (!EnsureGStreamer(&error)) Report("GStreamer cannot be started: " + error);
    settings.LanguageName = settings.ReadStr(keys::LANGUAGE);

    std::unique_ptr<TInstanceRecord> record = TInstanceRecord::Open(&error);
    if (!record) Report(error + "; other programs will not find this player");
    std::unique_ptr<TCommandServer> server = TCommandServer::Create(wkFullPlayer, &error);
    if (!server) Report(error + "; files cannot be handed to this player");
    TStandaloneHost host(record.get(), server ? server->Id() : 0, settings.Paths.PluginDir);

    auto form = std::make_unique<ZIDezeZeva>(&host, settings);
    if (record) record->SetMode(pmStandalone);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    const char* nullAudio = std::getenv("QV_NULL_AUDIO");
    form->CreateEngine(nullAudio && *nullAudio && *nullAudio != '0');
    TPlayerState& state = form->State();
    ReadStartupSettings(settings, state, false);
    form->Playback().ApplyEngineSettings();
    form->Layout().ShowTools(state.ToolsWanted());
    form->Playback().ApplyVolume(0, settings.Values.Volume);
    if (state.HasListOption(loLstLoad)) form->Session().LoadDefaultPlaylist();

    if (server) {
        ZIDezeZeva* window = form.get();
        form->AttachEndpoint(std::make_unique<TCommandEndpoint>(
            std::move(server), [window](std::int32_t code, std::int32_t param, const std::string& file) {
                return window->ExecCommand(code, param, file);
            }));
    }
    form->ConnectInput(true);
    host.Publish();
    ReleaseStartLock();

    OpenFirstFile(*form, itemIndex, position);
    if (state.ToolMode != state.DefaultToolMode) form->Layout().SetToolMode(state.DefaultToolMode);
    form->StartupCompleted();

    // Only a process that is the player's own (the launcher's) hands its signals to the player.
    std::unique_ptr<TCloseOnSignals> closeOnSignals;
    if (app.Owned()) {
        ZIDezeZeva* window = form.get();
        closeOnSignals = std::make_unique<TCloseOnSignals>([window] { window->ExecCommand(cmExit, 0); });
    }
    if (!form->Closed()) {
        QEventLoop loop;
        form->OnFinished = [&loop] { loop.quit(); };
        form->show();
        loop.exec();
        form->OnFinished = nullptr;
        // The loop also ends when the application is asked to quit: the window closes as on Exit.
        if (!form->Closed()) form->ExecCommand(cmExit, 0);
    }
    closeOnSignals.reset();
    form.reset();
    SaveUnloadSettings();
}

} // namespace qv
