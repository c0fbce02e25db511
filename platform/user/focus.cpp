// The keyboard focus and the mouse capture, and where focus, activation and capture go
// when a window is hidden or destroyed.
#include "user/input_internal.h"
#include "user/internal.h"

namespace zq::user {
namespace {

HWND& FocusHandle() {
    static HWND focus;
    return focus;
}

HWND& CaptureHandle() {
    static HWND capture;
    return capture;
}

bool Usable(const Window* w) { return w && !w->destroying; }

// Where activation goes from a window that leaves: its owner when that can take it, else
// the first shown, enabled top-level window in z-order that is not leaving with it.
Window* NextActive(Window* leaving) {
    auto eligible = [leaving](const Window* c) {
        return Usable(c) && c != Desktop() && c != leaving && c->visible() && !(c->style & WS_DISABLED) &&
               !InTree(leaving, c->owner);
    };
    if (eligible(leaving->owner)) return leaving->owner;
    for (Window* c : Desktop()->children)
        if (eligible(c)) return c;
    return nullptr;
}

}  // namespace

void WindowLeaving(Window* w) {
    if (!w) return;
    const HWND hwnd = HandleOf(w);
    if (InTree(w, FindWin(CaptureHandle()))) CaptureHandle() = HWND();

    Window* active = FindWin(GetActiveWindow());
    if (active && InTree(w, active)) {
        ActivateWindow(NextActive(w), WA_ACTIVE);
        if (FindWin(hwnd) != w) return;
    }

    // A child's focus falls back to its parent, where the keys still reach the window that
    // holds it; a top-level window's focus goes nowhere (keys then go to the active window).
    if (InTree(w, FindWin(FocusHandle()))) {
        Window* parent = w->child() ? w->parent : nullptr;
        SetFocus(Usable(parent) && IsShownOnScreen(parent) ? HandleOf(parent) : HWND());
    }
}

}  // namespace zq::user

using namespace zq::user;

HWND SetFocus(HWND hwnd) {
    const HWND old = GetFocus();
    if (!hwnd) {
        FocusHandle() = HWND();
        if (old) SendMessage(old, WM_KILLFOCUS, 0, 0);
        return old;
    }
    Window* w = FindWin(hwnd);
    if (!Usable(w) || w == Desktop()) return HWND();
    if (hwnd == old) return old;

    // Focus in another top-level window activates that one first; its WM_ACTIVATE may
    // move the focus itself, and may destroy the window.
    Window* top = TopLevelOf(w);
    if (HandleOf(top) != GetActiveWindow()) {
        ActivateWindow(top, WA_ACTIVE);
        if (FindWin(hwnd) != w) return old;
    }
    const HWND current = GetFocus();
    if (hwnd == current) return old;
    FocusHandle() = hwnd;
    if (current) SendMessage(current, WM_KILLFOCUS, static_cast<WPARAM>(hwnd), 0);
    // The old window's WM_KILLFOCUS may have moved the focus on, or destroyed this one.
    if (FocusHandle() == hwnd && FindWin(hwnd) == w) SendMessage(hwnd, WM_SETFOCUS, static_cast<WPARAM>(current), 0);
    return old;
}

HWND GetFocus() {
    HWND& focus = FocusHandle();
    if (focus && !FindWin(focus)) focus = HWND();
    return focus;
}

HWND SetCapture(HWND hwnd) {
    const HWND previous = GetCapture();
    if (!hwnd) {
        CaptureHandle() = HWND();
        return previous;
    }
    const Window* w = FindWin(hwnd);
    if (!Usable(w) || w == Desktop()) return HWND();
    CaptureHandle() = hwnd;
    return previous;
}

void ReleaseCapture() { CaptureHandle() = HWND(); }

HWND GetCapture() {
    HWND& capture = CaptureHandle();
    if (capture && !FindWin(capture)) capture = HWND();
    return capture;
}
