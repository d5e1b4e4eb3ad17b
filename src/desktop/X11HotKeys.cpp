#include "desktop/X11HotKeys.h"

#include <QSocketNotifier>

#include <cstdlib>

#include "config/CommandKeys.h"
#include "desktop/X11KeyTable.h"

namespace qv {
namespace {

constexpr std::uint32_t kNumLockSym = 0xff7f;

std::uint16_t ModsOf(std::uint8_t shift) {
    std::uint16_t mods = 0;
    if (shift & ssShift) mods |= XCB_MOD_MASK_SHIFT;
    if (shift & ssCtrl) mods |= XCB_MOD_MASK_CONTROL;
    if (shift & ssAlt) mods |= XCB_MOD_MASK_1;
    return mods;
}

} // namespace

TX11HotKeys::TX11HotKeys(const std::string& display) {
    int screenNumber = 0;
    conn_ = xcb_connect(display.empty() ? nullptr : display.c_str(), &screenNumber);
    if (!conn_ || xcb_connection_has_error(conn_)) {
        if (conn_) xcb_disconnect(conn_);
        conn_ = nullptr;
        reason_ =
            "System-wide hot keys are not available: cannot connect to the X display \"" + display + "\".";
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn_));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    root_ = it.data ? it.data->root : 0;
    syms_ = xcb_key_symbols_alloc(conn_);
    ReadNumLockMask();
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(conn_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { ProcessEvents(); });
}

TX11HotKeys::~TX11HotKeys() {
    notifier_.reset();
    if (!conn_) return;
    // The server drops a connection's grabs when it closes; they are released one by one all the
    // same so that the keys are free before the disconnect reaches the server.
    while (!bindings_.empty())
        Unregister(bindings_.begin()->first);
    if (syms_) xcb_key_symbols_free(syms_);
    xcb_disconnect(conn_);
}

void TX11HotKeys::ReadNumLockMask() {
    numLockMask_ = XCB_MOD_MASK_2; // where nearly every keyboard map puts it
    xcb_keycode_t* numLock = syms_ ? xcb_key_symbols_get_keycode(syms_, kNumLockSym) : nullptr;
    xcb_get_modifier_mapping_reply_t* reply =
        xcb_get_modifier_mapping_reply(conn_, xcb_get_modifier_mapping(conn_), nullptr);
    if (numLock && reply) {
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply);
        const int perMod = reply->keycodes_per_modifier;
        for (int mod = 0; mod < 8; ++mod)
            for (int k = 0; k < perMod; ++k)
                for (const xcb_keycode_t* n = numLock; *n != XCB_NO_SYMBOL; ++n)
                    if (codes[mod * perMod + k] == *n) numLockMask_ = static_cast<std::uint16_t>(1u << mod);
    }
    std::free(reply);
    std::free(numLock);
}

std::uint8_t TX11HotKeys::KeycodeOf(std::uint16_t key) const {
    if (const std::uint32_t place = KeyPlaceOfVirtualKey(key)) return static_cast<std::uint8_t>(place);
    const std::uint32_t sym = KeySymOfVirtualKey(key);
    if (!sym || !syms_) return 0;
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(syms_, sym);
    const std::uint8_t code = codes ? codes[0] : 0;
    std::free(codes);
    return code;
}

// A key is grabbed with and without Caps Lock and Num Lock, so that the locks do not turn it off.
bool TX11HotKeys::Grab(std::uint8_t keycode, std::uint16_t mods) {
    const std::uint16_t variants[] = {0, XCB_MOD_MASK_LOCK, numLockMask_,
                                      static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | numLockMask_)};
    xcb_void_cookie_t cookies[4];
    for (int i = 0; i < 4; ++i)
        cookies[i] = xcb_grab_key_checked(conn_, 0, root_, static_cast<std::uint16_t>(mods | variants[i]),
                                          keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    bool ok = true;
    for (const xcb_void_cookie_t& c : cookies)
        if (xcb_generic_error_t* error = xcb_request_check(conn_, c)) {
            ok = false; // BadAccess: another client holds the key
            std::free(error);
        }
    if (!ok) Ungrab(keycode, mods);
    return ok;
}

