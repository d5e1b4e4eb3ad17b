/*
 * Picks the hot-key backend for the process from its toolkit platform and environment variables.
 * It gives the X11 grabs when an X11 session and display are there, and otherwise an object that
 * refuses every registration and carries a reason for the user.
 */
#include "desktop/GlobalHotKeys.h"

#include <cstdlib>

#include "desktop/X11HotKeys.h"

namespace qv {
namespace {

// Reports itself unavailable, so callers show Reason() instead of trying keys.
class TNoHotKeys final : public IGlobalHotKeys {
public:
    explicit TNoHotKeys(std::string reason) : reason_(std::move(reason)) {}
    bool Available() const override { return false; }
    std::string Reason() const override { return reason_; }
    bool Register(int, std::uint16_t, std::uint8_t) override { return false; }
    void Unregister(int) override {}
    bool IsRegistered(int) const override { return false; }

private:
    std::string reason_;
};

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

} // namespace

THotKeyEnvironment CurrentHotKeyEnvironment(const std::string& platform) {
    THotKeyEnvironment env;
    env.Platform = platform;
    env.Display = Env("DISPLAY");
    // Either variable marks Wayland, even when an X display is also set for XWayland.
    env.WaylandSession = !Env("WAYLAND_DISPLAY").empty() || Env("XDG_SESSION_TYPE") == "wayland";
    return env;
}

std::unique_ptr<IGlobalHotKeys> CreateGlobalHotKeys(const THotKeyEnvironment& env) {
    // Under XWayland a grab on the root window only sees keys while an X window has the focus,
    // which is not what a system-wide key promises.
    if (env.WaylandSession || env.Platform == "wayland")
        return std::make_unique<TNoHotKeys>(
            "System-wide hot keys are not available on Wayland: set a shortcut in the desktop's keyboard "
            "settings, or use the media keys.");
    // Platforms such as "offscreen" get no grabs.
    if (env.Platform != "xcb" || env.Display.empty())
        return std::make_unique<TNoHotKeys>("System-wide hot keys are not available without an X11 display.");
    auto x11 = std::make_unique<TX11HotKeys>(env.Display);
    // A failed X connection passes its own reason on to the refusing object.
    if (!x11->Available()) return std::make_unique<TNoHotKeys>(x11->Reason());
    return x11;
}

} // namespace qv
