// Windows virtual-key codes (the stored form of every key of the command table) and the keys of
// an X server.
//
// The digit row, the letters and the punctuation keys are known by their place on the keyboard:
// X key codes on Linux are the kernel's input codes + 8 (the "evdev" key codes of X.Org and
// XWayland), and the place of a key is named by the key a US keyboard has there. That is what
// Windows does for digits and non-Latin layouts (the key under "1" of a French keyboard is
// VK '1', the key under "A" of a Russian one is VK 'A'). Every other key is known by its X key
// symbol.
#pragma once

#include <cstdint>

namespace qv {

// Virtual-key codes by name, where the code is not the key's character.
namespace vk {
inline constexpr std::uint16_t Back = 8, Tab = 9, Clear = 12, Return = 13, Shift = 16, Control = 17,
                               Menu = 18, Pause = 19, Capital = 20, Escape = 27, Space = 32, Prior = 33,
                               Next = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40,
                               Select = 41, Print = 42, Execute = 43, Snapshot = 44, Insert = 45, Delete = 46,
                               Help = 47, LWin = 91, RWin = 92, Apps = 93, Numpad0 = 96, Multiply = 106,
                               Add = 107, Subtract = 109, Decimal = 110, Divide = 111, F1 = 112, F24 = 135,
                               NumLock = 144, Scroll = 145, BrowserBack = 166, BrowserForward = 167,
                               BrowserRefresh = 168, BrowserStop = 169, BrowserSearch = 170,
                               BrowserFavorites = 171, BrowserHome = 172, VolumeMute = 173, VolumeDown = 174,
                               VolumeUp = 175, MediaNext = 176, MediaPrev = 177, MediaStop = 178,
                               MediaPlayPause = 179, LaunchMail = 180, LaunchMediaSelect = 181,
                               OemSemicolon = 186, OemPlus = 187, OemComma = 188, OemMinus = 189,
                               OemPeriod = 190, OemSlash = 191, OemTilde = 192, OemOpenBracket = 219,
                               OemBackslash = 220, OemCloseBracket = 221, OemQuote = 222, Oem102 = 226;
} // namespace vk

// The virtual key of the key at X key code `keycode` when it is a letter, digit or punctuation
// key (by its place, see above); 0 for any other key.
std::uint16_t VirtualKeyOfKeyPlace(std::uint32_t keycode);
// The X key code of the place of a digit or punctuation virtual key; 0 for other keys.
std::uint32_t KeyPlaceOfVirtualKey(std::uint16_t key);

// The X key symbol that a virtual key names, for every key that is not found by its place:
// letters (their lower-case symbol), named keys, function keys, keypad and media keys; 0 when
// the virtual key has none.
std::uint32_t KeySymOfVirtualKey(std::uint16_t key);

} // namespace qv
