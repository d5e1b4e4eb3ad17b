// The QApplication of a test program that runs its widgets on an X server of its own (Xvfb,
// Qt's xcb platform), and the commands (xdotool, setxkbmap, xprop) its tests run against that
// server. One for the whole program, kept in a static of the test suite: the application lives
// until the process ends, as WidgetApp's does.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <string>

#include "XvfbServer.h"

namespace qv::test {

class TXvfbApplication {
public:
    // Starts the server and points DISPLAY at it; false when it does not start. A test that
    // needs more on the display (a window manager) starts it before the application.
    bool StartServer(const std::string& screen = "640x480x24") {
        if (xvfb_.Start(screen).empty()) return false;
        ::setenv("DISPLAY", xvfb_.Display().c_str(), 1);
        return true;
    }
    // The program's application on that server.
    void StartApp(const char* programName) {
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        name_ = programName;
        argv_[0] = name_.data();
        app_ = new QApplication(argc_, argv_);
    }
    bool Start(const char* programName, const std::string& screen = "640x480x24") {
        if (!StartServer(screen)) return false;
        StartApp(programName);
        return true;
    }

    // Whether the application runs (a test skips when it does not).
    bool Running() const { return app_ != nullptr; }
    const std::string& Display() const { return xvfb_.Display(); }

    // Runs command against the server, its output dropped; the test fails when it fails.
    void Run(const std::string& command) const {
        const std::string cmd = "DISPLAY=" + Display() + " " + command + " > /dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << command;
    }

private:
    TXvfbServer xvfb_;
    std::string name_;
    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    QApplication* app_ = nullptr;
};

} // namespace qv::test
