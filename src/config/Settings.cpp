/*
 * Loads the process-wide values from the settings file when the library loads, and writes back the
 * two values that are saved when it unloads.
 */
#include "config/Settings.h"

#include "config/CommandKeys.h"
#include "config/PluginSettPath.h"
#include "config/SettingsKeys.h"

namespace qv {

TFontDesc DefaultListFont() {
    return TFontDesc{};
}

void ReadListStyles() {
    TFontDesc font = DefaultListFont();
    // Each of the three list-style sections starts from the same default font, and the style for
    // section i is stored in ListStyles[i].
    for (std::size_t i = 0; i < kListStyleSections.size(); ++i)
        ReadTextStyle(kListStyleSections[i], font, ProcessSettings.ListStyles[i]);
}

void WriteListStyles() {
    for (std::size_t i = 0; i < kListStyleSections.size(); ++i)
        WriteTextStyle(kListStyleSections[i], ProcessSettings.ListStyles[i]);
}

void LoadSettings() {
    // This call must come first: every read below goes to SettingsFile, and LASTDIR falls back to
    // PluginDir, which is empty until the paths are computed.
    ComputeSettingsPaths();
    TProcessSettings& s = ProcessSettings;
    s.LastDir = ReadStr(keys::LASTDIR, PluginDir);
    s.TrayInfoMask = ReadStr(keys::TRAYINFOMASK);
    s.ClipInfoMask = ReadStr(keys::CLIPINFOMASK);
    s.ClipInfoCap = ReadBool(keys::CLIPINFOCAP);
    s.IntMode = ReadByte(keys::INT_MODE);
    s.TimeMode = ReadBool(keys::TIME_MODE);
    s.NbDisplay = ReadBool(keys::NBDISPLAY);
    s.Beep = ReadBool(keys::BEEP);
    s.RestoreAParam = ReadBool(keys::RESTOREAPARAM);
    s.OsdMode = ReadByte(keys::OSD_MODE);
    s.TimeScale = ReadBool(keys::TIMESCALE);
    ReadListStyles();
    LoadCommandKeys();
    ComputeDefaultPlaylistFile();
    // The key is not even read when the plug-in is missing.
    s.UseBase = ContentPluginAvailable() && ReadBool(keys::USEBASE);
}

void SaveUnloadSettings() {
    WriteBool(keys::TIME_MODE, ProcessSettings.TimeMode);
    // Other values in ProcessSettings may have changed while the library ran, but they are not
    // written here.
    WriteStr(keys::LASTDIR, ProcessSettings.LastDir);
}

} // namespace qv
