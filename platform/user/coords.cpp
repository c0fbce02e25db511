// Window and client rectangles, conversions between coordinate spaces, and finding the
// window under a point.
#include "user/backend.h"
#include "user/foreign.h"
#include "user/internal.h"
#include "user/metrics.h"

namespace zq::user {

RECT WindowRectOnScreen(const Window* w) {
    RECT r = w->windowRect;
    const POINT origin = ParentOriginOnScreen(w);
    OffsetRect(&r, origin.x, origin.y);
    return r;
}

namespace {

// Where another program's window's client area lies on the screen. The window one of ours
// is docked into is known here; any other is asked of its owner.
bool ForeignOriginOf(HWND hwnd, POINT& origin) {
    for (const Window* top : Desktop()->children)
        if (top->foreignParent == hwnd) {
            origin = Backend().ForeignParentOrigin(top);
            return true;
        }
    RECT r{};
    ForeignCall call{ForeignOp::ClientOriginOnScreen, static_cast<uint16_t>(hwnd)};
    call.rectOut = &r;
    if (!g_foreignCall(call)) return false;
    origin = {r.left, r.top};
    return true;
}

// Where a window's client area lies on the screen; NULL stands for the screen itself.
bool OriginOf(HWND hwnd, POINT& origin) {
    if (!hwnd) {
        origin = {0, 0};
        return true;
    }
    const Window* w = FindWin(hwnd);
    if (!w) return IsForeignWindow(hwnd) && ForeignOriginOf(hwnd, origin);
    origin = ClientOriginOnScreen(w);
    return true;
}

}  // namespace

// Descends from a shown window to the deepest shown child under a screen point. A
// disabled child does not take the point: its parent does, as Windows has it.
Window* DeepestWindowAt(Window* w, POINT screen) {
    for (;;) {
        const POINT origin = ClientOriginOnScreen(w);
        const POINT p{screen.x - origin.x, screen.y - origin.y};
        const RECT client{0, 0, w->clientWidth(), w->clientHeight()};
        if (!PtInRect(&client, p)) return w;
        Window* hit = nullptr;
        for (Window* c : w->children)
            if (c->visible() && PtInRect(&c->windowRect, p)) {
                hit = c;
                break;
            }
        if (!hit || (hit->style & WS_DISABLED)) return w;
        w = hit;
    }
}

}  // namespace zq::user

using namespace zq::user;

void GetWindowRect(HWND hwnd, LPRECT rect) {
    const Window* w = FindWin(hwnd);
    if (w && rect) *rect = WindowRectOnScreen(w);
    if (!w && rect && IsForeignWindow(hwnd)) {
        ForeignCall call{ForeignOp::GetWindowRect, static_cast<uint16_t>(hwnd)};
        call.rectOut = rect;
        g_foreignCall(call);
    }
}

void GetClientRect(HWND hwnd, LPRECT rect) {
    const Window* w = FindWin(hwnd);
    if (w && rect) *rect = {0, 0, w->clientWidth(), w->clientHeight()};
    if (!w && rect && IsForeignWindow(hwnd)) {
        ForeignCall call{ForeignOp::GetClientRect, static_cast<uint16_t>(hwnd)};
        call.rectOut = rect;
        g_foreignCall(call);
    }
}

void ClientToScreen(HWND hwnd, LPPOINT point) {
    MapWindowPoints(hwnd, HWND(), point, 1);
}

void ScreenToClient(HWND hwnd, LPPOINT point) {
    MapWindowPoints(HWND(), hwnd, point, 1);
}

void MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT a, b;
    if (!points || !OriginOf(from, a) || !OriginOf(to, b)) return;
    for (UINT i = 0; i < count; ++i) {
        points[i].x += a.x - b.x;
        points[i].y += a.y - b.y;
    }
}

HWND WindowFromPoint(POINT point) {
    // Top-level windows are in z-order, topmost first. A disabled top-level window is still
    // the one under the point: the input module beeps at a click on it.
    for (Window* top : Desktop()->children)
        if (top->visible()) {
            const RECT r = WindowRectOnScreen(top);
            if (PtInRect(&r, point)) return HandleOf(DeepestWindowAt(top, point));
        }
    return HWND();
}

HWND ChildWindowFromPoint(HWND parent, POINT point) {
    Window* w = FindWin(parent);
    if (!w) return HWND();
    const RECT client{0, 0, w->clientWidth(), w->clientHeight()};
    if (!PtInRect(&client, point)) return HWND();
    for (Window* c : w->children)  // hidden and disabled children count here
        if (PtInRect(&c->windowRect, point)) return HandleOf(c);
    return parent;
}

void AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
    AdjustWindowRectEx(rect, style, menu, 0);
}

void AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (!rect) return;
    // The inverse of the non-client layout; scroll bars are not counted, as in Windows.
    const SIZE frame = metrics::FrameSize(style, exStyle);
    InflateRect(rect, frame.cx, frame.cy);
    rect->top -= metrics::CaptionRows(style);
    if (menu) rect->top -= metrics::kCyMenu;
}
