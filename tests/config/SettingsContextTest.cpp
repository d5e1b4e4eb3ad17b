// The settings context: the process's one is what the process-wide names and free functions
// stand for; another context reads and writes its own files only.
#include <gtest/gtest.h>

#include "ConfigFixture.h"
#include "config/Language.h"
#include "config/Settings.h"
#include "config/SettingsContext.h"
#include "config/SettingsKeys.h"

namespace qv {
namespace {

using SettingsContext = test::ConfigWorld;

TEST_F(SettingsContext, TheProcessWideNamesAreTheProcessContext) {
    TSettingsContext& process = ProcessSettingsContext();
    EXPECT_EQ(&SettingsFile, &process.Paths.SettingsFile);
    EXPECT_EQ(&ProcessSettings, &process.Values);
    EXPECT_EQ(&LanguageName, &process.LanguageName);
    EXPECT_EQ(&CommandKeys, &process.Keys);
    EXPECT_EQ(process.Paths.SettingsFile, plugin + "Quorvista.ini");

    dir.write("plugins/quorvista/Quorvista.ini", "[ENGINE]\nVOLUME=35\n[INTERFACE]\nOSD_MODE=1\n");
    LoadSettings();
    EXPECT_EQ(process.Values.OsdMode, 1);
    EXPECT_EQ(ReadInt(keys::VOLUME), 35);
    process.WriteInt(keys::VOLUME, 60); // the member and the free function meet in one file
    EXPECT_EQ(ReadInt(keys::VOLUME), 60);
    EXPECT_EQ(process.Keys[0].Key, 27); // the command table was loaded into it
}

TEST_F(SettingsContext, AContextOfItsOwnTouchesOnlyItsOwnFiles) {
    dir.write("plugins/quorvista/Quorvista.ini", "[ENGINE]\nVOLUME=35\n");
    const std::string before = test::Slurp(SettingsFile);
    dir.write("other/Quorvista.lng", "[Deutsch]\n2102=Wiedergabeliste leer\n");
    TSettingsContext other;
    other.Paths.SettingsFile = dir.file("other/Quorvista.ini");
    other.Paths.LanguageFile = dir.file("other/Quorvista.lng");
    other.LanguageName = "Deutsch";

    EXPECT_EQ(other.ReadInt(keys::VOLUME), 80); // its file has no key: the default
    other.WriteInt(keys::VOLUME, 20);
    other.WriteColor(keys::BKG_LIST, 0x0000FF);
    EXPECT_EQ(other.ReadInt(keys::VOLUME), 20);
    EXPECT_EQ(other.ReadColor(keys::BKG_LIST, 0), 0x0000FFu);
    EXPECT_EQ(test::Slurp(other.Paths.SettingsFile), "[ENGINE]\nVOLUME=20\n\n[PLAYLIST]\nBKG_LIST=clRed\n");
    EXPECT_EQ(ReadInt(keys::VOLUME), 35);
    EXPECT_EQ(test::Slurp(SettingsFile), before);

    EXPECT_EQ(other.LangText(2102), "Wiedergabeliste leer");
    EXPECT_EQ(LangText(2102), "Playlist empty"); // the process speaks its own language
}

} // namespace
} // namespace qv
