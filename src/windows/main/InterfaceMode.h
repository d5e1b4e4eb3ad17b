// ApplyInterfaceMode: the look of the remote panel's buttons by INTERFACE/INT_MODE.
//
//  0  image buttons: the button list's glyphs on the desktop style's tool-button faces (the
//     transport buttons with one face, the panel-state buttons with another); with the themed
//     look the remote panel gets an inner border of 4 and its title moves to (4, 4);
//  1  the button strip "standart.bmp": each button's four state pictures (up, down, under the
//     mouse, disabled) are cut from it and the buttons take the pictures' size. The strip is
//     looked for beside the plug-in, then in the current folder; a strip that is missing, cannot
//     be read or is smaller than 125 x 80 gives mode 0;
//  other  the platform's plain buttons with the glyphs.
// Whatever the mode, the remote panel and the tools pane draw their themed faces while the
// desktop's style draws native looks.
#pragma once

#include <string>

namespace qv {

class TOrtButton;
class TRemotePanel;
class TVxPanel;

// The mode applied (0 when the strip of mode 1 was not usable).
int ApplyInterfaceMode(int mode, TRemotePanel& remote, TOrtButton& controlState2, TVxPanel& tools,
                       const std::string& pluginDir);

} // namespace qv
