// Rectangle fills of the window system's kind: FillRect, FrameRect, InvertRect and
// DrawFocusRect. They take no pen and, but for the inversions, copy the brush as it is.
#include "gdi/spans.h"

using namespace zq::gdi;

namespace {

// A brush argument: a brush handle or, in the form class backgrounds use, a system colour
// index plus one.
bool BrushArgument(const DrawTarget& t, HBRUSH brush, BrushPaint& paint) {
    unsigned value = static_cast<uint16_t>(brush);
    if (value >= 1 && value <= COLOR_ENDCOLORS + 1) {
        paint = SolidPaint(t.Fit(GetSysColor(static_cast<int>(value) - 1)));
        return true;
    }
    if (!FindBrush(brush)) return false;
    paint = PaintOf(*t.dc, brush);
    return true;
}

// The one-pixel border of a surface rectangle.
SpanSet Border(const DrawTarget& t, const RECT& r) {
    SpanSet border(t.box);
    border.AddRect({r.left, r.top, r.right, r.top + 1});
    border.AddRect({r.left, r.bottom - 1, r.right, r.bottom});
    border.AddRect({r.left, r.top, r.left + 1, r.bottom});
    border.AddRect({r.right - 1, r.top, r.right, r.bottom});
    return border;
}

}  // namespace

int FillRect(HDC handle, LPCRECT rect, HBRUSH brush) {
    DrawTarget t;
    BrushPaint paint;
    if (!rect || !OpenTarget(handle, t) || !BrushArgument(t, brush, paint)) return 0;
    if (!IsRectEmpty(rect)) FillSurfaceRect(*t.dc, t.clip, t.ToSurface(*rect), paint, R2_COPYPEN);
    return 1;
}

int FrameRect(HDC handle, LPCRECT rect, HBRUSH brush) {
    DrawTarget t;
    BrushPaint paint;
    if (!rect || !OpenTarget(handle, t) || !BrushArgument(t, brush, paint)) return 0;
    if (!IsRectEmpty(rect)) PaintSpans(t, Border(t, t.ToSurface(*rect)), paint, R2_COPYPEN);
    return 1;
}

void InvertRect(HDC handle, LPCRECT rect) {
    DrawTarget t;
    if (!rect || IsRectEmpty(rect) || !OpenTarget(handle, t)) return;
    FillSurfaceRect(*t.dc, t.clip, t.ToSurface(*rect), kBlack, R2_NOT);
}

void DrawFocusRect(HDC handle, LPCRECT rect) {
    DrawTarget t;
    if (!rect || IsRectEmpty(rect) || !OpenTarget(handle, t)) return;
    // Every other pixel, counted on the device, so that a second call restores the first.
    const POINT o = t.dc->surfaceOrigin;
    PaintSpans(t, Border(t, t.ToSurface(*rect)),
               [&](int x, int y, uint32_t d) { return ((x - o.x + y - o.y) & 1) == 0 ? d ^ kWhite : d; });
}
