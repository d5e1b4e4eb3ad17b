// Double Commander as the host, in a world of the test's own: an X server with a window manager,
// a private --config-dir in which quorvista-doublecmd registered the built plug-in, a home, a
// runtime folder and an instance record of the test's own, the player's settings in that home,
// and a folder of media files. The plug-in traces what it does on Double Commander's standard
// error (QV_TRACE), which the test reads; the windows are asked of the X server (xdotool).
//
// Double Commander's own viewer plug-ins are never registered: the configuration holds ours
// alone.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "XvfbServer.h"
#include "launcher/ProcessRunner.h"
#include "platform/InstanceRecord.h"

namespace qv::test {

using Clock = std::chrono::steady_clock;

inline std::string Capture(const std::string& command) {
    std::string out;
    if (FILE* f = ::popen(command.c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, f))
            out.append(buf, n);
        ::pclose(f);
    }
    return out;
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

inline bool WaitTrue(const std::function<bool()>& pred, int timeoutMs, int stepMs = 50) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
    }
    return true;
}

class TDoubleCommanderWorld : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (QV_SANITIZED) {
            // Double Commander cannot take a library built with the sanitizers: their runtime
            // must come first in the process, and preloaded there it hangs the programs it starts.
            skip_ = "the plug-in is built with sanitizers; run the doublecmd label in a build without QV_SANITIZE";
            return;
        }
        const std::string missing =
            Capture("for t in doublecmd xdotool openbox wmctrl; do command -v $t > /dev/null || printf '%s ' $t; done");
        if (!missing.empty()) {
            skip_ = "missing: " + missing + "(scripts/deps/doublecmd.txt)";
            return;
        }
        xvfb_ = new TXvfbServer;
        display_ = xvfb_->Start("1280x960x24");
        if (display_.empty()) {
            skip_ = "Xvfb cannot start";
            return;
        }
        // A window manager: Double Commander's windows are placed, activated and closed through it.
        const std::vector<std::string> env = EnvWith({{"DISPLAY", display_}});
        wm_ = StartProcess("/usr/bin/openbox", {"--sm-disable"}, env);
    }
    static void TearDownTestSuite() {
        if (wm_ > 0) {
            ::kill(wm_, SIGTERM);
            WaitExit(wm_, 5000);
        }
        delete xvfb_;
    }

    void SetUp() override {
        if (!skip_.empty()) GTEST_SKIP() << skip_;
        home_ = tmp_.dir("home");
        runtime_ = tmp_.dir("run");
        ::chmod(runtime_.c_str(), 0700);
        config_ = tmp_.dir("dc");
        media_ = tmp_.dir("media");
        // The player's settings in the test's home, not beside the library.
        tmp_.write("home/.config/Palverton/registry.ini", "[Software\\Palverton\\Quorvista]\nSETTS_MODE=5\n");
        settings_ = tmp_.file("home/.config/Palverton/Quorvista.ini");
        static int serial = 0;
        instance_ = "dc-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
        const char* asan = std::getenv("ASAN_OPTIONS");
        env_ = EnvWith({{"DISPLAY", display_},
                        {"QT_QPA_PLATFORM", "xcb"},
                        {"HOME", home_},
                        {"XDG_CONFIG_HOME", home_ + "/.config"},
                        {"XDG_DATA_HOME", home_ + "/.local/share"},
                        {"XDG_RUNTIME_DIR", runtime_},
                        {"QV_INSTANCE", instance_},
                        {"QV_TRACE", "1"},
                        {"QV_NULL_AUDIO", "1"},
                        {"LANG", "C.UTF-8"},
                        // Double Commander's own allocations and the toolkit's are its business.
                        {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0"}});
        ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        ::setenv("QV_INSTANCE", instance_.c_str(), 1);
        record_ = TInstanceRecord::Open();
        ASSERT_TRUE(record_);
        // Registered as a user would, with the helper: the configuration folder is new.
        const std::string reg = "cd '" + tmp_.path() + "' && ASAN_OPTIONS=detect_leaks=0 '" + std::string(QV_DOUBLECMD_TOOL) +
                                "' --config-dir '" + config_ + "' --plugin '" + std::string(QV_PLUGIN_FILE) + "' 2>&1";
        const std::string said = Capture(reg);
        ASSERT_NE(said.find("registered"), std::string::npos) << said;
    }
    void TearDown() override {
        if (skip_.empty()) {
            QuitDoubleCommander();
            // Processes the test found (not its children): ended, and waited for until gone.
            for (pid_t p : others_)
                if (p > 0 && ::kill(p, SIGTERM) == 0) WaitTrue([p] { return ::kill(p, 0) != 0; }, 10000);
            record_.reset();
            UnlinkInstanceRecord(InstanceRecordName());
        }
    }

    // Double Commander showing the media folder in its left panel, its standard error (our
    // trace) in a file; the main window is up when this returns.
    void StartDoubleCommander() {
        log_ = tmp_.file("doublecmd-" + std::to_string(++starts_) + ".log");
        std::vector<std::string> env = env_;
        // Counts the X errors of the process (Qt's own handler passes them over in silence).
        env.push_back(std::string("LD_PRELOAD=") + QV_XERROR_COUNTER);
        dc_ = StartProcess("/usr/bin/doublecmd", {"--config-dir=" + config_, "--no-splash", "-L", media_}, env,
                           tmp_.path(), log_);
        ASSERT_GT(dc_, 0);
        ASSERT_TRUE(WaitTrue([&] { return !Windows("^Double Commander").empty(); }, 30000))
            << "Double Commander shows no window\n" << Slurp(log_);
        main_ = Windows("^Double Commander").front();
        Activate(main_);
    }
    // Ends Double Commander (SIGTERM: it closes as by its Exit command) and waits for it.
    int QuitDoubleCommander(int signal = SIGTERM) {
        if (dc_ <= 0) return 0;
        ::kill(dc_, signal);
        const int status = WaitExit(dc_, 20000);
        dc_ = 0;
        return status;
    }

    std::string X(const std::string& args) const {
        return Capture("DISPLAY=" + display_ + " " + args + " 2>/dev/null");
    }
    // The visible windows whose title matches the pattern (xdotool's regular expression).
    std::vector<std::string> Windows(const std::string& pattern) const {
        return Lines(X("xdotool search --onlyvisible --name '" + pattern + "'"));
    }
    std::string Title(const std::string& window) const {
        std::string t = X("xdotool getwindowname " + window);
        while (!t.empty() && t.back() == '\n')
            t.pop_back();
        return t;
    }
    void Activate(const std::string& window) const {
        X("xdotool windowactivate --sync " + window);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    // Keys typed into Double Commander's main window (activated first).
    void Keys(const std::string& keys) const {
        Activate(main_);
        X("xdotool key --delay 80 " + keys);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    // The file list's cursor on the n-th entry of the media folder (0: the first file; the list
    // starts with "..").
    void SelectFile(int n) const {
        std::string keys = "Home";
        for (int i = 0; i <= n; ++i)
            keys += " Down";
        Keys(keys);
    }

    // The plug-in's trace lines (without their "quorvista: " prefix) in Double Commander's log.
    std::vector<std::string> Trace() const {
        std::vector<std::string> out;
        for (const std::string& l : Lines(Slurp(log_)))
            if (l.rfind("quorvista: ", 0) == 0) out.push_back(l.substr(11));
        return out;
    }
    int WaitTrace(const std::function<bool(const std::string&)>& pred, int timeoutMs, int after = 0) const {
        int found = -1;
        WaitTrue(
            [&] {
                const std::vector<std::string> lines = Trace();
                for (int i = after; i < static_cast<int>(lines.size()); ++i)
                    if (pred(lines[static_cast<std::size_t>(i)])) {
                        found = i;
                        return true;
                    }
                return false;
            },
            timeoutMs);
        return found;
    }
    int WaitTraceStart(const std::string& start, int timeoutMs, int after = 0) const {
        return WaitTrace([&](const std::string& l) { return l.rfind(start, 0) == 0; }, timeoutMs, after);
    }
    int TraceCount() const { return static_cast<int>(Trace().size()); }
    // The X errors counted in Double Commander's process so far.
    int XErrors() const {
        int n = 0;
        for (const std::string& l : Lines(Slurp(log_)))
            n += l.rfind("X error ", 0) == 0;
        return n;
    }
    // The windows the window manager manages (the top-level windows on the screen).
    std::vector<std::string> TopLevels() const {
        std::vector<std::string> out;
        for (const std::string& l : Lines(X("wmctrl -l")))
            if (!l.empty()) out.push_back(l.substr(l.find(' ', l.find(' ', l.find(' ') + 1) + 1) + 1));
        return out;
    }

    TempDir tmp_;
    std::string home_, runtime_, config_, media_, settings_, instance_, log_, main_;
    std::vector<std::string> env_;
    std::unique_ptr<TInstanceRecord> record_;
    pid_t dc_ = 0;
    std::vector<pid_t> others_;
    int starts_ = 0;

    static inline TXvfbServer* xvfb_ = nullptr;
    static inline std::string display_;
    static inline std::string skip_;
    static inline pid_t wm_ = 0;
};

} // namespace qv::test
