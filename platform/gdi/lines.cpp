// The current position and lines: MoveTo, MoveToEx, LineTo, Polyline.
#include "gdi/pen_stroke.h"

using namespace zq::gdi;

namespace {

// Strokes a path of logical points with the DC's pen; false when the DC cannot draw.
bool StrokePath(HDC handle, const POINT* points, int count) {
    DrawTarget t;
    const Pen* pen;
    if (!OpenTarget(handle, t) || !CurrentPen(*t.dc, pen)) return false;
    Stroke stroke(*pen, t.box);
    for (int i = 1; i < count; ++i) stroke.Line(t.ToSurface(points[i - 1]), t.ToSurface(points[i]));
    stroke.Finish();
    stroke.Paint(t);
    return true;
}

}  // namespace

DWORD MoveTo(HDC handle, int x, int y) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) return 0;
    POINT old = dc->state.position;
    dc->state.position = {x, y};
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(old.x), static_cast<WORD>(old.y)));
}

BOOL MoveToEx(HDC handle, int x, int y, LPPOINT old) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) return FALSE;
    if (old) *old = dc->state.position;
    dc->state.position = {x, y};
    return TRUE;
}

BOOL LineTo(HDC handle, int x, int y) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) return FALSE;
    POINT path[2] = {dc->state.position, {x, y}};
    if (!StrokePath(handle, path, 2)) return FALSE;
    dc->state.position = {x, y};
    return TRUE;
}

BOOL Polyline(HDC handle, const POINT FAR* points, int count) {
    if (!points || count < 2) return FALSE;
    return StrokePath(handle, points, count) ? TRUE : FALSE;
}
