#include "windows/main/CommandEndpoint.h"

#include <QPointer>
#include <QSocketNotifier>

namespace qv {

TCommandEndpoint::TCommandEndpoint(std::unique_ptr<TCommandServer> server, TExec exec, QObject* parent)
    : QObject(parent), server_(std::move(server)), exec_(std::move(exec)) {
    if (!server_ || server_->ListenFd() < 0) return;
    notifier_ = new QSocketNotifier(server_->ListenFd(), QSocketNotifier::Read, this);
    QObject::connect(notifier_, &QSocketNotifier::activated, this, [this] { Ready(); });
}

TCommandEndpoint::~TCommandEndpoint() {
    Close();
}

void TCommandEndpoint::Close() {
    if (notifier_) {
        notifier_->setEnabled(false);
        notifier_->deleteLater();
        notifier_ = nullptr;
    }
    if (server_) server_->Close();
}

void TCommandEndpoint::Ready() {
    if (!server_ || serving_) return;
    serving_ = true;
    notifier_->setEnabled(false);
    QPointer<TCommandEndpoint> self(this);
    const auto handler = [this](const TCommandFrame& f) -> std::int32_t {
        // Viewer operations are for the file manager's hidden viewer, not for a player.
        if (f.type != TFrameType::Command) return 0;
        const std::int32_t reply = exec_(f.code, f.param, f.payload) ? 1 : 0;
        if (OnServed) OnServed(f, reply);
        return reply;
    };
    server_->ServeOne(handler);
    if (!self) return;
    serving_ = false;
    // Closed meanwhile (a close command): the notifier is gone with the endpoint.
    if (notifier_) notifier_->setEnabled(true);
}

} // namespace qv