void TX11HotKeys::Ungrab(std::uint8_t keycode, std::uint16_t mods) {
    const std::uint16_t variants[] = {0, XCB_MOD_MASK_LOCK, numLockMask_,
                                      static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | numLockMask_)};
    for (std::uint16_t v : variants)
        xcb_ungrab_key(conn_, keycode, root_, static_cast<std::uint16_t>(mods | v));
    // A round trip: the key is free for other programs once this returns.
    std::free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr));
}

bool TX11HotKeys::SharedWithOther(int id, std::uint8_t keycode, std::uint16_t mods) const {
    for (const auto& [other, b] : bindings_)
        if (other != id && b.Keycode == keycode && b.Mods == mods) return true;
    return false;
}

bool TX11HotKeys::Register(int id, std::uint16_t key, std::uint8_t shift) {
    if (!conn_) return false;
    Unregister(id);
    TBinding b{key, shift, KeycodeOf(key), ModsOf(shift)};
    if (!b.Keycode) return false;
    // Two ids on one key share its grab (a second grab of the same client would only replace
    // the first, and releasing one id would then free the other's key).
    if (!SharedWithOther(id, b.Keycode, b.Mods) && !Grab(b.Keycode, b.Mods)) return false;
    bindings_[id] = b;
    ProcessEvents(); // events read while waiting for the replies are in the queue already
    return true;
}

void TX11HotKeys::Unregister(int id) {
    const auto it = bindings_.find(id);
    if (it == bindings_.end()) return;
    const TBinding b = it->second;
    bindings_.erase(it);
    if (!SharedWithOther(id, b.Keycode, b.Mods)) Ungrab(b.Keycode, b.Mods);
}

// After a change of the keyboard map the keys may sit on other key codes: every binding is
// grabbed anew.
void TX11HotKeys::Regrab() {
    for (const auto& [id, b] : bindings_)
        Ungrab(b.Keycode, b.Mods);
    std::map<int, TBinding> old;
    old.swap(bindings_);
    ReadNumLockMask();
    for (const auto& [id, b] : old)
        Register(id, b.Key, b.Shift);
}

void TX11HotKeys::Dispatch(bool press, std::uint8_t keycode, std::uint16_t state) {
    const std::uint16_t mods = state & ~(XCB_MOD_MASK_LOCK | numLockMask_) &
                               (XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1);
    for (const auto& [id, b] : bindings_) // ordered by id: the lowest wins
        if (b.Keycode == keycode && b.Mods == mods) {
            const auto& handler = press ? OnHotKey : OnHotKeyRelease;
            if (handler) handler(id);
            return;
        }
}

void TX11HotKeys::ProcessEvents() {
    if (!conn_) return;
    bool mappingChanged = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(conn_)) {
        switch (event->response_type & 0x7f) {
        case XCB_KEY_PRESS: {
            const auto* k = reinterpret_cast<xcb_key_press_event_t*>(event);
            Dispatch(true, k->detail, k->state);
            break;
        }
        case XCB_KEY_RELEASE: {
            const auto* k = reinterpret_cast<xcb_key_release_event_t*>(event);
            Dispatch(false, k->detail, k->state);
            break;
        }
        case XCB_MAPPING_NOTIFY: {
            auto* m = reinterpret_cast<xcb_mapping_notify_event_t*>(event);
            if (syms_) xcb_refresh_keyboard_mapping(syms_, m);
            mappingChanged = mappingChanged || m->request != XCB_MAPPING_POINTER;
            break;
        }
        default:
            break;
        }
        std::free(event);
    }
    if (mappingChanged) Regrab();
}

} // namespace qv
