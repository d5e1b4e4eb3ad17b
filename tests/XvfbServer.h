// A virtual X server of a test's own: Xvfb on a display it picks itself (-displayfd writes the
// number it took), ended when the object goes.
#pragma once

#include <string>

#include "ServerProcess.h"

namespace qv::test {

class TXvfbServer {
public:
    // The display name (":N"), empty when the server cannot start.
    std::string Start(const std::string& screen = "640x480x24") {
        // -noreset: the server stays as it is when its last client leaves.
        const std::string number = server_.Start(
            "Xvfb", {"-displayfd", "{fd}", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"});
        display_ = number.empty() ? std::string() : ":" + number;
        return display_;
    }

    const std::string& Display() const { return display_; }

private:
    TServerProcess server_;
    std::string display_;
};

} // namespace qv::test
