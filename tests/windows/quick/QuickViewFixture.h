// The quick-view tests' world: a settings folder of their own (the default command table is
// written there on first load), a host widget standing for the file manager's panel, and the
// host's hooks counted.
#pragma once

#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <vector>

#include "TestSupport.h"
#include "WidgetTestApp.h"
#include "config/Settings.h"
#include "config/SettingsContext.h"
#include "engine/MediaEngineFast.h"
#include "platform/ModulePath.h"
#include "platform/SettingsLocation.h"
#include "windows/quick/QuorvistaQuiqForm.h"

namespace qv::test {

class QuickViewWorld : public ::testing::Test {
protected:
    void SetUp() override {
        plugin = dir.dir("plugin") + "/";
        for (const char* key : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            ::setenv(key, dir.dir("home").c_str(), 1);
        SetModuleDirOverride(plugin);
        SetDriveKindProbe([](const std::string&) { return DriveKind::Fixed; });
        ProcessSettingsContext().Values = TProcessSettings{};
        LoadSettings();
        host = new QWidget;
        host->setObjectName(QStringLiteral("host"));
        host->resize(420, 320);
    }
    void TearDown() override {
        delete host;
        SetDriveKindProbe(nullptr);
        SetModuleDirOverride("");
    }

    // The quick view in the host panel, its hooks counted; the host is shown, so it paints and
    // its engine starts.
    TAShowQuiqForm* Open(const std::string& file) {
        form = CreateQuickView(host, file);
        form->OnEngineReady = [this](TAShowQuiqForm&) { ++ready; };
        form->OnStopped = [this](TAShowQuiqForm&) { ++stopped; };
        form->OnHostKey = [this](TAShowQuiqForm&, const THostKey& k) { hostKeys.push_back(k); };
        host->show();
        return form;
    }
    bool WaitPlaying(int timeoutMs = 8000) {
        return WaitFor([this] { return form && form->Engine() && form->Engine()->IsPlaying(); }, timeoutMs);
    }

    TempDir dir;
    std::string plugin;
    QWidget* host = nullptr;
    QPointer<TAShowQuiqForm> form;
    int ready = 0, stopped = 0;
    std::vector<THostKey> hostKeys;
};

} // namespace qv::test
