// The active window: the messages of a change of activation, the activated window coming
// to the top, and the owner's memory of its last active popup.
#include "user/backend.h"
#include "user/input_internal.h"
#include "user/foreign.h"
#include "user/internal.h"

namespace zq::user {
namespace {

HWND& ActiveHandle() {
    static HWND active;
    return active;
}

WORD Minimized(const Window* w) { return w && (w->style & WS_MINIMIZE) ? 1 : 0; }

}  // namespace

void ActivateWindow(Window* w, int how) {
    w = TopLevelOf(w);
    if (w && w->destroying) return;
    const HWND hwnd = HandleOf(w);
    const HWND old = GetActiveWindow();
    if (hwnd == old) return;
    ActiveHandle() = hwnd;

    if (w) {
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (FindWin(hwnd) != w) return;
        for (Window* owner = w->owner; owner; owner = owner->owner) owner->lastActivePopup = w;
        Backend().WindowActivated(w);
    }
    // WM_ACTIVATE: the state in wParam, the other window and the receiver's minimized
    // state in lParam. Each procedure may activate another window meanwhile; what it did
    // then stands.
    if (FindWin(old)) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        if (ActiveHandle() != hwnd) return;
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELONG(hwnd, Minimized(FindWin(old))));
        if (ActiveHandle() != hwnd) return;
    }
    if (w && FindWin(hwnd) == w) {
        SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
        if (ActiveHandle() != hwnd || FindWin(hwnd) != w) return;
        SendMessage(hwnd, WM_ACTIVATE, static_cast<WPARAM>(how), MAKELONG(old, Minimized(w)));
        if (ActiveHandle() != hwnd) return;
    }
    // Focus stays only inside the active window: left elsewhere (the new window's procedure
    // took no focus), it goes, and keys go to the active window.
    Window* focus = FindWin(GetFocus());
    if (focus && !InTree(FindWin(ActiveHandle()), focus)) SetFocus(HWND());
}

}  // namespace zq::user

using namespace zq::user;

HWND SetActiveWindow(HWND hwnd) {
    Window* w = FindWin(hwnd);
    if (!w && IsForeignWindow(hwnd)) return HWND(CallForeign(ForeignOp::SetActiveWindow, static_cast<uint16_t>(hwnd)));
    if (!w || w == Desktop()) return HWND();
    const HWND previous = GetActiveWindow();
    ActivateWindow(w, WA_ACTIVE);
    return previous;
}

HWND GetActiveWindow() {
    HWND& active = ActiveHandle();
    if (active && !FindWin(active)) active = HWND();
    return active;
}
