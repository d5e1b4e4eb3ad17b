/*
 * Checks the settings model against the fixture's ini file: each key's default, byte keys cut to
 * eight bits, the LoadSettings and SaveUnloadSettings round trip, and USEBASE being held off.
 * Plain tests cover the colour-text and font-style-word codecs. The text, OSD and list style
 * readers and writers use these codecs when they parse and write the DISPLAY, OSD_n and LISTHEDER
 * n sections.
 */
#include <gtest/gtest.h>

#include "ConfigFixture.h"
#include "config/APIIni.h"
#include "config/ColorText.h"
#include "config/Settings.h"
#include "config/SettingsKeys.h"
#include "config/TextStyles.h"
#include "platform/RegistryStore.h"

namespace qv {
namespace {

using SettingsModel = test::ConfigWorld;

TEST_F(SettingsModel, AnEmptySettingsFileGivesTheDefaults) {
    dir.write("plugins/quorvista/Quorvista.ini", "");
    // With an empty file, each Read* falls back to its key's own default.
    EXPECT_EQ(ReadByte(keys::OSD_MODE), 2);
    EXPECT_EQ(ReadInt(keys::VOLUME), 80);
    EXPECT_TRUE(ReadBool(keys::BEEP));
    EXPECT_FALSE(ReadBool(keys::TIME_MODE));
    EXPECT_EQ(ReadStr(keys::LANGUAGE), "default");
    EXPECT_EQ(ReadByte(keys::ARATIO), 1);
    EXPECT_FALSE(ReadBool(keys::I_FAST));
    EXPECT_TRUE(ReadBool(keys::I_FAST_IN_DIALOG)); // the dialog shows the box checked
    EXPECT_EQ(ReadInt(keys::INT_SZ_W, 640), 640);  // the caller's current value
    LoadSettings();
    // LoadSettings also fills values with defaults of their own: LastDir becomes the plugin folder
    // and TrayInfoMask becomes keys::DefaultInfoMask.
    EXPECT_EQ(ProcessSettings.LastDir, PluginDir);
    EXPECT_EQ(ProcessSettings.TrayInfoMask, keys::DefaultInfoMask);
    EXPECT_EQ(ProcessSettings.OsdMode, 2);
    EXPECT_TRUE(ProcessSettings.TimeScale);
}

TEST_F(SettingsModel, ByteKeysKeepTheirLowEightBits) {
    dir.write("plugins/quorvista/Quorvista.ini", "[INTERFACE]\nOSD_MODE=257\n[ENGINE]\nARATIO=-1\n");
    // 257 is 0x101, whose low byte is 1. -1 keeps 0xFF, which is 255.
    EXPECT_EQ(ReadByte(keys::OSD_MODE), 1);
    EXPECT_EQ(ReadByte(keys::ARATIO), 255);
}

TEST_F(SettingsModel, UnloadSavesTimeModeAndLastDirAndLoadBringsThemBack) {
    LoadSettings();
    ProcessSettings.TimeMode = true;
    ProcessSettings.LastDir = "/media/music";
    ProcessSettings.ClipInfoCap = true; // only the settings dialog writes this one
    WriteBool(keys::CLIPINFOCAP, true);
    SaveUnloadSettings();
    // Resetting to a default-constructed struct shows that the values come back from the file and
    // not from memory left by the first load.
    ProcessSettings = TProcessSettings{};
    LoadSettings();
    EXPECT_TRUE(ProcessSettings.TimeMode);
    EXPECT_EQ(ProcessSettings.LastDir, "/media/music");
    EXPECT_TRUE(ProcessSettings.ClipInfoCap);
}

TEST_F(SettingsModel, UseBaseStaysOffWithoutTheContentPlugin) {
    dir.write("plugins/quorvista/Quorvista.ini", "[INFO]\nUSEBASE=1\n");
    LoadSettings();
    // USEBASE=1 in the file still loads as false, because no content plugin is available here.
    EXPECT_FALSE(ProcessSettings.UseBase);
}

TEST(ColorText, NamesNumbersAndBadTexts) {
    struct Case {
        TColor value;
        const char* text;
    } both[] = {{255, "clRed"},
                {0x123456, "$00123456"},
                {0x80000005, "clWindow"},
                {0x1FFFFFFF, "clNone"},
                {0x20000000, "clDefault"},
                {0xC0DCC0, "clMoneyGreen"},
                {0x8000001C, "clGradientInactiveCaption"},
                {0x8000001A, "$8000001A"}};
    // Each pair is checked both ways. A name is used where one exists, and otherwise "$" with
    // eight hex digits, so 0x8000001A prints as $8000001A.
    for (const Case& c : both) {
        EXPECT_EQ(ColorToText(c.value), c.text);
        EXPECT_EQ(TextToColor(c.text), c.value) << c.text;
    }
    // Reading accepts more than writing produces. Names ignore letter case, decimals are accepted,
    // and a negative decimal becomes its 32-bit two's complement: 4294967296 - 16777201 =
    // 0xFF00000F.
    EXPECT_EQ(TextToColor("CLRED"), 255u);
    EXPECT_EQ(TextToColor("16711680"), 0xFF0000u);
    EXPECT_EQ(TextToColor("-16777201"), 0xFF00000Fu);
    EXPECT_EQ(TextToColor("0x10"), 16u);
    // Empty text, unknown words, "$" with no digits or too many digits, and trailing junk all
    // fail.
    for (const char* bad : {"", "reddish", "$", "$12345678901", "12abc"})
        EXPECT_FALSE(TextToColor(bad)) << bad;
}

TEST(FontStyleText, WordsAndBits) {
    struct Case {
        std::uint8_t bits;
        const char* text;
    } cases[] = {{0, ""},
                 {fsBold, "BOLD"},
                 {fsItalic | fsBold, "BOLD+ITALIC"},
                 {fsUnderline, "UNDER"},
                 {fsBold | fsUnderline, "BOLD+UNDER"},
                 {15, "BOLD+ITALIC+UNDER+STRIKE"},
                 {fsItalic | fsStrikeOut, "ITALIC+STRIKE"}};
    // Words are joined with "+" in the fixed order BOLD, ITALIC, UNDER, STRIKE, and 0 gives an
    // empty text.
    for (const Case& c : cases) {
        EXPECT_EQ(FontStyleToText(c.bits), c.text);
        EXPECT_EQ(TextToFontStyle(c.text), c.bits) << c.text;
    }
    // Reading accepts the words in any order, but written text always comes out in the fixed
    // order.
    EXPECT_EQ(TextToFontStyle("ITALIC+BOLD"), fsBold | fsItalic);
    EXPECT_EQ(TextToFontStyle("bold"), 0); // letter case matters
}

TEST_F(SettingsModel, TextAndOsdStylesRoundTripAndFallBackToTheFont) {
    dir.write("plugins/quorvista/Quorvista.ini", "[DISPLAY]\nFNT_STYLE=ITALIC+BOLD\nFNT_COLOR=greenish\n");
    TFontDesc font{"Mono", 12, 0, 255};
    TTextPaintStyle text;
    // ReadTextStyle starts from the font's values, overrides those the section names, and copies
    // the parsed style back into font.
    ReadTextStyle("DISPLAY", font, text);
    EXPECT_EQ(text.FontName, "Mono");
    EXPECT_EQ(text.Size, 12);
    EXPECT_EQ(text.Style, fsBold | fsItalic);
    EXPECT_EQ(text.Color, 255u); // an unreadable colour keeps the font's
    // BkColor is absent from the section and defaults to clWindow.
    EXPECT_EQ(text.BkColor, clWindow);
    EXPECT_EQ(font.Style, fsBold | fsItalic); // the style is applied to the font
    WriteTextStyle("DISPLAY", text);
    // The write uses the canonical forms, so "ITALIC+BOLD" comes back as "BOLD+ITALIC" and colour
    // 255 as clRed.
    EXPECT_EQ(IniStr("DISPLAY", "FNT_STYLE", "", true, SettingsFile), "BOLD+ITALIC");
    EXPECT_EQ(IniStr("DISPLAY", "FNT_COLOR", "", true, SettingsFile), "clRed");

    TOSDPaintStyle osd{"Serif", 20, fsUnderline, 0x123456, clBlack, osdTransparent};
    WriteOSDStyle("OSD_1", osd);
    TFontDesc other;
    TOSDPaintStyle back;
    // other is an empty font, so every field checked below must come from the OSD_1 section just
    // written.
    ReadOSDStyle("OSD_1", other, back);
    EXPECT_EQ(back.FontName, "Serif");
    EXPECT_EQ(back.Size, 20);
    EXPECT_EQ(back.Style, fsUnderline);
    EXPECT_EQ(back.Color, 0x123456u);
    EXPECT_EQ(back.SideColor, clBlack);
    EXPECT_EQ(back.Flags, osdTransparent);
    TOSDPaintStyle fresh;
    ReadOSDStyle("OSD_2", other, fresh);
    EXPECT_EQ(fresh.Flags, osdSide | osdTransparent); // both default to on
}

TEST_F(SettingsModel, ListStylesChainFromOneFont) {
    dir.write("plugins/quorvista/Quorvista.ini",
              "[LISTHEDER 0]\nFNT_SIZE=14\n[LISTHEDER 2]\nFNT_NAME=Mono\n");
    // The three sections are read in order into one shared font. The size 14 from the first
    // carries to the next two, and the third changes only the name it gives.
    ReadListStyles();
    EXPECT_EQ(ProcessSettings.ListStyles[0].Size, 14);
    EXPECT_EQ(ProcessSettings.ListStyles[1].Size, 14); // starts from the font as the first read left it
    EXPECT_EQ(ProcessSettings.ListStyles[2].FontName, "Mono");
    EXPECT_EQ(ProcessSettings.ListStyles[2].Size, 14);
}

} // namespace
} // namespace qv
