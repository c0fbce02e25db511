// The X windows of the window system's windows: which part of a surface each shows, where
// it goes, and mapping, unmapping and the pointer grab of open popups.
#include <algorithm>
#include <unordered_map>

#include "user/backend.h"
#include "user/internal.h"
#include "user/metrics.h"
#include "x11/display_internal.h"

namespace zq::x11 {

bool g_applyingX = false;

namespace {

std::unordered_map<::Window, NativeWindow*>& ByXid() {
    static std::unordered_map<::Window, NativeWindow*> map;
    return map;
}

DockLostHandlerFn& DockLostHandler() {
    static DockLostHandlerFn handler = nullptr;
    return handler;
}

::Window& PopupGrabWindow() {
    static ::Window grabbed = 0;
    return grabbed;
}

// While a popup menu or a dropped list is open, clicks anywhere must reach us so that a
// click outside closes it: the pointer is grabbed by the first popup shown, events over
// our other windows still going to them (owner_events).
void UpdatePopupGrab() {
    Display* d = XConnection();
    ::Window& grabbed = PopupGrabWindow();
    ::Window wanted = 0;
    for (const auto& [xid, nw] : ByXid())
        if (nw->kind == XKind::Bare && nw->mapped) {
            if (xid == grabbed) wanted = xid;
            if (!wanted) wanted = xid;
        }
    if (wanted == grabbed) return;
    if (grabbed) XUngrabPointer(d, CurrentTime);
    grabbed = 0;
    if (!wanted) return;
    const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    if (XGrabPointer(d, wanted, True, mask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == GrabSuccess)
        grabbed = wanted;
}

}  // namespace

NativeWindow* NativeOf(const user::Window* w) { return w ? static_cast<NativeWindow*>(w->native) : nullptr; }

NativeWindow* NativeByXid(::Window xid) {
    auto it = ByXid().find(xid);
    return it == ByXid().end() ? nullptr : it->second;
}

std::vector<NativeWindow*> AllNatives() {
    std::vector<NativeWindow*> all;
    all.reserve(ByXid().size());
    for (const auto& entry : ByXid()) all.push_back(entry.second);
    return all;
}

NativeWindow* CreateNative(user::Window* w, XKind kind, ::Window parent) {
    Display* d = XConnection();
    if (!d || !w) return nullptr;
    auto* nw = new NativeWindow;
    nw->window = w;
    nw->kind = kind;
    nw->decorated = kind == XKind::Managed && user::metrics::HasCaption(w->style);
    const int screen = DefaultScreen(d);
    XSetWindowAttributes a{};
    // No background: exposed parts keep what they showed until the surface is pushed.
    a.background_pixmap = None;
    a.border_pixel = 0;
    a.bit_gravity = NorthWestGravity;
    a.override_redirect = kind == XKind::Bare ? True : False;
    a.save_under = kind == XKind::Bare ? True : False;
    a.event_mask = ExposureMask | StructureNotifyMask | PropertyChangeMask | FocusChangeMask | KeyPressMask |
                   KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask;
    const XRectangle g = WantedGeometry(*nw);
    nw->xid = XCreateWindow(d, parent ? parent : RootWindow(d, screen), g.x, g.y, g.width, g.height, 0,
                            DefaultDepth(d, screen), InputOutput, DefaultVisual(d, screen),
                            CWBackPixmap | CWBorderPixel | CWBitGravity | CWOverrideRedirect | CWSaveUnder | CWEventMask,
                            &a);
    if (!nw->xid) {
        delete nw;
        return nullptr;
    }
    nw->geometry = g;
    nw->geometryKnown = true;
    ByXid()[nw->xid] = nw;
    w->native = nw;
    DefineCurrentCursor(*nw);
    return nw;
}

void DestroyNative(NativeWindow* nw) {
    if (!nw) return;
    Display* d = XConnection();
    ForgetDnd(*nw);
    ReleasePushBuffer(*nw);
    ByXid().erase(nw->xid);
    if (nw->window && nw->window->native == nw) nw->window->native = nullptr;
    if (nw->xid) XDestroyWindow(d, nw->xid);
    if (nw->xid == PopupGrabWindow() || nw->kind == XKind::Bare) UpdatePopupGrab();
    if (g_focusedByX == nw->window) g_focusedByX = nullptr;
    delete nw;
}

void ReplaceLostNative(NativeWindow* nw) {
    user::Window* w = nw->window;
    const HWND hwnd = user::HandleOf(w);
    const bool docked = nw->kind == XKind::Docked;
    // The X window is gone already (its foreign parent was destroyed): nothing to free there.
    ByXid().erase(nw->xid);
    nw->xid = 0;
    DestroyNative(nw);
    // A window whose host window went goes with it, as a child with its parent: the
    // transport sees to that, before the window could show up on its own.
    if (docked && DockLostHandler() && DockLostHandler()(hwnd)) return;
    if (user::FindWin(hwnd) != w || w->destroying) return;
    user::Backend().WindowCreated(w);
}

void SetDockLostHandler(DockLostHandlerFn handler) { DockLostHandler() = handler; }

user::Window* SourceOf(const NativeWindow& nw) { return nw.window; }

RECT ShownArea(const NativeWindow& nw) {
    const user::Window* w = nw.window;
    RECT area{0, 0, w->width(), w->height()};
    if (nw.decorated) {
        // The window manager draws frame and caption; the menu bar is the platform's.
        const SIZE frame = user::metrics::FrameSize(w->style, w->exStyle);
        area = {frame.cx, frame.cy + user::metrics::CaptionRows(w->style), w->width() - frame.cx,
                w->height() - frame.cy};
    }
    area.right = std::max(area.right, area.left);
    area.bottom = std::max(area.bottom, area.top);
    return area;
}

XRectangle WantedGeometry(const NativeWindow& nw) {
    const user::Window* w = nw.window;
    const RECT area = ShownArea(nw);
    POINT at{w->windowRect.left + area.left, w->windowRect.top + area.top};
    if (nw.kind == XKind::Docked) {
        at.x += nw.parentClientOrigin.x;
        at.y += nw.parentClientOrigin.y;
    }
    auto clampSide = [](long v) { return static_cast<unsigned short>(std::clamp(v, 1L, 32767L)); };
    auto clampPos = [](long v) { return static_cast<short>(std::clamp(v, -32768L, 32767L)); };
    return {clampPos(at.x), clampPos(at.y), clampSide(area.right - area.left), clampSide(area.bottom - area.top)};
}

POINT ScreenPointOf(const NativeWindow& nw, int x, int y) {
    // In the window system's terms, whatever X did to the window meanwhile: its events
    // then reach the window under the point as the window system sees it.
    const RECT area = ShownArea(nw);
    const RECT onScreen = user::WindowRectOnScreen(nw.window);
    return {onScreen.left + area.left + x, onScreen.top + area.top + y};
}

void PlaceNative(NativeWindow& nw) {
    // An icon is the window manager's business; the window keeps its size meanwhile.
    if (nw.window->style & WS_MINIMIZE) return;
    const XRectangle g = WantedGeometry(nw);
    const XRectangle& now = nw.geometry;
    if (nw.geometryKnown && g.x == now.x && g.y == now.y && g.width == now.width && g.height == now.height) return;
    if (nw.kind == XKind::Managed && (!nw.geometryKnown || g.width != now.width || g.height != now.height))
        UpdateNormalHints(nw);
    Display* d = XConnection();
    nw.configureSerial = NextRequest(d);
    XMoveResizeWindow(d, nw.xid, g.x, g.y, g.width, g.height);
    nw.geometry = g;
    nw.geometryKnown = true;
}

void ShowNative(NativeWindow& nw, bool shown) {
    Display* d = XConnection();
    if (shown == nw.mapped) return;
    nw.mapped = shown;
    if (nw.kind == XKind::Managed) {
        if (shown) {
            UpdateNormalHints(nw);
            UpdateDndAware(nw);
            XWMHints hints{};
            hints.flags = InputHint | StateHint;
            hints.input = True;
            hints.initial_state = (nw.window->style & WS_MINIMIZE) ? IconicState : NormalState;
            XSetWMHints(d, nw.xid, &hints);
            nw.iconic = nw.minimizedSeen = (nw.window->style & WS_MINIMIZE) != 0;
            nw.wmMayHold = true;
            XMapWindow(d, nw.xid);
        } else {
            XWithdrawWindow(d, nw.xid, DefaultScreen(d));
            nw.iconic = false;
        }
        return;
    }
    if (shown) {
        PlaceNative(nw);
        XMapRaised(d, nw.xid);
    } else {
        XUnmapWindow(d, nw.xid);
    }
    if (nw.kind == XKind::Bare) UpdatePopupGrab();
}

}  // namespace zq::x11
