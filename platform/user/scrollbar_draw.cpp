// Scroll bars laid out and drawn in the Windows 3.1 look: outlined arrow boxes at the
// ends, the track in the scroll bar colour, a square raised thumb.
#include <algorithm>
#include <cstdint>

#include "user/draw3d.h"
#include "user/internal.h"
#include "user/listbox_internal.h"
#include "user/metrics.h"
#include "user/scrollbar_internal.h"

namespace zq::user {
namespace scroll {
namespace {

int Along(const Layout& l, POINT p) { return l.vertical ? p.y - l.bar.top : p.x - l.bar.left; }

// The part of the bar from `a0` to `a1` along it, across its whole thickness.
RECT Span(const Layout& l, int a0, int a1) {
    if (l.vertical) return {l.bar.left, l.bar.top + a0, l.bar.right, l.bar.top + a1};
    return {l.bar.left + a0, l.bar.top, l.bar.left + a1, l.bar.bottom};
}

void ArrowBox(HDC dc, const RECT& r, ArrowDirection direction, bool pressed, bool enabled) {
    RECT glyph = DrawOutlinedBox(dc, r, pressed);
    if (pressed) OffsetRect(&glyph, 1, 1);
    if (!IsRectEmpty(&glyph)) DrawArrow(dc, glyph, direction, enabled);
}

bool SameSpan(const Layout& l, int a0, int a1) { return a1 > a0 && a0 >= 0 && a1 <= l.length; }

int64_t Rounded(int64_t numerator, int64_t denominator) {
    if (denominator == 0) return 0;
    if (denominator < 0) numerator = -numerator, denominator = -denominator;
    return numerator >= 0 ? (numerator + denominator / 2) / denominator : -((-numerator + denominator / 2) / denominator);
}

// A standard bar's rectangle from its area: one pixel further on each side where a black
// frame line lies beside it (not the window's edge, nor the other bar or the corner box).
// A list box's sunken border has its black line only at the top and left: on the right
// and bottom the bar keeps its own outline.
RECT BarFromArea(const Window* w, RECT a, bool vertical) {
    if (IsRectEmpty(&a)) return a;
    const int width = w->width(), height = w->height();
    const bool blackBelowAndRight = !listbox::HasSunkenFrame(w);
    if (vertical) {
        if (a.top > 0) --a.top;
        if (blackBelowAndRight && a.right < width) ++a.right;
        if (blackBelowAndRight && a.bottom < height && !(w->style & WS_HSCROLL)) ++a.bottom;
    } else {
        if (a.left > 0) --a.left;
        if (blackBelowAndRight && a.bottom < height) ++a.bottom;
        if (blackBelowAndRight && a.right < width && !(w->style & WS_VSCROLL)) ++a.right;
    }
    return a;
}

// A control's track brush from its parent, the scroll bar colour when it gives none.
HBRUSH TrackBrush(Window* w, HDC dc) {
    const HWND hwnd = HandleOf(w);
    const HWND parent = GetParent(hwnd);
    LRESULT answer = 0;
    if (parent) answer = SendMessage(parent, WM_CTLCOLOR, static_cast<WPARAM>(dc), MAKELONG(hwnd, CTLCOLOR_SCROLLBAR));
    const HBRUSH brush(static_cast<WORD>(answer));
    return brush ? brush : SysColorBrush(COLOR_SCROLLBAR);
}

}  // namespace

bool IsShown(const Window* w, int bar) {
    switch (bar) {
    case SB_HORZ: return (w->style & WS_HSCROLL) != 0;
    case SB_VERT: return (w->style & WS_VSCROLL) != 0;
    case SB_CTL: return IsScrollBarControl(w);
    default: return false;
    }
}

bool IsVertical(const Window* w, int bar) {
    if (bar == SB_CTL) return (w->style & SBS_VERT) != 0;
    return bar == SB_VERT;
}

RECT BarRect(const Window* w, int bar) {
    if (bar == SB_CTL) return {0, 0, w->clientWidth(), w->clientHeight()};
    const bool vertical = bar == SB_VERT;
    return BarFromArea(w, ScrollBarArea(w, vertical), vertical);
}

POINT ToBarCoordinates(const Window* w, int bar, POINT screen) {
    const POINT origin = bar == SB_CTL ? ClientOriginOnScreen(w) : POINT{WindowRectOnScreen(w).left, WindowRectOnScreen(w).top};
    return {screen.x - origin.x, screen.y - origin.y};
}

Layout LayOut(const RECT& bar, bool vertical, const State& s, bool enabled, int dragged) {
    Layout l;
    l.bar = bar;
    l.vertical = vertical;
    l.enabled = enabled;
    const int width = bar.right - bar.left, height = bar.bottom - bar.top;
    l.length = std::max(0, vertical ? height : width);
    const int thickness = std::max(0, vertical ? width : height);
    l.box = std::min(thickness, l.length / 2);
    l.thumbLength = thickness;
    // Neighbours share their outline: the thumb may lie on an arrow box's last line.
    l.trackStart = l.box - 1;
    l.travel = (l.length - l.box + 1) - l.trackStart - l.thumbLength;
    const bool hasThumb = enabled && (s.disabledArrows & ESB_DISABLE_BOTH) != ESB_DISABLE_BOTH && s.maximum != s.minimum &&
                          l.box == thickness && l.travel >= 0;
    if (!hasThumb) return l;
    if (dragged >= 0) {
        l.thumb = std::clamp(dragged, l.trackStart, l.trackStart + l.travel);
        return l;
    }
    const int low = std::min(s.minimum, s.maximum), high = std::max(s.minimum, s.maximum);
    const int64_t offset = Rounded(int64_t(std::clamp(s.position, low, high) - s.minimum) * l.travel,
                                   int64_t(s.maximum) - s.minimum);
    l.thumb = l.trackStart + static_cast<int>(std::clamp<int64_t>(offset, 0, l.travel));
    return l;
}

Part PartAt(const Layout& l, POINT p) {
    if (!PtInRect(&l.bar, p) || l.length == 0) return Part::None;
    const int a = Along(l, p);
    if (a < l.box) return Part::LineUp;
    if (a >= l.length - l.box) return Part::LineDown;
    if (l.thumb < 0) return Part::None;
    if (a < l.thumb) return Part::PageUp;
    if (a < l.thumb + l.thumbLength) return Part::Thumb;
    return Part::PageDown;
}

int PositionForThumb(const Layout& l, const State& s, int edge) {
    if (l.travel <= 0) return s.minimum;
    const int offset = std::clamp(edge, l.trackStart, l.trackStart + l.travel) - l.trackStart;
    return s.minimum + static_cast<int>(Rounded(int64_t(offset) * (int64_t(s.maximum) - s.minimum), l.travel));
}

bool PartEnabled(const Layout& l, const State& s, Part part) {
    switch (part) {
    case Part::LineUp: return l.enabled && !(s.disabledArrows & ESB_DISABLE_LTUP);
    case Part::LineDown: return l.enabled && !(s.disabledArrows & ESB_DISABLE_RTDN);
    case Part::PageUp:
    case Part::PageDown:
    case Part::Thumb: return l.thumb >= 0;
    default: return false;
    }
}

Tracking& CurrentTracking() {
    static Tracking tracking;
    return tracking;
}

bool IsTracked(const Window* w, int bar) {
    const Tracking& t = CurrentTracking();
    return t.hwnd && t.hwnd == HandleOf(w) && t.bar == bar;
}

void PaintBar(HDC dc, const Layout& l, const State& s, HBRUSH track, const Tracking* tracking, bool focused) {
    if (IsRectEmpty(&l.bar)) return;
    FillRect(dc, &l.bar, track);
    FrameRect(dc, &l.bar, SysColorBrush(COLOR_WINDOWFRAME));
    if (l.box <= 0) return;
    const Part held = tracking && tracking->pressed ? tracking->part : Part::None;
    ArrowBox(dc, Span(l, 0, l.box), l.vertical ? ArrowDirection::Up : ArrowDirection::Left, held == Part::LineUp,
             PartEnabled(l, s, Part::LineUp));
    ArrowBox(dc, Span(l, l.length - l.box, l.length), l.vertical ? ArrowDirection::Down : ArrowDirection::Right,
             held == Part::LineDown, PartEnabled(l, s, Part::LineDown));
    if (l.thumb < 0) return;
    // A page area held down shows inverted, between the arrow box and the thumb.
    if (held == Part::PageUp && SameSpan(l, l.box, l.thumb)) {
        RECT r = Span(l, l.box, l.thumb);
        InflateRect(&r, l.vertical ? -1 : 0, l.vertical ? 0 : -1);
        InvertRect(dc, &r);
    } else if (held == Part::PageDown && SameSpan(l, l.thumb + l.thumbLength, l.length - l.box)) {
        RECT r = Span(l, l.thumb + l.thumbLength, l.length - l.box);
        InflateRect(&r, l.vertical ? -1 : 0, l.vertical ? 0 : -1);
        InvertRect(dc, &r);
    }
    const RECT thumb = Span(l, l.thumb, l.thumb + l.thumbLength);
    const RECT face = DrawOutlinedBox(dc, thumb, false);
    // A focused control shows it by the thumb's inside inverted, as a caret over it would.
    if (tracking == nullptr && focused && !IsRectEmpty(&face)) {
        RECT inside = face;
        InflateRect(&inside, -1, -1);
        InvertRect(dc, &inside);
    }
}

void PaintControl(Window* w, HDC dc) {
    const RECT client = BarRect(w, SB_CTL);
    if (w->style & SBS_SIZEBOX) {
        FillRect(dc, &client, SysColorBrush(COLOR_BTNFACE));
        return;
    }
    const State* s = StateOf(w, SB_CTL);
    if (!s) return;
    const bool tracked = IsTracked(w, SB_CTL);
    const Tracking* t = tracked ? &CurrentTracking() : nullptr;
    const int dragged = t && t->part == Part::Thumb ? t->thumbEdge : -1;
    const Layout l = LayOut(client, IsVertical(w, SB_CTL), *s, !(w->style & WS_DISABLED), dragged);
    PaintBar(dc, l, *s, TrackBrush(w, dc), t, GetFocus() == HandleOf(w));
}

void RedrawBar(Window* w, int bar) {
    if (!w || !IsShownOnScreen(w) || !IsShown(w, bar)) return;
    const HWND hwnd = HandleOf(w);
    if (bar == SB_CTL) {
        HDC dc = GetDC(hwnd);
        if (!dc) return;
        PaintControl(w, dc);
        ReleaseDC(hwnd, dc);
        return;
    }
    HDC dc = GetWindowDC(hwnd);
    if (!dc) return;
    const bool vertical = bar == SB_VERT;
    DrawScrollBar(w, dc, ScrollBarArea(w, vertical), vertical);
    ReleaseDC(hwnd, dc);
}

}  // namespace scroll

RECT ScrollBarArea(const Window* w, bool vertical) {
    if (!w || !(w->style & (vertical ? WS_VSCROLL : WS_HSCROLL)) || (w->style & WS_MINIMIZE)) return {};
    RECT c = w->clientRect;
    OffsetRect(&c, -w->windowRect.left, -w->windowRect.top);
    RECT a = vertical ? RECT{c.right, c.top, c.right + metrics::kCxVScroll, c.bottom}
                      : RECT{c.left, c.bottom, c.right, c.bottom + metrics::kCyHScroll};
    const RECT window{0, 0, w->width(), w->height()};
    IntersectRect(&a, &a, &window);
    return a;
}

void DrawScrollBar(Window* w, HDC windowDC, const RECT& area, bool vertical) {
    using namespace scroll;
    if (!w || IsRectEmpty(&area)) return;
    const int bar = vertical ? SB_VERT : SB_HORZ;
    const State& s = w->scrollBars[bar];
    const Tracking* t = IsTracked(w, bar) ? &CurrentTracking() : nullptr;
    const int dragged = t && t->part == Part::Thumb ? t->thumbEdge : -1;
    const Layout l = LayOut(BarFromArea(w, area, vertical), vertical, s, true, dragged);
    const int saved = SaveDC(windowDC);
    IntersectClipRect(windowDC, area.left, area.top, area.right, area.bottom);
    PaintBar(windowDC, l, s, SysColorBrush(COLOR_SCROLLBAR), t, false);
    RestoreDC(windowDC, saved);
}

}  // namespace zq::user
