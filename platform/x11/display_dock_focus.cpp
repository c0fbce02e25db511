// The keyboard between a host window and the windows of other programs docked into it.
//
// X gives key events to the focus window (or to the window under the pointer, when that
// lies inside it), so a docked window has the keys only while its own X window holds the
// X focus. Its program takes the focus itself at a click into it, as embedded windows do;
// the host's top-level window stays the active one meanwhile (the focus is inside it).
// The host notes which of its guests has the keys: its own window system then has no
// focus window (in Windows, GetFocus gives NULL while another program's window has the
// keys), it takes the keys back at a click into its own part, and gives them to that
// guest again when the window manager focuses the host's window once more.
#include "user/internal.h"
#include "x11/display_internal.h"

namespace zq::x11 {
namespace {

// True while `guest` is still a shown X window right inside the host's.
bool IsShownGuestOf(const NativeWindow& host, ::Window guest) {
    Display* d = XConnection();
    XErrorTrap trap;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, guest, &a) || a.map_state != IsViewable) return false;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, guest, &root, &parent, &children, &count)) return false;
    if (children) XFree(children);
    return trap.Check() == 0 && parent == host.xid;
}

void DropWindowSystemFocusIn(user::Window* top) {
    user::Window* focus = user::FindWin(GetFocus());
    if (focus && user::TopLevelOf(focus) == top) SetFocus(HWND());
}

}  // namespace

void TakeKeyboardForDocked(NativeWindow& nw, Time time) {
    if (nw.kind != XKind::Docked || !nw.mapped) return;
    // The event's time: a later click elsewhere, handled first, still wins.
    XSetInputFocus(XConnection(), nw.xid, RevertToParent, time);
}

void KeyboardWentToGuest(NativeWindow& host) {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(XConnection(), &focus, &revert);
    if (!focus || focus == host.xid || NativeByXid(focus)) return;
    host.guestFocus = focus;
    DropWindowSystemFocusIn(host.window);
    LetGoOfHeldKeys();
}

void KeyboardCameBackFromGuest(NativeWindow& host) {
    host.guestFocus = 0;
    // The focus window went (or the host took the keys back with a click on a part that
    // takes no focus): the keys go to the active window itself, as after its activation.
    const HWND active = GetActiveWindow();
    if (!GetFocus() && active == user::HandleOf(host.window)) SetFocus(active);
}

bool GiveKeyboardBackToGuest(NativeWindow& host) {
    if (!host.guestFocus) return false;
    if (!IsShownGuestOf(host, host.guestFocus)) {
        host.guestFocus = 0;
        return false;
    }
    // No time to go by: the window manager's focus, just now, is what this follows.
    XSetInputFocus(XConnection(), host.guestFocus, RevertToParent, CurrentTime);
    return true;
}

void TakeKeyboardBackFromGuest(NativeWindow& host) {
    if (!host.guestFocus || host.kind == XKind::Bare) return;
    host.guestFocus = 0;
    // Now rather than the click's time: a return of the keys to the guest on the window
    // manager's focus may have been asked for after the click happened.
    XSetInputFocus(XConnection(), host.xid, RevertToParent, CurrentTime);
}

}  // namespace zq::x11
