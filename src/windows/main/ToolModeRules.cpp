/*
 * Maps tool bar tags to commands and commands to tool pages, then picks the page that follows a
 * command from the media kind and the current and default modes.
 */
#include "windows/main/ToolModeRules.h"

#include "windows/main/CommandCodes.h"

namespace qv {

int ToolModeOfCommand(int code) {
    switch (code) {
    case cmShowInfo:
        return tmFileInfo;
    case cmShowPlaylist:
        return tmPlaylist;
    case cmShowSysInfo:
        return tmSystemInfo;
    case cmTagEditor:
        return tmTagEditor;
    default:
        return 0;
    }
}

int ToggledToolMode(int code, TMediaKind kind, int toolMode, int defaultToolMode) {
    const int k = ToolModeOfCommand(code);
    // A code that is not a tool-mode command leaves the mode unchanged.
    if (k == 0) return toolMode;
    // Over a video, repeating the current page's command hides the pane (tmNone).
    if (kind == mkVideo) return toolMode != k ? k : tmNone;
    if (code == cmShowPlaylist) return tmPlaylist;
    // For other files, a repeat falls back to the default page instead of hiding the pane.
    return toolMode != k ? k : defaultToolMode;
}

int CommandOfToolButton(int tag) {
    switch (tag) {
    case 1:
        return cmShowPlaylist;
    case 2:
        return cmShowInfo;
    case 3:
        return cmShowSysInfo;
    case 4:
        return cmTagEditor;
    default:
        return 0;
    }
}

} // namespace qv
