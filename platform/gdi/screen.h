// The screen as GDI sees it: its size and the surface a screen DC draws into.
#pragma once

#include <memory>

#include "gdi/surface.h"

namespace zq::gdi {

// 1024 x 768 until a display backend says otherwise.
SIZE ScreenSize();
void SetScreenSize(SIZE size);
// The surface of CreateDC("DISPLAY"): the display backend may replace it with the real
// screen's contents; headless, it is a surface of its own.
std::shared_ptr<Surface> ScreenSurface();

}  // namespace zq::gdi
