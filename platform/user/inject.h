// Feeding input into the window system: the one way the display backend (and the tests)
// hand over mouse and keyboard events. Each call routes the event the Windows way at
// once — hit testing, WM_SETCURSOR, click activation — and queues the input message with
// the queue clock's time and the cursor position. Program thread only.
#pragma once

#include "windows.h"

namespace zq::user {

enum class MouseButton { Left, Right, Middle };

// The mouse moved to a screen point (one WM_MOUSEMOVE or WM_NCMOUSEMOVE).
void InjectMouseMove(POINT screen);
// A button went down or up at a screen point; the cursor moves there first.
void InjectMouseButton(MouseButton button, bool down, POINT screen);

// A key went down (again while held: an auto-repeat) or up. `scanCode` 0 takes the scan
// code and extended flag a PC keyboard sends for the key, `extended` adding the flag
// (right Ctrl, keypad Enter); `character` is what TranslateMessage makes of the key-down,
// 0 to derive it from the key and the shift state (US layout). The backend passes the
// character its keyboard mapping gives.
void InjectKey(UINT virtualKey, bool down, UINT scanCode = 0, bool extended = false, BYTE character = 0);

// Conveniences: a left click (down and up) at a point, a key pressed and released.
void InjectClick(POINT screen);
void InjectKeyPress(UINT virtualKey);

}  // namespace zq::user
