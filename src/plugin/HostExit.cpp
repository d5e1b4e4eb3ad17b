#include "plugin/HostExit.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <cstdlib>
#include <pthread.h>
#include <string>
#include <vector>

#include "config/Settings.h"
#include "platform/FileSys.h"
#include "platform/Spawn.h"
#include "plugin/ListerSession.h"
#include "plugin/PluginTrace.h"
#include "plugin/ViewerWidgets.h"
#include "windows/main/CommandCodes.h"
#include "windows/main/QuorvistaForm.h"
#include "windows/quick/QuorvistaQuiqForm.h"

namespace qv {
namespace {

bool g_done = false;
bool g_watching = false;
pthread_t g_uiThread{};

class THideWatch final : public QObject {
public:
    explicit THideWatch(QWidget* main) : main_(main) { main->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A spontaneous hide is a minimise; one while minimised is a hide to the tray.
        if (watched == main_ && event->type() == QEvent::Hide && !event->spontaneous() && main_ &&
            !(main_->windowState() & Qt::WindowMinimized)) {
            PluginTrace("host exit: main window hidden");
            RunHostExit();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> main_;
};

bool Ours(const QWidget* w) {
    for (const ZIDezeZeva* p : ListerPlayers())
        if (p == w) return true;
    return false;
}

QWidget* GuessMainWindow(QWidget* parentWin) {
    QWidget* viewer = parentWin ? parentWin->window() : nullptr;
    if (parentWin && IsQuickViewPanel(parentWin)) return viewer;
    if (QWidget* active = QApplication::activeWindow(); active && active != viewer && !Ours(active)) return active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != viewer && !Ours(w) && !w->inherits("QMenu")) return w;
    return nullptr;
}

void AtExit() {
    // exit() on another thread (the display connection broke): the toolkit is not ours to touch.
    if (!pthread_equal(pthread_self(), g_uiThread)) return;
    PluginTrace("host exit: process ends");
    RunHostExit();
}

} // namespace

void WatchHostExit(QWidget* parentWin) {
    if (g_watching) return;
    QWidget* main = GuessMainWindow(parentWin);
    if (!main) return;
    g_watching = true;
    g_uiThread = pthread_self();
    new THideWatch(main); // a child of nothing: it lives as long as the process
    std::atexit(AtExit);
    PluginTrace("host exit watch on " + WidgetChain(main));
}

void RunHostExit() {
    if (g_done) return;
    g_done = true;
    SetHostExiting();
    SaveUnloadSettings();

    // Keep playing: the restart state of our player for a viewer, taken while it still plays.
    ZIDezeZeva* restart = nullptr;
    for (ZIDezeZeva* form : ListerPlayers())
        if (!restart && form && !form->Closed() && form->State().RestartOnHostExit &&
            form->Host() && form->Host()->LauncherPresent()) {
            restart = form;
            form->ExecCommand(cmRecordRestart, 0);
        }
    const std::int32_t item = restart ? restart->State().RestartItem : -1;
    const std::int64_t position = restart ? restart->State().RestartPosition : 0;
    // The launcher stands beside the library the player's settings came with.
    const std::string pluginDir = restart ? restart->Settings().Paths.PluginDir : std::string();

    // Every player of ours goes now: the launcher started below must find the record clear.
    for (ZIDezeZeva* form : ListerPlayers())
        if (form && !form->Closed()) {
            form->OnFinished = nullptr;
            form->Close();
            delete form;
        }
    for (TAShowQuiqForm* view : QuickViews())
        if (view) view->StopVideo();

    if (restart) {
        const std::string launcher = pluginDir + "QVcontrol";
        TSpawnOptions options;
        options.workDir = pluginDir;
        options.keepStderr = PluginTracing();
        std::string error;
        const pid_t pid = SpawnDetached(launcher, {launcher, "restore", std::to_string(item), std::to_string(position)},
                                        options, &error);
        PluginTrace("host exit: restore " + std::to_string(item) + " " + std::to_string(position) +
                    (pid > 0 ? "" : " failed: " + error));
    }
}

} // namespace qv
