// The X11 backend of the system-wide hot keys (see GlobalHotKeys.h).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "desktop/GlobalHotKeys.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

class QSocketNotifier;

namespace qv {

class TX11HotKeys final : public IGlobalHotKeys {
public:
    // Connects to display; Available() is false when that fails.
    explicit TX11HotKeys(const std::string& display);
    ~TX11HotKeys() override;
    TX11HotKeys(const TX11HotKeys&) = delete;
    TX11HotKeys& operator=(const TX11HotKeys&) = delete;

    bool Available() const override { return conn_ != nullptr; }
    std::string Reason() const override { return reason_; }
    bool Register(int id, std::uint16_t key, std::uint8_t shift) override;
    void Unregister(int id) override;
    bool IsRegistered(int id) const override { return bindings_.count(id) != 0; }

    // Reads the events that are waiting (the socket notifier calls this too).
    void ProcessEvents();

private:
    struct TBinding {
        std::uint16_t Key = 0;
        std::uint8_t Shift = 0;
        std::uint8_t Keycode = 0;
        std::uint16_t Mods = 0;
    };

    std::uint8_t KeycodeOf(std::uint16_t key) const;
    bool Grab(std::uint8_t keycode, std::uint16_t mods);
    void Ungrab(std::uint8_t keycode, std::uint16_t mods);
    bool SharedWithOther(int id, std::uint8_t keycode, std::uint16_t mods) const;
    void ReadNumLockMask();
    void Regrab();
    void Dispatch(bool press, std::uint8_t keycode, std::uint16_t state);

    xcb_connection_t* conn_ = nullptr;
    std::uint32_t root_ = 0;
    xcb_key_symbols_t* syms_ = nullptr;
    std::uint16_t numLockMask_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::map<int, TBinding> bindings_;
    std::string reason_;
};

} // namespace qv
