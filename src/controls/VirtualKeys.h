// Key events of the toolkit as the command table stores keys: a Windows virtual-key code and the
// modifier bits ssShift, ssAlt, ssCtrl. Every window and the keyboard page of the settings
// dialog go through this one function, so that a key recorded there is the key matched here.
//
// - Letters follow the keyboard layout (the key that types "Z" is 'Z' on a German keyboard too).
// - The digit row, punctuation and the letters of non-Latin layouts are known by their place
//   (X11KeyTable.h): Shift+7 on a German keyboard, which types "/", is Shift with '7'; the key
//   under "A" of a Russian keyboard is 'A'. Without a native key code (events made by a
//   program) a shifted US symbol stands for its key ("%" is '5' with Shift).
// - Keypad keys have their own codes while Num Lock is on (96..111); Enter on the keypad is
//   Enter.
#pragma once

#include <QKeyEvent>

#include <cstdint>

namespace qv {

struct TVirtualKey {
    std::uint16_t Key = 0;  // 0: a key the command table cannot store
    std::uint8_t Shift = 0; // ssShift | ssAlt | ssCtrl

    bool operator==(const TVirtualKey&) const = default;
};

TVirtualKey VirtualKeyOf(const QKeyEvent& event);
// The same from the event's parts: Qt's key, its modifiers and the native (X) key code, 0 when
// the event has none.
TVirtualKey VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeKeycode);

std::uint8_t ShiftBitsOf(Qt::KeyboardModifiers modifiers);

} // namespace qv
