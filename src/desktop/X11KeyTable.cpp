/*
 * Translates between Windows-style virtual-key codes and the X server's key codes and key symbols,
 * using two constant tables that are searched linearly plus arithmetic for contiguous ranges.
 * kPlaces ties fixed key codes to the US key at that position and serves both directions. kSyms
 * maps named virtual keys to symbols. Letters appear in kPlaces but are resolved only by symbol
 * when going from virtual key to X, so a caller combines KeyPlaceOfVirtualKey and
 * KeySymOfVirtualKey. Nothing here keeps state.
 */
#include "desktop/X11KeyTable.h"

#include <utility>

namespace qv {
namespace {

// clang-format off
// X key code -> the US key at that place (digits and letters are their characters).
constexpr std::pair<std::uint8_t, std::uint16_t> kPlaces[] = {
    {10, '1'}, {11, '2'}, {12, '3'}, {13, '4'}, {14, '5'}, {15, '6'}, {16, '7'}, {17, '8'},
    {18, '9'}, {19, '0'}, {20, vk::OemMinus}, {21, vk::OemPlus},
    {24, 'Q'}, {25, 'W'}, {26, 'E'}, {27, 'R'}, {28, 'T'}, {29, 'Y'}, {30, 'U'}, {31, 'I'},
    {32, 'O'}, {33, 'P'}, {34, vk::OemOpenBracket}, {35, vk::OemCloseBracket},
    {38, 'A'}, {39, 'S'}, {40, 'D'}, {41, 'F'}, {42, 'G'}, {43, 'H'}, {44, 'J'}, {45, 'K'},
    {46, 'L'}, {47, vk::OemSemicolon}, {48, vk::OemQuote}, {49, vk::OemTilde}, {51, vk::OemBackslash},
    {52, 'Z'}, {53, 'X'}, {54, 'C'}, {55, 'V'}, {56, 'B'}, {57, 'N'}, {58, 'M'},
    {59, vk::OemComma}, {60, vk::OemPeriod}, {61, vk::OemSlash}, {94, vk::Oem102},
};

// Virtual key -> X key symbol (values of X11/keysymdef.h and XF86keysym.h).
constexpr std::pair<std::uint16_t, std::uint32_t> kSyms[] = {
    {vk::Back, 0xff08},           {vk::Tab, 0xff09},         {vk::Clear, 0xff0b},
    {vk::Return, 0xff0d},         {vk::Pause, 0xff13},       {vk::Capital, 0xffe5},
    {vk::Escape, 0xff1b},         {vk::Space, 0x0020},       {vk::Prior, 0xff55},
    {vk::Next, 0xff56},           {vk::End, 0xff57},         {vk::Home, 0xff50},
    {vk::Left, 0xff51},           {vk::Up, 0xff52},          {vk::Right, 0xff53},
    {vk::Down, 0xff54},           {vk::Select, 0xff60},      {vk::Print, 0xff61},
    {vk::Execute, 0xff62},        {vk::Snapshot, 0xff61},    {vk::Insert, 0xff63},
    {vk::Delete, 0xffff},         {vk::Help, 0xff6a},        {vk::LWin, 0xffeb},
    {vk::RWin, 0xffec},           {vk::Apps, 0xff67},        {vk::Multiply, 0xffaa},
    {vk::Add, 0xffab},            {vk::Subtract, 0xffad},    {vk::Decimal, 0xffae},
    {vk::Divide, 0xffaf},         {vk::NumLock, 0xff7f},     {vk::Scroll, 0xff14},
    {vk::Shift, 0xffe1},          {vk::Control, 0xffe3},     {vk::Menu, 0xffe9},
    {vk::BrowserBack, 0x1008ff26}, {vk::BrowserForward, 0x1008ff27}, {vk::BrowserRefresh, 0x1008ff29},
    {vk::BrowserStop, 0x1008ff28}, {vk::BrowserSearch, 0x1008ff1b}, {vk::BrowserFavorites, 0x1008ff30},
    {vk::BrowserHome, 0x1008ff18}, {vk::VolumeMute, 0x1008ff12}, {vk::VolumeDown, 0x1008ff11},
    {vk::VolumeUp, 0x1008ff13},   {vk::MediaNext, 0x1008ff17}, {vk::MediaPrev, 0x1008ff16},
    {vk::MediaStop, 0x1008ff15},  {vk::MediaPlayPause, 0x1008ff14}, {vk::LaunchMail, 0x1008ff19},
    {vk::LaunchMediaSelect, 0x1008ff32},
};
// clang-format on

} // namespace

// A linear search over kPlaces, so key code 38 gives 'A' and 94 gives vk::Oem102. A key code above
// 255 can never equal a table entry and yields 0.
std::uint16_t VirtualKeyOfKeyPlace(std::uint32_t keycode) {
    for (const auto& [code, key] : kPlaces)
        if (code == keycode) return key;
    return 0;
}

std::uint32_t KeyPlaceOfVirtualKey(std::uint16_t key) {
    // kPlaces still lists the letters, but 'A' returns 0 here and must go through
    // KeySymOfVirtualKey, which gives 'a'.
    if (key >= 'A' && key <= 'Z') return 0; // letters follow the layout: found by their symbol
    for (const auto& [code, k] : kPlaces)
        if (k == key) return code;
    return 0;
}

std::uint32_t KeySymOfVirtualKey(std::uint16_t key) {
    // The lower-case symbol is the ASCII letter offset by 32, so 'Q' (81) gives 113. Digits map to
    // themselves.
    if (key >= 'A' && key <= 'Z') return key + ('a' - 'A');
    if (key >= '0' && key <= '9') return key;
    // vk::Numpad0 is 96, so keys 96 to 105 map to 0xffb0 to 0xffb9. For example, Numpad 3 (99)
    // gives 0xffb3. F5 (116) gives 0xffbe + 4, which is 0xffc2.
    if (key >= vk::Numpad0 && key <= vk::Numpad0 + 9) return 0xffb0 + (key - vk::Numpad0); // KP_0..KP_9
    if (key >= vk::F1 && key <= vk::F24) return 0xffbe + (key - vk::F1);                   // F1..F24
    // Print and Snapshot both map to the same symbol. Place keys such as vk::OemComma are not in
    // this table, so they fall through to 0.
    for (const auto& [k, sym] : kSyms)
        if (k == key) return sym;
    return 0;
}

} // namespace qv
