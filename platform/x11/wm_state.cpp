// The window manager's side of a window's state: iconify and restore both ways (WM_STATE),
// activation requests, moves the window manager carries out, and its pings.
#include "user/internal.h"
#include "x11/display_atoms.h"
#include "x11/display_internal.h"

namespace zq::x11 {
namespace {

void SendToRoot(::Window xid, Atom type, long l0, long l1, long l2, long l3, long l4) {
    Display* d = XConnection();
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = xid;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = l0;
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

void AskIconic(NativeWindow& nw, bool iconic) {
    Display* d = XConnection();
    nw.iconic = iconic;
    nw.statePending = true;
    // ICCCM: iconify through WM_CHANGE_STATE, back to normal by mapping.
    if (iconic) XIconifyWindow(d, nw.xid, DefaultScreen(d));
    else XMapWindow(d, nw.xid);
}

}  // namespace

long ReadWmState(::Window xid) {
    Display* d = XConnection();
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long state = -1;
    if (XGetWindowProperty(d, xid, A().WM_STATE, 0, 2, False, A().WM_STATE, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 32 && count >= 1)
        state = reinterpret_cast<long*>(data)[0];
    if (data) XFree(data);
    return state;
}

void FollowMinimizedState(NativeWindow& nw) {
    if (nw.kind != XKind::Managed || !nw.mapped) return;
    // Only a change of the window system's state is carried out: an owned window the
    // window manager iconified along with its owner stays so.
    const bool minimized = (nw.window->style & WS_MINIMIZE) != 0;
    if (minimized == nw.minimizedSeen) return;
    nw.minimizedSeen = minimized;
    if (minimized != nw.iconic) AskIconic(nw, minimized);
}

void OnWmStateChanged(NativeWindow& nw) {
    const long state = ReadWmState(nw.xid);
    if (state != NormalState && state != IconicState) return;
    const bool iconic = state == IconicState;
    if (nw.statePending) {
        // What the window manager did before it saw our request is history.
        if (iconic != nw.iconic) return;
        nw.statePending = false;
        return;
    }
    nw.iconic = iconic;
    user::Window* w = nw.window;
    const bool minimized = (w->style & WS_MINIMIZE) != 0;
    if (iconic == minimized) return;
    // Owned windows go and come back with their owner; in Windows they are hidden with
    // it, not minimized themselves.
    if (w->owner) return;
    // As the minimize command of the system menu, or a click on the icon, would.
    const HWND hwnd = user::HandleOf(w);
    SendMessage(hwnd, WM_SYSCOMMAND, iconic ? SC_MINIMIZE : SC_RESTORE, 0);
    if (user::FindWin(hwnd) != w || NativeOf(w) != &nw) return;
    // A program that refused keeps its window as it was.
    const bool nowMinimized = (w->style & WS_MINIMIZE) != 0;
    nw.minimizedSeen = nowMinimized;
    if (nowMinimized != iconic) AskIconic(nw, nowMinimized);
    else PlaceNative(nw);
}

void RequestActivation(NativeWindow& nw, Time time) {
    if (nw.kind != XKind::Managed || !nw.mapped || nw.iconic) return;
    // Source 2: the program acts for its user (Windows activates at once, whoever asks).
    SendToRoot(nw.xid, A()._NET_ACTIVE_WINDOW, 2, static_cast<long>(time), 0, 0, 0);
}

void StartMoveByWindowManager(NativeWindow& nw, POINT screen, bool withMouse) {
    if (nw.kind != XKind::Managed || !nw.mapped) return;
    Display* d = XConnection();
    // The press that began the drag holds the pointer; the window manager needs it.
    XUngrabPointer(d, CurrentTime);
    const RECT area = ShownArea(nw);
    const long rootX = nw.geometry.x + (screen.x - nw.window->windowRect.left - area.left);
    const long rootY = nw.geometry.y + (screen.y - nw.window->windowRect.top - area.top);
    constexpr long kMove = 8, kMoveKeyboard = 10;
    SendToRoot(nw.xid, A()._NET_WM_MOVERESIZE, rootX, rootY, withMouse ? kMove : kMoveKeyboard, Button1, 1);
    XFlush(d);
}

void AnswerPing(const XClientMessageEvent& e) {
    Display* d = XConnection();
    XEvent reply{};
    reply.xclient = e;
    reply.xclient.window = DefaultRootWindow(d);
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &reply);
}

}  // namespace zq::x11
