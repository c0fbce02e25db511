// Backing surfaces of top-level windows, and a window's pixels written as a PNG file.
#include <algorithm>

#include "gdi/objects.h"
#include "gdi/png.h"
#include "user/internal.h"

namespace zq::user {
namespace {

// What a new part of a surface starts as: the class background when it is a system
// colour or a solid brush (what WM_ERASEBKGND will paint there), else white.
uint32_t BackgroundPixel(const Window* w) {
    HBRUSH background = w->windowClass ? w->windowClass->background : HBRUSH();
    auto value = static_cast<uint16_t>(background);
    if (value >= 1 && value <= COLOR_ENDCOLORS + 1) return gdi::PixelFromColor(GetSysColor(value - 1));
    if (const gdi::Brush* b = gdi::FindBrush(background); b && b->style == BS_SOLID)
        return gdi::PixelFromColor(b->color);
    return gdi::kWhite;
}

}  // namespace

void EnsureSurface(Window* top) {
    if (!top || top->parent != Desktop()) return;
    const int width = std::clamp(top->width(), 1, gdi::kMaxSurfaceSide);
    const int height = std::clamp(top->height(), 1, gdi::kMaxSurfaceSide);
    const std::shared_ptr<gdi::Surface> old = top->surface;
    if (old && old->width == width && old->height == height) return;
    std::shared_ptr<gdi::Surface> fresh =
        gdi::MakeSurface(width, height, gdi::SurfaceFormat::Color, BackgroundPixel(top));
    if (!fresh) return;
    if (old) {
        const int keepWidth = std::min(width, old->width), keepHeight = std::min(height, old->height);
        for (int y = 0; y < keepHeight; ++y) std::copy_n(old->Row(y), keepWidth, fresh->Row(y));
    }
    top->surface = std::move(fresh);
    // Own DCs live as long as their window and must follow it to the new pixels.
    RefreshOwnDCs(top);
}

}  // namespace zq::user

using namespace zq::user;

BOOL ZqSaveWindowAsPng(HWND hwnd, LPCSTR path) {
    Window* w = FindWin(hwnd);
    Window* top = TopLevelOf(w);
    if (!top || !path) return FALSE;
    EnsureSurface(top);
    if (!top->surface) return FALSE;
    const zq::gdi::Surface& s = *top->surface;
    POINT origin = WindowOriginInSurface(w);
    RECT area{origin.x, origin.y, origin.x + w->width(), origin.y + w->height()};
    const RECT whole{0, 0, s.width, s.height};
    if (!IntersectRect(&area, &area, &whole)) return FALSE;
    if (EqualRect(&area, &whole)) return zq::gdi::WritePngAt(s, path);
    auto picture = zq::gdi::MakeSurface(area.right - area.left, area.bottom - area.top, s.format);
    if (!picture) return FALSE;
    for (int y = area.top; y < area.bottom; ++y)
        std::copy_n(s.Row(y) + area.left, picture->width, picture->Row(y - area.top));
    return zq::gdi::WritePngAt(*picture, path);
}
