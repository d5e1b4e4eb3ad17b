// A session bus of a test's own: dbus-daemon with the session configuration, in the
// foreground, writing its address to a pipe; ended when the object goes. Tests that talk D-Bus
// never touch the desktop's own bus.
#pragma once

#include <string>

#include "ServerProcess.h"

namespace qv::test {

class TDbusDaemon {
public:
    // The bus address, empty when the daemon cannot start.
    std::string Start() {
        address_ =
            server_.Start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address={fd}"});
        return address_;
    }

    void Stop() { server_.Stop(); }

    const std::string& Address() const { return address_; }

private:
    TServerProcess server_;
    std::string address_;
};

} // namespace qv::test
