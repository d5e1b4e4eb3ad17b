#include "plugin/ListerKiller.h"

#include <QEvent>
#include <QSocketNotifier>
#include <QTimer>

#include "platform/CommandChannel.h"
#include "plugin/ListerSession.h"
#include "plugin/PluginTrace.h"
#include "plugin/ViewerWidgets.h"
#include "windows/quick/HostKeys.h"

namespace qv {
namespace {

// A viewer of another process that does not answer at once is not waited for.
constexpr int kViewerTimeoutMs = 2000;
// The view-mode key goes when the viewer is active again, or after this at the latest.
constexpr int kKeyFallbackMs = 500;

} // namespace

TListerKiller::TListerKiller(QWidget* parentWin) : QWidget(parentWin), parentWin_(parentWin) {
    setObjectName(QStringLiteral("LISTER_KILLER"));
    setGeometry(0, 0, 10, 10);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(16, 0, 0));
    setPalette(p);
    viewer_ = parentWin ? parentWin->window() : nullptr;
    if (viewer_) viewer_->installEventFilter(this);
    std::string error;
    server_ = TCommandServer::Create(wkLister, &error);
    if (server_) {
        id_ = server_->Id();
        notifier_ = new QSocketNotifier(server_->ListenFd(), QSocketNotifier::Read, this);
        QObject::connect(notifier_, &QSocketNotifier::activated, this, [this] { Serve(); });
    } else {
        PluginTrace("viewer endpoint: " + error);
    }
    AddKiller(this);
}

TListerKiller::~TListerKiller() {
    if (viewer_) viewer_->removeEventFilter(this);
    if (TInstanceRecord* record = SessionRecord()) record->ClearListerWnd(id_);
    if (server_) server_->Close();
}

void TListerKiller::Serve() {
    // serving_ and the disabled notifier keep a second activation from starting another ServeOne
    // before this one returns.
    if (!server_ || serving_) return;
    serving_ = true;
    notifier_->setEnabled(false);
    const QPointer<TListerKiller> self(this);
    server_->ServeOne([this](const TCommandFrame& f) -> std::int32_t {
        // Replies 1 only for a viewer-operation frame that Release accepted: code 3 gives 1, while
        // code 9 or any other frame type gives 0.
        return f.type == TFrameType::ListerOp && Release(f.code) ? 1 : 0;
    });
    if (!self) return;
    serving_ = false;
    notifier_->setEnabled(true);
}

bool TListerKiller::Release(int viewMode) {
    // Only 0..7 are view modes; 8 or -1 return false and leave the record as it is.
    if (viewMode < 0 || viewMode > 7) return false;
    if (TInstanceRecord* record = SessionRecord()) record->ClearListerWnd(id_);
    PluginTrace("release viewer " + std::to_string(viewMode));
    if (!viewer_) return false;
    if (viewMode == 0) {
        CloseViewer(*viewer_);
        return true;
    }
    // The place seen at the viewer's first Show wins; before that Show, the one the loader stored
    // in the record is used.
    TWindowPlacement place = placement_;
    if (!placed_)
        if (TInstanceRecord* record = SessionRecord()) place = record->ListerPlacement();
    // The key waits until the shown viewer is active: the event filter sends it on activation, the
    // timer after 500 ms at the latest, and whichever comes second finds nothing pending.
    pendingKey_ = ViewModeKey(viewMode);
    ShowViewerAt(*viewer_, place);
    const QPointer<TListerKiller> self(this);
    QTimer::singleShot(kKeyFallbackMs, this, [this] { SendPendingKey(); });
    return true;
}

void TListerKiller::SendPendingKey() {
    // Sent at most once, because the key is zeroed before it goes; a parent that is gone drops it.
    if (pendingKey_ == 0 || !parentWin_) return;
    const int key = pendingKey_;
    pendingKey_ = 0;
    // Qt::Key_3 minus Qt::Key_0 gives 3, which the trace shows and which becomes the event's text
    // "3".
    PluginTrace("viewer key " + std::to_string(key - Qt::Key_0));
    HandKeyToHost(parentWin_, {key, Qt::NoModifier, QString(QChar('0' + (key - Qt::Key_0)))});
}

bool TListerKiller::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewer_) {
        if (event->type() == QEvent::Show && viewer_->testAttribute(Qt::WA_DontShowOnScreen) && !placed_) {
            // The file manager has given the viewer its place now (in the plug-in's call it still
            // had the form's first geometry).
            placed_ = true;
            placement_ = PlacementOf(*viewer_);
            if (TInstanceRecord* record = SessionRecord(); record && record->ListerWnd() == id_)
                record->SetListerPlacement(placement_);
            PluginTrace("viewer placed");
            if (OnViewerPlaced) OnViewerPlaced(viewer_->frameGeometry());
        } else if (event->type() == QEvent::WindowActivate && pendingKey_ != 0) {
            // Deferred to the next turn of the event loop, outside the activation event itself.
            QTimer::singleShot(0, this, [this] { SendPendingKey(); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

TListerKiller* CreateListerKiller(QWidget* parentWin) {
    TInstanceRecord* record = SessionRecord();
    QWidget* form = parentWin ? parentWin->window() : nullptr;
    // The same viewer loading again keeps its stand-in (and is not closed).
    if (TListerKiller* same = KillerOfViewer(form)) {
        if (record && same->Id() != 0) record->SetListerWnd(same->Id());
        return same;
    }
    if (record && record->ListerWnd() != 0) ReleaseLister(0);
    auto* killer = new TListerKiller(parentWin);
    killer->show();
    if (record && killer->Id() != 0) record->SetListerWnd(killer->Id());
    return killer;
}

bool ReleaseLister(int viewMode) {
    TInstanceRecord* record = SessionRecord();
    if (!record) return false;
    const std::uint32_t viewer = record->ListerWnd();
    if (viewer == 0) return false;
    // Ours is released directly: its endpoint is served by this thread, which could not answer its
    // own request.
    if (TListerKiller* ours = KillerById(viewer)) return ours->Release(viewMode);
    const TSendResult r = SendFrame(viewer, TCommandFrame{TFrameType::ListerOp, viewMode, 0, {}}, kViewerTimeoutMs);
    // Closed, shown again, or gone: the record no longer names a hidden viewer.
    if (viewMode == 0 || (r.status == TSendStatus::Replied && r.reply != 0) || r.status == TSendStatus::NoEndpoint ||
        r.status == TSendStatus::Stale)
        record->ClearListerWnd(viewer);
    // A close (0) clears the record even without a reply, while an unanswered nonzero mode leaves
    // the viewer named.
    return r.status == TSendStatus::Replied && r.reply != 0;
}

} // namespace qv
