// System-wide hot keys: keys that reach the player while another program has the focus.
//
// Under X11 they are passive key grabs on the root window, made on a connection of their own so
// that they never mix with the toolkit's; they are released on Unregister and when the object
// goes. Wayland gives programs no such grab: there the object reports "not available" with the
// reason, and the desktop's own shortcut settings (or the media keys) are the way.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qv {

class IGlobalHotKeys {
public:
    virtual ~IGlobalHotKeys() = default;

    // Whether hot keys can be registered at all; when not, Reason() says why.
    virtual bool Available() const = 0;
    virtual std::string Reason() const = 0;

    // Binds id to the virtual key `key` with the modifiers `shift` (ssShift | ssAlt | ssCtrl of
    // the command table); an id that is bound already is rebound. False when the key cannot be
    // had: no such key on the keyboard, or another program holds it.
    virtual bool Register(int id, std::uint16_t key, std::uint8_t shift) = 0;
    // Releases id's key (nothing when id is not bound).
    virtual void Unregister(int id) = 0;
    virtual bool IsRegistered(int id) const = 0;

    // Called on the thread that created the object, from its event loop, with the id of the
    // binding (the lowest when two ids share a key).
    std::function<void(int id)> OnHotKey;
    std::function<void(int id)> OnHotKeyRelease;
};

// Where the player runs, as far as hot keys care.
struct THotKeyEnvironment {
    std::string Platform;        // the toolkit's platform ("xcb", "wayland", "offscreen" ...)
    std::string Display;         // the X display to connect to
    bool WaylandSession = false; // the desktop session is a Wayland one
};

// The environment of this process: DISPLAY, WAYLAND_DISPLAY and XDG_SESSION_TYPE with the
// toolkit's platform name.
THotKeyEnvironment CurrentHotKeyEnvironment(const std::string& platform);

// The X11 backend where X11 runs the session and the toolkit uses it; otherwise an object that
// registers nothing and says why.
std::unique_ptr<IGlobalHotKeys> CreateGlobalHotKeys(const THotKeyEnvironment& env);

} // namespace qv
