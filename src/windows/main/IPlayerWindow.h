// The main window's shell (ZIDezeZeva) as its collaborators see it. The widget class implements
// it; tests use fakes.
//
// Contract:
//  - Close shuts the window down synchronously (the engine stops, the session saves, the host's
//    record is cleared) and leaves the widget's deletion to the event loop: callers may be
//    inside an engine event, a dialog or a command from another process, and must not find the
//    window gone when they return;
//  - WindowRect is the window's client area (position on the screen and size), nullopt when it
//    cannot be read;
//    NormalOnScreen is true when the window is shown, neither minimised nor maximised;
//  - ApplySettings re-reads the given settings groups (SettingsGroups.h) and applies them to the
//    widgets; UpdateCaption sets the caption from the current file.
#pragma once

#include <cstdint>
#include <optional>

namespace qv {

struct TWindowRect {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t W = 0;
    std::int32_t H = 0;
    bool operator==(const TWindowRect&) const = default;
};

class IPlayerWindow {
public:
    virtual ~IPlayerWindow() = default;

    virtual void Close() = 0;
    virtual void ForceFocus() = 0;
    virtual std::optional<TWindowRect> WindowRect() const = 0;
    virtual bool NormalOnScreen() const = 0;
    virtual void ApplySettings(std::uint16_t groups) = 0;
    virtual void UpdateCaption() = 0;
};

} // namespace qv
