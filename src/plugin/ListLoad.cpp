#include "plugin/ListLoad.h"

#include <QApplication>
#include <QPointer>

#include "core/MediaKinds.h"
#include "platform/CommandChannel.h"
#include "platform/InstanceRecord.h"
#include "platform/StartLock.h"
#include "plugin/HostExit.h"
#include "plugin/LibraryState.h"
#include "plugin/ListerKiller.h"
#include "plugin/ListerPlayer.h"
#include "plugin/ListerSession.h"
#include "plugin/PluginTrace.h"
#include "plugin/QuickViewHost.h"
#include "plugin/ViewerWidgets.h"
#include "windows/main/CommandCodes.h"
#include "windows/main/QuorvistaForm.h"
#include "windows/quick/QuorvistaQuiqForm.h"

namespace qv {
namespace {

// The file manager's viewer waits this long for a player starting elsewhere, never longer: its
// window must not hang.
constexpr int kStartLockWaitMs = 2000;

bool g_loading = false;

struct TLoadScope {
    TLoadScope() { g_loading = true; }
    ~TLoadScope() { g_loading = false; }
};

enum class TPlayerKind { None, Full, Quick };

// The player the record names: one of ours is looked at directly (its endpoint is served by this
// thread, which cannot answer itself); another process's is probed, and a dead one is cleared.
struct TPlayerSeen {
    std::uint32_t id = 0;
    TPlayerKind kind = TPlayerKind::None;
    bool answers = false;
    ZIDezeZeva* form = nullptr; // ours
    TAShowQuiqForm* quick = nullptr; // ours
};

TPlayerSeen CurrentPlayer(TInstanceRecord* record) {
    TPlayerSeen p;
    if (!record) return p;
    p.id = record->PlayerWnd();
    if (p.id == 0) return p;
    if (ZIDezeZeva* form = ListerPlayerById(p.id)) {
        if (form->Closed()) return {};
        p.kind = TPlayerKind::Full;
        p.answers = true;
        p.form = form;
        return p;
    }
    if (TAShowQuiqForm* quick = QuickViewById(p.id)) {
        if (quick->Stopped()) return {};
        p.kind = TPlayerKind::Quick;
        p.answers = true;
        p.quick = quick;
        return p;
    }
    const TLivePlayer live = FindLivePlayer(*record);
    if (live.id == 0) return {};
    p.id = live.id;
    p.answers = live.probe.state == TProbeState::Alive;
    // A player that is there but busy (it may be opening a file) counts as a full player: the
    // request then waits for its own time-out.
    p.kind = p.answers && live.probe.kind == wkQuickView ? TPlayerKind::Quick : TPlayerKind::Full;
    return p;
}

bool HandTo(const TPlayerSeen& p, TInstanceRecord* record, const std::string& fileName, TMediaKind kind) {
    const std::int32_t code = kind == mkPlaylist ? cmLoadPlaylist : cmPlayFile;
    if (p.form) return p.form->ExecCommand(code, 0, fileName);
    // The record's name is for its readers; the request carries the full name itself.
    if (record) record->SetFileName(fileName);
    return SendPlayerCommand(p.id, code, 0, fileName) != 0;
}

// Where the viewer stands now: its own frame once the file manager has placed it, else the main
// window's (a viewer not yet shown still has its first geometry).
QRect ViewerFrame(QWidget& viewer) {
    if (viewer.isVisible()) return viewer.frameGeometry();
    for (QWidget* w = viewer.parentWidget(); w; w = w->parentWidget())
        if (w->isWindow()) return w->frameGeometry();
    if (const QWidget* active = QApplication::activeWindow(); active && active != &viewer) return active->frameGeometry();
    return viewer.frameGeometry();
}

QWidget* LoadInViewer(QWidget* parentWin, const std::string& fileName, TMediaKind kind) {
    TInstanceRecord* record = SessionRecord();
    TPlayerSeen p = CurrentPlayer(record);
    if (p.kind == TPlayerKind::Quick) {
        PluginTrace("declined: a quick view plays");
        return nullptr;
    }
    QWidget& viewer = *parentWin->window();
    QPointer<ZIDezeZeva> started;
    if (p.kind == TPlayerKind::None) {
        std::string error;
        TFileLock lock = AcquireStartLock(kStartLockWaitMs, &error);
        if (!lock.Held()) {
            PluginTrace("declined: " + error);
            return nullptr;
        }
        // Another process may have published its player while we waited.
        p = CurrentPlayer(record);
        if (p.kind == TPlayerKind::Quick) return nullptr;
        if (p.kind == TPlayerKind::None) {
            std::uint32_t id = 0;
            started = StartListerPlayer(parentWin, fileName, kind, ViewerFrame(viewer), &id);
            if (!started) return nullptr;
            if (record) {
                record->SetMode(pmInLister);
                if (id != 0) record->SetPlayerWnd(id);
            }
        }
    }
    if (!started && !HandTo(p, record, fileName, kind)) {
        PluginTrace("declined: the player did not take " + fileName);
        return nullptr;
    }
    // The viewer stays off the screen; the stand-in is the plug-in's window.
    if (record) record->SetListerPlacement(PlacementOf(viewer));
    HideViewer(viewer);
    TListerKiller* killer = CreateListerKiller(parentWin);
    if (started)
        killer->OnViewerPlaced = [started](const QRect& frame) {
            if (started && !started->Closed()) PlaceListerPlayer(*started, frame);
        };
    PluginTrace(std::string(started ? "started" : "handed") + " " + fileName);
    return killer;
}

QWidget* LoadInQuickView(QWidget* parentWin, const std::string& fileName, TMediaKind kind) {
    TInstanceRecord* record = SessionRecord();
    const TPlayerSeen p = CurrentPlayer(record);
    if (p.kind == TPlayerKind::Full) {
        // A full player anywhere, the stand-alone one included, gives way to the quick view.
        if (p.form) {
            p.form->ExecCommand(cmExit, 0);
        } else {
            // A viewer of ours that it hid is closed here first: the closing player would ask
            // this process for it while this process waits for the player's reply.
            if (record)
                if (TListerKiller* ours = KillerById(record->ListerWnd())) ours->Release(0);
            SendPlayerCommand(p.id, cmExit, 0);
        }
    }
    if (kind == mkPlaylist) {
        PluginTrace("declined: a playlist in the quick view");
        return nullptr;
    }
    return OpenQuickView(parentWin, fileName);
}

} // namespace

QWidget* ListerLoad(QWidget* parentWin, const std::string& fileName) {
    if (g_loading) {
        PluginTrace("declined: a load is running");
        return nullptr;
    }
    if (!parentWin || !parentWin->window() || HostExiting()) return nullptr;
    const TLoadScope scope;
    PluginTrace("load " + fileName + " in " + WidgetChain(parentWin));
    EnsureLibrarySettings();
    WatchHostExit(parentWin);
    const TMediaKind kind = ListerMediaKind(fileName);
    if (kind == mkOther) {
        PluginTrace("declined: no media file");
        return nullptr;
    }
    if (SettingsDialogOpen()) {
        PluginTrace("declined: a settings dialog is open");
        return nullptr;
    }
    return IsQuickViewPanel(parentWin) ? LoadInQuickView(parentWin, fileName, kind)
                                       : LoadInViewer(parentWin, fileName, kind);
}

void ListerCloseWindow(QWidget* listWin) {
    if (TAShowQuiqForm* view = FindQuickView(listWin)) {
        PluginTrace("close quick view");
        CloseQuickView(view);
        return;
    }
    if (TListerKiller* killer = FindKiller(listWin)) {
        PluginTrace("close viewer stand-in");
        delete killer;
        return;
    }
    PluginTrace("close: not ours");
}

} // namespace qv
