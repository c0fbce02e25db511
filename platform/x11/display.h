// The X11 display backend: what the program entry and the tests call to put it in place.
#pragma once

#include <string>

#include "x11/connection.h"

namespace zq::x11 {

// Makes the X11 backend the window system's display backend: needs an X connection and a
// 24-bit true-colour screen. False (the backend stays as it was) when there is neither.
// Call before the first window is created.
bool InstallX11Backend();

// The program entry's choice: the X11 backend when $DISPLAY is set and $ZQ_HEADLESS is
// not "1", else headless. A display that is named but cannot be used is reported on
// stderr, and the program runs headless.
void ChooseDisplayBackend();

// Writes what an X window shows, its children's pixels included, as a PNG file (24-bit
// true-colour screens); 0 stands for the root window, the whole screen. False when the
// window is not shown or the file cannot be written.
bool WriteXWindowAsPng(::Window xid, const std::string& nativePath);

}  // namespace zq::x11
