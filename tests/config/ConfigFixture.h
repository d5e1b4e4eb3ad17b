// A private world for configuration tests: $HOME, $XDG_CONFIG_HOME and $XDG_DATA_HOME in a
// temporary folder, a plug-in folder there, and every drive fixed unless a test says otherwise.
#pragma once

#include <cstdlib>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "config/Language.h"
#include "config/PluginSettPath.h"
#include "platform/ModulePath.h"

namespace qv::test {

class ConfigWorld : public ::testing::Test {
protected:
    void SetUp() override {
        home = dir.file("home");
        config = dir.file("home/.config");
        plugin = dir.file("plugins/quorvista/");
        CreateDirs(config);
        CreateDirs(plugin);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        ::setenv("XDG_DATA_HOME", dir.file("home/.local/share").c_str(), 1);
        SetModuleDirOverride(plugin);
        SetDriveKindProbe([](const std::string&) { return DriveKind::Fixed; });
        ComputeSettingsPaths();
        LanguageName.clear();
    }
    void TearDown() override {
        SetDriveKindProbe(nullptr);
        SetModuleDirOverride("");
    }

    TempDir dir;
    std::string home, config, plugin;
};

} // namespace qv::test
