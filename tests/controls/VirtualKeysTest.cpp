// Key events to the command table's virtual keys, over the keys a user binds: letters, digits,
// function, keypad, punctuation and media keys, shifted symbols and non-US layouts.
#include <gtest/gtest.h>

#include "config/CommandKeys.h"
#include "controls/VirtualKeys.h"

namespace qv {
namespace {

// Short names for the modifier sets used in the table below.
constexpr auto kNone = Qt::NoModifier;
constexpr auto kShift = Qt::ShiftModifier;
constexpr auto kKeypad = Qt::KeypadModifier;

// One key event's inputs — the Qt key, the modifiers and the native key code — together with the
// table's key and shift bits expected back.
struct Case {
    const char* what;
    int qtKey;
    Qt::KeyboardModifiers mods;
    quint32 keycode; // the X key code, 0 for an event made by a program
    // The key as stored in the command table; 0 means the table cannot store this key.
    std::uint16_t key;
    // A mix of ssShift, ssCtrl and ssAlt. Meta has no bit, so a meta-only press gives 0.
    std::uint8_t shift;
};

// Where a key code is given, the physical key decides rather than the typed symbol. Code 14 gives
// '5' for both Key_5 and Key_Percent, code 16 with shift gives '7' though Qt reports a slash, and
// the Russian letter on the period key gives the period's 190. Cases with code 0 have only the Qt
// key to go on, so a shifted percent must still fall back to '5'. The keypad modifier separates
// keypad minus (109) from the main-row minus (189).
const Case kCases[] = {
    {"letter", Qt::Key_A, kNone, 38, 'A', 0},
    {"letter, made by a program", Qt::Key_Q, kNone, 0, 'Q', 0},
    {"letter follows the layout (German Z)", Qt::Key_Z, kNone, 29, 'Z', 0},
    {"shifted letter", Qt::Key_M, kShift, 58, 'M', ssShift},
    {"ctrl+alt+letter", Qt::Key_P, Qt::ControlModifier | Qt::AltModifier, 33, 'P', ssCtrl | ssAlt},
    {"meta is not stored", Qt::Key_L, Qt::MetaModifier, 46, 'L', 0},
    {"digit", Qt::Key_5, kNone, 14, '5', 0},
    {"digit, made by a program", Qt::Key_7, kNone, 0, '7', 0},
    {"US shift+5", Qt::Key_Percent, kShift, 14, '5', ssShift},
    {"US shift+5, made by a program", Qt::Key_Percent, kShift, 0, '5', ssShift},
    {"German shift+7 types a slash", Qt::Key_Slash, kShift, 16, '7', ssShift},
    {"German shift+0 types an equals sign", Qt::Key_Equal, kShift, 19, '0', ssShift},
    {"French unshifted 1 types an ampersand", Qt::Key_Ampersand, kNone, 10, '1', 0},
    {"French shift+1", Qt::Key_1, kShift, 10, '1', ssShift},
    {"Russian letter under A", 0x0444, kNone, 38, 'A', 0},
    {"Russian letter under period", 0x044e, kNone, 60, 190, 0},
    {"F1", Qt::Key_F1, kNone, 67, 112, 0},
    {"F12", Qt::Key_F12, kNone, 96, 123, 0},
    {"ctrl+F5", Qt::Key_F5, Qt::ControlModifier, 71, 116, ssCtrl},
    {"keypad plus", Qt::Key_Plus, kKeypad, 86, 107, 0},
    {"keypad minus", Qt::Key_Minus, kKeypad, 82, 109, 0},
    {"keypad star", Qt::Key_Asterisk, kKeypad, 63, 106, 0},
    {"keypad slash", Qt::Key_Slash, kKeypad, 106, 111, 0},
    {"keypad decimal", Qt::Key_Period, kKeypad, 91, 110, 0},
    {"keypad 0", Qt::Key_0, kKeypad, 90, 96, 0},
    {"keypad 5", Qt::Key_5, kKeypad, 84, 101, 0},
    {"keypad Enter", Qt::Key_Enter, kKeypad, 104, 13, 0},
    {"keypad Home without Num Lock", Qt::Key_Home, kKeypad, 79, 36, 0},
    {"keypad 5 without Num Lock", Qt::Key_Clear, kKeypad, 84, 12, 0},
    {"minus", Qt::Key_Minus, kNone, 20, 189, 0},
    {"minus, made by a program", Qt::Key_Minus, kNone, 0, 189, 0},
    {"equals", Qt::Key_Equal, kNone, 21, 187, 0},
    {"US shift+equals", Qt::Key_Plus, kShift, 21, 187, ssShift},
    {"comma", Qt::Key_Comma, kNone, 59, 188, 0},
    {"period", Qt::Key_Period, kNone, 60, 190, 0},
    {"slash", Qt::Key_Slash, kNone, 61, 191, 0},
    {"grave", Qt::Key_QuoteLeft, kNone, 49, 192, 0},
    {"US tilde, made by a program", Qt::Key_AsciiTilde, kShift, 0, 192, ssShift},
    {"semicolon", Qt::Key_Semicolon, kNone, 47, 186, 0},
    {"left bracket", Qt::Key_BracketLeft, kNone, 34, 219, 0},
    {"backslash", Qt::Key_Backslash, kNone, 51, 220, 0},
    {"right bracket", Qt::Key_BracketRight, kNone, 35, 221, 0},
    {"apostrophe", Qt::Key_Apostrophe, kNone, 48, 222, 0},
    {"the 102nd key", Qt::Key_Less, kNone, 94, 226, 0},
    {"play/pause", Qt::Key_MediaTogglePlayPause, kNone, 172, 179, 0},
    {"play", Qt::Key_MediaPlay, kNone, 172, 179, 0},
    {"stop", Qt::Key_MediaStop, kNone, 174, 178, 0},
    {"next", Qt::Key_MediaNext, kNone, 171, 176, 0},
    {"previous", Qt::Key_MediaPrevious, kNone, 173, 177, 0},
    {"volume up", Qt::Key_VolumeUp, kNone, 123, 175, 0},
    {"volume down", Qt::Key_VolumeDown, kNone, 122, 174, 0},
    {"mute", Qt::Key_VolumeMute, kNone, 121, 173, 0},
    {"browser back", Qt::Key_Back, kNone, 166, 166, 0},
    {"launch media", Qt::Key_LaunchMedia, kNone, 179, 181, 0},
    {"Escape", Qt::Key_Escape, kNone, 9, 27, 0},
    {"Return", Qt::Key_Return, kNone, 36, 13, 0},
    {"Space", Qt::Key_Space, kNone, 65, 32, 0},
    {"shift+Tab", Qt::Key_Backtab, kShift, 23, 9, ssShift},
    {"ctrl+alt+Right", Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier, 114, 39, ssCtrl | ssAlt},
    {"Delete", Qt::Key_Delete, kNone, 119, 46, 0},
    {"Print", Qt::Key_Print, kNone, 107, 44, 0},
    {"Ctrl alone", Qt::Key_Control, Qt::ControlModifier, 37, 17, ssCtrl},
    {"a key the table cannot store", Qt::Key_Eject, kNone, 169, 0, 0},
    {"a symbol without a US key, made by a program", Qt::Key_section, kNone, 0, 0, 0},
};

TEST(VirtualKeys, MapsEveryKindOfKey) {
    // Every case goes through the three-argument overload, and a failure is labelled with the
    // case's description.
    for (const Case& c : kCases) {
        const TVirtualKey got = VirtualKeyOf(c.qtKey, c.mods, c.keycode);
        EXPECT_EQ(got.Key, c.key) << c.what;
        EXPECT_EQ(got.Shift, c.shift) << c.what;
    }
}

TEST(VirtualKeys, AKeyEventGoesTheSameWayAndGivesTheStoredShortcut) {
    // The event overload must read the same native key code: this shifted slash on key code 16
    // gives '7' with shift, matching the table's German case.
    const QKeyEvent slash(QEvent::KeyPress, Qt::Key_Slash, Qt::ShiftModifier, 16, 0x2f, 1, "/");
    EXPECT_EQ(VirtualKeyOf(slash), (TVirtualKey{'7', ssShift}));

    struct Text {
        QKeyEvent event;
        const char* text;
    };
    // Each event's key is turned into the stored shortcut text. Keypad plus carries the "(numkey)"
    // suffix, and a lone Shift press gives no text at all.
    const Text texts[] = {
        {QKeyEvent(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier, 32, 0x6f, 4), "CTRL+O"},
        {QKeyEvent(QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier, 86, 0xffab, 0x10), "PLUS (numkey)"},
        {QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier, 114, 0xff53, 12),
         "CTRL+ALT+RIGHT"},
        {QKeyEvent(QEvent::KeyPress, Qt::Key_MediaPlay, Qt::NoModifier, 172, 0x1008ff14, 0), "PLAY"},
        {QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, 50, 0xffe1, 1), ""},
    };
    for (const Text& t : texts) {
        const TVirtualKey k = VirtualKeyOf(t.event);
        EXPECT_EQ(ShortCutText(k.Key, k.Shift), t.text);
    }
}

} // namespace
} // namespace qv
