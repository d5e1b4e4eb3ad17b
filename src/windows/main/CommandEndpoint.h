// The main window's end of the command channel: requests from other processes (a second
// launcher's file, the file manager's viewer, the streams dialog's volume) are served on the
// window's thread from its event loop, one at a time, and end in ExecCommand.
//
// The server's listening socket is watched by a notifier that is switched off while a request
// runs: a request may run a dialog or open a file with the event loop turning meanwhile, and the
// next request waits its turn in the socket's queue instead of waking the loop again and again.
// Close stops listening and removes the endpoint at once (a later request finds no player);
// it may be called from inside a request (a close command), whose reply still goes out.
#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/CommandChannel.h"

class QSocketNotifier;

namespace qv {

class TCommandEndpoint final : public QObject {
public:
    // Runs a command with its parameter and the file a request names (500, 502); its result is
    // the reply.
    using TExec = std::function<bool(std::int32_t code, std::int32_t param, const std::string& file)>;

    TCommandEndpoint(std::unique_ptr<TCommandServer> server, TExec exec, QObject* parent = nullptr);
    ~TCommandEndpoint() override;

    std::uint32_t Id() const { return server_ ? server_->Id() : 0; }
    bool Serving() const { return serving_; }
    void Close();

    // Called after each request with its code and reply (tracing).
    std::function<void(const TCommandFrame& frame, std::int32_t reply)> OnServed;

private:
    void Ready();

    std::unique_ptr<TCommandServer> server_;
    TExec exec_;
    QSocketNotifier* notifier_ = nullptr;
    bool serving_ = false;
};

} // namespace qv
