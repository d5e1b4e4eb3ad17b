// The stand-in of a viewer whose file the full player took: a 10 x 10 child of the viewer
// (object name LISTER_KILLER) that the file manager keeps as the plug-in's window, while the
// viewer form itself stays off the screen. It answers for the viewer to every copy of the
// player: a viewer operation on its endpoint (its code the view mode, 0 to close) gives the
// viewer back in that mode or closes it.
#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/InstanceRecord.h"

class QSocketNotifier;

namespace qv {

class TCommandServer;

class TListerKiller final : public QWidget {
public:
    // The stand-in inside parentWin; its endpoint is made here (no endpoint: Id() is 0, and only
    // this process reaches it).
    explicit TListerKiller(QWidget* parentWin);
    ~TListerKiller() override;

    std::uint32_t Id() const { return id_; }
    // The viewer form (null once it is gone).
    QWidget* Viewer() const { return viewer_; }
    // 0 closes the viewer; 1..7 shows it again at its place, switched to the file manager's view
    // mode nearest to that one. Either way the record no longer names it. False for another code
    // or a viewer that is gone.
    bool Release(int viewMode);
    // The viewer's place, once the file manager has shown it (off the screen).
    bool Placed() const { return placed_; }
    const TWindowPlacement& Placement() const { return placement_; }

    // The viewer's place became known (the full player may follow it).
    std::function<void(const QRect& frame)> OnViewerPlaced;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Serve();
    void SendPendingKey();

    QPointer<QWidget> parentWin_;
    QPointer<QWidget> viewer_;
    std::unique_ptr<TCommandServer> server_;
    QSocketNotifier* notifier_ = nullptr;
    bool serving_ = false;
    std::uint32_t id_ = 0;
    bool placed_ = false;
    TWindowPlacement placement_;
    int pendingKey_ = 0;
};

// Makes the stand-in of parentWin's viewer and names it in the record. The viewer the record
// named before (an earlier file's, in this process or another) is closed first, so that only the
// newest is kept; not when it is this same viewer.
TListerKiller* CreateListerKiller(QWidget* parentWin);

// Gives the viewer the record names back in view mode 1..7, or closes it (0): directly when it
// is one of this process, else through its endpoint. The record no longer names it afterwards
// (also when it is gone). True when the viewer did it.
bool ReleaseLister(int viewMode);

} // namespace qv
