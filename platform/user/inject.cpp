// The injection calls: the cursor and the key state move with the event, then mouse.cpp or
// keyboard.cpp routes it.
#include "user/inject.h"

#include "user/input_internal.h"

namespace zq::user {

void InjectMouseMove(POINT screen) {
    MoveCursorTo(screen);
    RouteMouseMove(screen);
}

void InjectMouseButton(MouseButton button, bool down, POINT screen) {
    MoveCursorTo(screen);
    const UINT vk = MessagesOf(button).vk;
    PressKey(KeyTable::Async, vk, PhysicalButton(vk), down);
    RouteMouseButton(button, down, screen);
}

void InjectKey(UINT virtualKey, bool down, UINT scanCode, bool extended, BYTE character) {
    virtualKey &= 0xFF;
    if (virtualKey == 0 || virtualKey == 0xFF) return;
    KeyCode code{static_cast<uint8_t>(scanCode), extended};
    if (scanCode == 0) {
        code = DefaultKeyCode(virtualKey);
        code.extended = code.extended || extended;
    }
    RouteKey(virtualKey, down, code, character);
}

void InjectClick(POINT screen) {
    InjectMouseButton(MouseButton::Left, true, screen);
    InjectMouseButton(MouseButton::Left, false, screen);
}

void InjectKeyPress(UINT virtualKey) {
    InjectKey(virtualKey, true);
    InjectKey(virtualKey, false);
}

}  // namespace zq::user
