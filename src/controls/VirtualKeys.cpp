/*
 * Turns a Qt key, its modifiers and the native key code into a virtual key plus the player's shift
 * bits, the form the command key settings store. VirtualKeyOf tries in turn the keypad, the named
 * keys, F keys, letters, the key's place from the X11 table, digits, and last a US-layout guess
 * for ASCII punctuation; the first match wins and an unmatched key gives Key 0 with the shift bits
 * still set.
 */
#include "controls/VirtualKeys.h"

#include <utility>

#include "config/CommandKeys.h"
#include "desktop/X11KeyTable.h"

namespace qv {
namespace {

// Named keys.
constexpr std::pair<int, std::uint16_t> kNamed[] = {
    {Qt::Key_Backspace, vk::Back},
    {Qt::Key_Tab, vk::Tab},
    {Qt::Key_Backtab, vk::Tab},
    {Qt::Key_Clear, vk::Clear},
    {Qt::Key_Return, vk::Return},
    {Qt::Key_Enter, vk::Return},
    {Qt::Key_Shift, vk::Shift},
    {Qt::Key_Control, vk::Control},
    {Qt::Key_Alt, vk::Menu},
    {Qt::Key_AltGr, vk::Menu},
    {Qt::Key_Pause, vk::Pause},
    {Qt::Key_CapsLock, vk::Capital},
    {Qt::Key_Escape, vk::Escape},
    {Qt::Key_Space, vk::Space},
    {Qt::Key_PageUp, vk::Prior},
    {Qt::Key_PageDown, vk::Next},
    {Qt::Key_End, vk::End},
    {Qt::Key_Home, vk::Home},
    {Qt::Key_Left, vk::Left},
    {Qt::Key_Up, vk::Up},
    {Qt::Key_Right, vk::Right},
    {Qt::Key_Down, vk::Down},
    {Qt::Key_Select, vk::Select},
    {Qt::Key_Printer, vk::Print},
    {Qt::Key_Execute, vk::Execute},
    {Qt::Key_Print, vk::Snapshot},
    {Qt::Key_Insert, vk::Insert},
    {Qt::Key_Delete, vk::Delete},
    {Qt::Key_Help, vk::Help},
    {Qt::Key_Meta, vk::LWin},
    {Qt::Key_Super_L, vk::LWin},
    {Qt::Key_Super_R, vk::RWin},
    {Qt::Key_Menu, vk::Apps},
    {Qt::Key_NumLock, vk::NumLock},
    {Qt::Key_ScrollLock, vk::Scroll},
    {Qt::Key_Back, vk::BrowserBack},
    {Qt::Key_Forward, vk::BrowserForward},
    {Qt::Key_Refresh, vk::BrowserRefresh},
    {Qt::Key_Stop, vk::BrowserStop},
    {Qt::Key_Search, vk::BrowserSearch},
    {Qt::Key_Favorites, vk::BrowserFavorites},
    {Qt::Key_HomePage, vk::BrowserHome},
    {Qt::Key_VolumeMute, vk::VolumeMute},
    {Qt::Key_VolumeDown, vk::VolumeDown},
    {Qt::Key_VolumeUp, vk::VolumeUp},
    {Qt::Key_MediaNext, vk::MediaNext},
    {Qt::Key_MediaPrevious, vk::MediaPrev},
    {Qt::Key_MediaStop, vk::MediaStop},
    {Qt::Key_MediaPlay, vk::MediaPlayPause},
    {Qt::Key_MediaPause, vk::MediaPlayPause},
    {Qt::Key_MediaTogglePlayPause, vk::MediaPlayPause},
    {Qt::Key_LaunchMail, vk::LaunchMail},
    {Qt::Key_LaunchMedia, vk::LaunchMediaSelect},
};

// The keypad's own keys while Num Lock is on.
constexpr std::pair<int, std::uint16_t> kKeypad[] = {
    {Qt::Key_Asterisk, vk::Multiply}, {Qt::Key_Plus, vk::Add},      {Qt::Key_Minus, vk::Subtract},
    {Qt::Key_Period, vk::Decimal},    {Qt::Key_Comma, vk::Decimal}, {Qt::Key_Slash, vk::Divide},
};

// Characters of a US keyboard: the key that types them and whether Shift is needed for it.
struct TUsChar {
    char c;
    std::uint16_t key;
};
// A plain character and its shifted one map to the same key; shifted digits give the digit key,
// whose code is the digit's ASCII value, e.g. '%' gives '5'.
constexpr TUsChar kUsChars[] = {
    {';', vk::OemSemicolon},
    {':', vk::OemSemicolon},
    {'=', vk::OemPlus},
    {'+', vk::OemPlus},
    {',', vk::OemComma},
    {'<', vk::OemComma},
    {'-', vk::OemMinus},
    {'_', vk::OemMinus},
    {'.', vk::OemPeriod},
    {'>', vk::OemPeriod},
    {'/', vk::OemSlash},
    {'?', vk::OemSlash},
    {'`', vk::OemTilde},
    {'~', vk::OemTilde},
    {'[', vk::OemOpenBracket},
    {'{', vk::OemOpenBracket},
    {'\\', vk::OemBackslash},
    {'|', vk::OemBackslash},
    {']', vk::OemCloseBracket},
    {'}', vk::OemCloseBracket},
    {'\'', vk::OemQuote},
    {'"', vk::OemQuote},
    {'!', '1'},
    {'@', '2'},
    {'#', '3'},
    {'$', '4'},
    {'%', '5'},
    {'^', '6'},
    {'&', '7'},
    {'*', '8'},
    {'(', '9'},
    {')', '0'},
};

// Returns the first entry whose Qt key matches, or 0 when none does.
template <typename Table> std::uint16_t Find(const Table& table, int qtKey) {
    for (const auto& [k, v] : table)
        if (k == qtKey) return v;
    return 0;
}

} // namespace

// Only Shift, Alt and Control count; Meta and the keypad modifier set no bits.
std::uint8_t ShiftBitsOf(Qt::KeyboardModifiers modifiers) {
    std::uint8_t bits = 0;
    if (modifiers & Qt::ShiftModifier) bits |= ssShift;
    if (modifiers & Qt::AltModifier) bits |= ssAlt;
    if (modifiers & Qt::ControlModifier) bits |= ssCtrl;
    return bits;
}

TVirtualKey VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeKeycode) {
    // The shift bits are filled in before the key is known, so they are returned even when no key
    // matches.
    TVirtualKey result{0, ShiftBitsOf(modifiers)};
    if (modifiers & Qt::KeypadModifier) {
        // With the keypad modifier, Key_5 gives vk::Numpad0 + 5; keypad keys that are neither
        // digits nor in kKeypad fall through to the named keys.
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
            result.Key = static_cast<std::uint16_t>(vk::Numpad0 + (qtKey - Qt::Key_0));
            return result;
        }
        if (const std::uint16_t k = Find(kKeypad, qtKey)) {
            result.Key = k;
            return result;
        }
    }
    if (const std::uint16_t k = Find(kNamed, qtKey)) {
        result.Key = k;
    } else if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        result.Key = static_cast<std::uint16_t>(vk::F1 + (qtKey - Qt::Key_F1));
    } else if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        // Qt's codes for A to Z are the ASCII capitals, used directly as the key.
        result.Key = static_cast<std::uint16_t>(qtKey);
    } else if (const std::uint16_t place = VirtualKeyOfKeyPlace(nativeKeycode)) {
        result.Key = place; // digits, punctuation, non-Latin letters
    } else if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        result.Key = static_cast<std::uint16_t>(qtKey);
    } else if (qtKey > 0 && qtKey < 0x80) {
        // There is no break, but each character appears once in kUsChars, so at most one entry
        // matches: '?' gives vk::OemSlash.
        for (const TUsChar& u : kUsChars)
            if (u.c == qtKey) result.Key = u.key;
    }
    return result;
}

TVirtualKey VirtualKeyOf(const QKeyEvent& event) {
    // The event's native scan code is what the key-place lookup is given.
    return VirtualKeyOf(event.key(), event.modifiers(), event.nativeScanCode());
}

} // namespace qv
