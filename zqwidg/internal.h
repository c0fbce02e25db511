// What the parts of the controls library share.
#pragma once

#include <windows.h>

namespace zq::widg {

bool RegisterSliderClasses(HINSTANCE instance);

// Moves a top-level window back onto the screen when it lies partly off it (a window
// larger than the screen ends at its right or bottom edge); children are left alone.
void KeepOnScreen(HWND hwnd);

// The text of `hwnd`'s title, the program's when the window has none.
void ProgramTitle(HWND hwnd, HINSTANCE instance, char* out, int outSize);

}  // namespace zq::widg
