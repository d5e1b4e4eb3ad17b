// The world of the tests of the main window as a whole: a settings folder of their own with the
// settings loaded and the beep off, no session bus (the window's MPRIS service stays off the
// machine's), a fake host, and the window made as a host's start-up makes it, over an engine that
// plays nothing (FakeEngine.h) or over the real one.
#pragma once

#include <cstdlib>
#include <functional>
#include <memory>

#include "FakeEngine.h"
#include "WindowFakes.h"
#include "config/ConfigFixture.h"
#include "config/Settings.h"
#include "config/SettingsContext.h"
#include "windows/main/FormLayout.h"
#include "windows/main/QuorvistaForm.h"
#include "windows/main/SettingsGroups.h"

namespace qv::test {

// How a test's window starts.
struct TFormStart {
    // The engine on a GStreamer pipeline instead of a FakeEngine.
    bool realEngine = false;
    // The tools pane shown as the settings want it, as the hosts do.
    bool layTools = true;
    bool completeStartup = true;
    // The start-up settings read as a viewer host reads them.
    bool viewerSettings = false;
    // The process's settings unless given.
    TSettingsContext* settings = nullptr;
    // Run once the engine is in place, before the start-up settings are read.
    std::function<void()> beforeSettings = nullptr;
    // Run once they are read, before the input is connected.
    std::function<void()> afterSettings = nullptr;
};

class MainWindowWorld : public ConfigWorld {
protected:
    void SetUp() override {
        ConfigWorld::SetUp();
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        LoadSettings();
        ProcessSettings.Beep = false;
    }
    void TearDown() override {
        form.reset();
        ProcessSettings = TProcessSettings{};
        ConfigWorld::TearDown();
    }

    // The window as the start-up leaves it, not yet shown (a test may place or size it first).
    // Over a FakeEngine, `engine` is that engine.
    void BuildForm(const TFormStart& how = {}) {
        form = std::make_unique<ZIDezeZeva>(&host, how.settings ? *how.settings : ProcessSettingsContext());
        if (how.realEngine) {
            form->CreateEngine(true);
        } else {
            auto e = std::make_unique<FakeEngine>();
            engine = e.get();
            form->SetEngine(std::move(e));
        }
        if (how.beforeSettings) how.beforeSettings();
        ReadStartupSettings(form->Settings(), form->State(), how.viewerSettings);
        if (how.afterSettings) how.afterSettings();
        if (how.layTools) form->Layout().ShowTools(form->State().ToolsWanted());
        form->ConnectInput(true);
        if (how.completeStartup) form->StartupCompleted();
    }

    Log log;
    FakeHost host{log};
    std::unique_ptr<ZIDezeZeva> form;
    FakeEngine* engine = nullptr;
};

} // namespace qv::test
