// Single pixels: SetPixel and GetPixel.
#include "gdi/spans.h"

using namespace zq::gdi;

COLORREF SetPixel(HDC handle, int x, int y, COLORREF colour) {
    DrawTarget t;
    if (!OpenTarget(handle, t)) return CLR_INVALID;
    POINT p = t.ToSurface(POINT{x, y});
    if (!t.clip.Contains(p.x, p.y)) return CLR_INVALID;
    uint32_t pixel = t.Fit(colour);
    uint32_t& dest = t.dc->surface->Row(p.y)[p.x];
    dest = t.dc->surface->Fit(ApplyRop2(t.dc->state.rop2, pixel, dest));
    NoteDrawn(*t.dc, RECT{p.x, p.y, p.x + 1, p.y + 1});
    return ColorFromPixel(pixel);
}

COLORREF GetPixel(HDC handle, int x, int y) {
    DrawTarget t;
    if (!OpenTarget(handle, t)) return CLR_INVALID;
    POINT p = t.ToSurface(POINT{x, y});
    if (!t.clip.Contains(p.x, p.y)) return CLR_INVALID;
    return ColorFromPixel(t.dc->surface->At(p.x, p.y));
}
