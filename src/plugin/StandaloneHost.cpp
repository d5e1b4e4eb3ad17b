#include "plugin/StandaloneHost.h"

#include <unistd.h>

#include "platform/CommandChannel.h"
#include "platform/InstanceRecord.h"

namespace qv {
namespace {

// A viewer that does not answer at once is not waited for: the player is closing.
constexpr int kViewerTimeoutMs = 2000;

} // namespace

void TStandaloneHost::Publish() {
    if (!record_ || id_ == 0) return;
    record_->SetMode(pmStandalone);
    record_->SetPlayerWnd(id_);
}

bool TStandaloneHost::ListerPresent() const {
    return record_ && record_->ListerWnd() != 0;
}

void TStandaloneHost::ReleaseLister(int viewMode) {
    if (!record_) return;
    const std::uint32_t viewer = record_->ListerWnd();
    if (viewer == 0) return;
    const TSendResult r =
        SendFrame(viewer, TCommandFrame{TFrameType::ListerOp, viewMode, 0, {}}, kViewerTimeoutMs);
    // Closed, shown again, or gone: the record no longer names a hidden viewer.
    if (viewMode == 0 || (r.status == TSendStatus::Replied && r.reply != 0) ||
        r.status == TSendStatus::NoEndpoint || r.status == TSendStatus::Stale)
        record_->ClearListerWnd(viewer);
}

void TStandaloneHost::ClearPlayerWnd() {
    if (record_) record_->ClearPlayerWnd(id_);
}

bool TStandaloneHost::LauncherPresent() const {
    return !pluginDir_.empty() && ::access((pluginDir_ + "QVcontrol").c_str(), X_OK) == 0;
}

} // namespace qv
