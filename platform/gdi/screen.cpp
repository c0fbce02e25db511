// The screen's size and surface.
#include "gdi/screen.h"

namespace zq::gdi {
namespace {
SIZE g_size{1024, 768};
std::shared_ptr<Surface> g_surface;
}  // namespace

SIZE ScreenSize() { return g_size; }

void SetScreenSize(SIZE size) {
    if (size.cx <= 0 || size.cy <= 0) return;
    g_size = size;
    g_surface.reset();
}

std::shared_ptr<Surface> ScreenSurface() {
    if (!g_surface) g_surface = MakeSurface(g_size.cx, g_size.cy, SurfaceFormat::Color, kBlack);
    return g_surface;
}

}  // namespace zq::gdi
