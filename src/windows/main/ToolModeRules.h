// Which page the tools pane shows after a tool-mode command (110 file information, 111
// playlist, 112 system information, 113 tag editor). Over a video the command toggles its page
// and the pane (no page hides it); for other files the pane stays: the playlist command always
// shows the playlist, the others toggle between their page and the default page.
#pragma once

#include <cstdint>

#include "core/MediaKinds.h"

namespace qv {

// The page of a tool-mode command (110..113), 0 for another code.
int ToolModeOfCommand(int code);

// The tool mode after the command, from the current and the default mode.
int ToggledToolMode(int code, TMediaKind kind, int toolMode, int defaultToolMode);

// The command a tool bar button (Tag 1..4) raises: 111, 110, 112, 113; 0 for another Tag.
int CommandOfToolButton(int tag);

} // namespace qv
