// The "BUTTON" class's state and what its files (button.cpp: the window procedure, input
// and check states; button_paint.cpp: drawing each kind) call of each other.
#pragma once

#include "user/window.h"

namespace zq::user::button {

enum class Kind { Push, Check, Radio, Group, OwnerDraw };

struct ButtonState {
    UINT check = 0;  // 0 unchecked, 1 checked, 2 indeterminate (three-state boxes)
    bool pushed = false;
    bool focused = false;
    bool mouseDown = false;    // the left button was pressed on it: it holds the capture
    bool spaceDown = false;    // the Space bar was pressed on it
    bool takingFocus = false;  // a press is giving it the focus: no selecting on WM_SETFOCUS
    HFONT font;                // NULL: the system font
};

// The BS_ type in the style's low four bits.
inline UINT TypeOf(const Window* w) { return w->style & 0x0F; }
Kind KindOf(const Window* w);
// Made on first use; the window procedure frees it with the window.
ButtonState& StateOf(Window* w);

// ---- button_paint.cpp
// Draws the whole button into a DC of its client area; `action` is what an owner-drawn
// one is told has changed (ODA_DRAWENTIRE, ODA_SELECT, ODA_FOCUS).
void Paint(Window* w, HDC dc, UINT action);
// Shows a change of state at once through the button's own DC, when it is on screen.
void DrawNow(Window* w, UINT action);
// Repaints the whole button now. A group box is repainted from its parent, since it
// leaves what lies behind it to the parent (an old caption would stay otherwise).
void RepaintWhole(Window* w);

}  // namespace zq::user::button
