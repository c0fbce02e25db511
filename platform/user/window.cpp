// Looking windows up, the desktop window, and where a window lies on its surface and screen.
#include "user/window.h"

#include "kernel/handles.h"
#include "user/backend.h"

namespace zq::user {

Window* FindWin(HWND hwnd) {
    return kernel::Lookup<Window>(static_cast<uint16_t>(hwnd), kernel::HandleKind::Window);
}

Window* Desktop() {
    static Window* desktop = [] {
        auto* w = new Window;
        SIZE screen = Backend().ScreenSize();
        w->windowRect = w->clientRect = {0, 0, screen.cx, screen.cy};
        w->style = WS_VISIBLE | WS_CLIPCHILDREN;
        w->proc = DefWindowProc;
        w->created = true;
        w->handle = kernel::AllocHandle(kernel::HandleKind::Window, w);
        return w;
    }();
    return desktop;
}

Window* TopLevelOf(Window* w) {
    Window* desktop = Desktop();
    if (!w || w == desktop) return nullptr;
    while (w->parent && w->parent != desktop) w = w->parent;
    return w;
}

POINT WindowOriginInSurface(const Window* w) {
    POINT p{0, 0};
    const Window* desktop = Desktop();
    // Sum the offsets up to the top-level window, whose window rectangle is (0, 0): a
    // window lies at its rectangle (parent's client coordinates) plus where the parent's
    // client area lies in the parent's window rectangle.
    for (; w && w->parent && w->parent != desktop; w = w->parent) {
        const Window* parent = w->parent;
        p.x += w->windowRect.left + parent->clientRect.left - parent->windowRect.left;
        p.y += w->windowRect.top + parent->clientRect.top - parent->windowRect.top;
    }
    return p;
}

POINT ClientOriginInSurface(const Window* w) {
    POINT p = WindowOriginInSurface(w);
    p.x += w->clientRect.left - w->windowRect.left;
    p.y += w->clientRect.top - w->windowRect.top;
    return p;
}

POINT ParentOriginOnScreen(const Window* w) {
    if (!w || !w->parent) return {0, 0};
    if (w->foreignParent) return Backend().ForeignParentOrigin(w);
    return ClientOriginOnScreen(w->parent);
}

POINT ClientOriginOnScreen(const Window* w) {
    // Each window's client rectangle is in its parent's client coordinates.
    if (!w || !w->parent) return {0, 0};
    POINT p = ParentOriginOnScreen(w);
    p.x += w->clientRect.left;
    p.y += w->clientRect.top;
    return p;
}

bool IsShownOnScreen(const Window* w) {
    for (; w; w = w->parent)
        if (!w->visible()) return false;
    return true;
}

LRESULT CallProc(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!w || !w->proc) return 0;
    return w->proc(HWND(w->handle), message, wParam, lParam);
}

}  // namespace zq::user
