// The layout concern (tools pane, full screen, remote panel, stay-on-top, tool modes) as the
// command dispatcher and the playback control see it. The widget layer implements it; tests
// use fakes.
//
// Contract:
//  - the Set/Show operations apply the view rule of the window: for anything but a video the
//    tools pane and the remote panel cannot be hidden and full screen is refused (the request
//    then leaves the flag clear and changes nothing);
//  - SetToolMode writes TPlayerState::ToolMode and shows that mode's page;
//  - the queries answer what is on screen now (after the last Set/Show).
#pragma once

#include "engine/EngineTypes.h"

namespace qv {

class ILayout {
public:
    virtual ~ILayout() = default;

    virtual bool ToolsVisible() const = 0;
    virtual void ShowTools(bool on) = 0;
    virtual void SetToolMode(int mode) = 0;
    virtual bool IsFullScreen() const = 0;
    virtual void SetFullScreen(bool on) = 0;
    virtual void ShowRemote(bool on) = 0;
    virtual bool IsStayOnTop() const = 0;
    virtual void SetStayOnTop(bool on) = 0;
    // The rectangle of the video area inside its owner (the tools pane and splitter taken off the
    // right edge when the pane is shown); right and bottom are the width and the height.
    virtual TVideoRect VideoArea() const = 0;
};

} // namespace qv
