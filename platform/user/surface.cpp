// Backing surfaces of top-level windows, and windows' pixels written as PNG files.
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

namespace {

// The part of a window's rectangle that lies on its top-level window's surface, in that
// surface's coordinates; false when there is none.
bool WindowOnSurface(Window* w, const zq::gdi::Surface*& surface, RECT& area) {
    Window* top = TopLevelOf(w);
    if (!top) return false;
    EnsureSurface(top);
    if (!top->surface) return false;
    surface = top->surface.get();
    const POINT origin = WindowOriginInSurface(w);
    area = {origin.x, origin.y, origin.x + w->width(), origin.y + w->height()};
    const RECT whole{0, 0, surface->width, surface->height};
    return IntersectRect(&area, &area, &whole) != FALSE;
}

}  // namespace

BOOL ZqSaveWindowAsPng(HWND hwnd, LPCSTR path) {
    const zq::gdi::Surface* s = nullptr;
    RECT area;
    if (!path || !WindowOnSurface(FindWin(hwnd), s, area)) return FALSE;
    const RECT whole{0, 0, s->width, s->height};
    if (EqualRect(&area, &whole)) return zq::gdi::WritePngAt(*s, path);
    auto picture = zq::gdi::MakeSurface(area.right - area.left, area.bottom - area.top, s->format);
    if (!picture) return FALSE;
    for (int y = area.top; y < area.bottom; ++y)
        std::copy_n(s->Row(y) + area.left, picture->width, picture->Row(y - area.top));
    return zq::gdi::WritePngAt(*picture, path);
}

BOOL ZqSaveWindowsAsPng(const HWND* bottomFirst, int count, LPCSTR path) {
    if (!bottomFirst || count <= 0 || !path) return FALSE;
    RECT screen{};
    for (int i = 0; i < count; ++i) {
        if (!IsWindow(bottomFirst[i])) return FALSE;
        RECT r;
        GetWindowRect(bottomFirst[i], &r);
        UnionRect(&screen, &screen, &r);
    }
    auto picture = zq::gdi::MakeSurface(std::min<int>(screen.right - screen.left, zq::gdi::kMaxSurfaceSide),
                                        std::min<int>(screen.bottom - screen.top, zq::gdi::kMaxSurfaceSide),
                                        zq::gdi::SurfaceFormat::Color);
    if (!picture) return FALSE;
    for (int i = 0; i < count; ++i) {
        Window* w = FindWin(bottomFirst[i]);
        const zq::gdi::Surface* s = nullptr;
        RECT area;
        if (!WindowOnSurface(w, s, area)) continue;
        // Where the window's first surface pixel lands in the picture.
        RECT r;
        GetWindowRect(bottomFirst[i], &r);
        const POINT origin = WindowOriginInSurface(w);
        const int dx = r.left - screen.left - origin.x, dy = r.top - screen.top - origin.y;
        for (int y = area.top; y < area.bottom; ++y) {
            const int py = y + dy;
            if (py < 0 || py >= picture->height) continue;
            const int left = std::max<int>(area.left, -dx), right = std::min<int>(area.right, picture->width - dx);
            if (left < right) std::copy(s->Row(y) + left, s->Row(y) + right, picture->Row(py) + left + dx);
        }
    }
    return zq::gdi::WritePngAt(*picture, path);
}
