// The X11 display backend: what the program entry and the tests call to put it in place.
#pragma once

namespace zq::x11 {

// Makes the X11 backend the window system's display backend: needs an X connection and a
// 24-bit true-colour screen. False (the backend stays as it was) when there is neither.
// Call before the first window is created.
bool InstallX11Backend();

// The program entry's choice: the X11 backend when $DISPLAY is set and $ZQ_HEADLESS is
// not "1", else headless. A display that is named but cannot be used is reported on
// stderr, and the program runs headless.
void ChooseDisplayBackend();

}  // namespace zq::x11
