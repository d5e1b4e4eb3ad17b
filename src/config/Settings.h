// The settings the whole process shares: loaded once when the library loads, two of them saved
// when it unloads. Everything else is read from the settings file when it is needed.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/TextStyles.h"

namespace qv {

// FadeFlags bits.
enum : std::uint8_t { M_STARTFADE = 1, M_STOPFADE = 2, M_SEEKFADE = 4 };

struct TProcessSettings {
    std::string LastDir;      // SHELL/LASTDIR, saved at unload
    std::string TrayInfoMask; // INTERFACE/TRAYINFOMASK
    std::string ClipInfoMask; // INTERFACE/CLIPINFOMASK
    bool ClipInfoCap = false; // clipboard copy with information names
    std::uint8_t IntMode = 0; // 0 image buttons, else plain buttons
    bool TimeMode = false;    // remaining time on the displays, saved at unload
    bool NbDisplay = false;   // unblended position display
    bool Beep = true;         // beep on a system hot key
    bool RestoreAParam = false;
    std::uint8_t OsdMode = 2; // 0 never, 1 full screen only, 2 always
    bool TimeScale = true;
    bool UseBase = false; // hand collected information to the content plug-in
    std::array<TTextPaintStyle, 3> ListStyles{};

    // Set by the window start-ups, shared by every window of the process.
    std::uint8_t FadeFlags = M_STARTFADE | M_STOPFADE | M_SEEKFADE;
    std::uint8_t AspectMode = 1;
    std::int32_t Volume = 80;
    bool NoExit = false; // NOEXIT and the launcher present
};

// The values of the process: ProcessSettingsContext().Values (SettingsContext.h).
extern TProcessSettings& ProcessSettings;

// The font list styles start from (the desktop's proportional font).
TFontDesc DefaultListFont();

// At library load: paths, the process-wide values, list styles, the command table, the
// default playlist's location, the content plug-in switch.
void LoadSettings();
// At library unload: TIME_MODE and LASTDIR.
void SaveUnloadSettings();

void ReadListStyles();
void WriteListStyles();

} // namespace qv
