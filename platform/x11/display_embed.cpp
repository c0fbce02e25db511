// Windows of this program docked into another program's X window: taking the X window
// from the window manager into the host's, giving it back, and where a docked window is
// on the screen.
#include <time.h>

#include "user/internal.h"
#include "user/metrics.h"
#include "x11/display_atoms.h"
#include "x11/display_internal.h"

namespace zq::x11 {
namespace {

bool WindowManagerSupports(Display* d, Atom what) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    // A bounded read: the list is the window manager's, of a few hundred atoms at most.
    if (XGetWindowProperty(d, DefaultRootWindow(d), A()._NET_SUPPORTED, 0, 4096, False, XA_ATOM, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32)
        for (unsigned long i = 0; i < count && !found; ++i) found = reinterpret_cast<Atom*>(data)[i] == what;
    if (data) XFree(data);
    return found;
}

// The window manager's answer to a request made after the withdrawal, about a window of
// its own (the window manager changes the withdrawn window's _NET_FRAME_EXTENTS too, as
// it lets go of it): it has handled everything we asked before, a map it had not seen yet
// and configure requests among them.
Bool IsBarrierAnswer(Display*, XEvent* e, XPointer arg) {
    const ::Window probe = *reinterpret_cast<const ::Window*>(arg);
    return e->type == PropertyNotify && e->xproperty.window == probe && e->xproperty.atom == A()._NET_FRAME_EXTENTS;
}

// ICCCM: a window withdrawn is the window manager's until it says so (WM_STATE Withdrawn
// or gone), and it is back under the root.
bool WindowManagerHasLetGo(Display* d, ::Window xid) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, xid, &root, &parent, &children, &count)) return true;
    if (children) XFree(children);
    const long state = ReadWmState(xid);
    return parent == DefaultRootWindow(d) && state != NormalState && state != IconicState;
}

// Waits until the window manager has let go of a window mapped since it last did, which
// we have withdrawn. A map it has not handled yet would still make it take the window
// (out of whatever parent it has by then), a configure request its answer would move it
// (a synthetic ConfigureNotify), and its WM_STATE says nothing of these: the wait also
// covers a request made after the withdrawal (_NET_REQUEST_FRAME_EXTENTS for a probe
// window, answered by setting the probe's _NET_FRAME_EXTENTS), where the window manager
// supports it. Bounded: a window manager that never answers does not hang the program.
void WaitUntilWindowManagerLetGo(NativeWindow& nw) {
    if (!nw.wmMayHold) return;
    Display* d = XConnection();
    ::Window probe = 0;
    if (WindowManagerSupports(d, A()._NET_REQUEST_FRAME_EXTENTS)) {
        // Never mapped: the window manager does nothing with it but answer.
        probe = XCreateSimpleWindow(d, DefaultRootWindow(d), -1, -1, 1, 1, 0, 0, 0);
        XSelectInput(d, probe, PropertyChangeMask);
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = probe;
        e.xclient.message_type = A()._NET_REQUEST_FRAME_EXTENTS;
        e.xclient.format = 32;
        XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    }
    XFlush(d);
    bool answered = probe == 0;
    for (int tries = 0; tries < 1000; ++tries) {
        XEvent answer;
        if (!answered) answered = XCheckIfEvent(d, &answer, IsBarrierAnswer, reinterpret_cast<XPointer>(&probe));
        if (answered && WindowManagerHasLetGo(d, nw.xid)) break;
        const timespec pause{0, 2'000'000};
        nanosleep(&pause, nullptr);
    }
    if (probe) XDestroyWindow(d, probe);
    nw.wmMayHold = false;
}

::Window Undock(NativeWindow& nw) {
    Display* d = XConnection();
    if (nw.kind != XKind::Docked) return nw.xid;
    XUnmapWindow(d, nw.xid);
    nw.mapped = false;
    nw.kind = XKind::Managed;
    nw.dockParent = 0;
    nw.decorated = user::metrics::HasCaption(nw.window->style);
    const XRectangle g = WantedGeometry(nw);
    nw.configureSerial = NextRequest(d);
    XReparentWindow(d, nw.xid, DefaultRootWindow(d), g.x, g.y);
    nw.geometry = g;
    SetWindowManagerProperties(nw);
    PlaceNative(nw);
    if (nw.window->visible()) ShowNative(nw, true);
    return nw.xid;
}

}  // namespace

POINT HostOriginOnScreen(NativeWindow& nw) {
    if (nw.kind != XKind::Docked) return {0, 0};
    // Asked of the server again after each look at the events: the host may have moved
    // meanwhile, which we hear nothing of.
    if (nw.hostOriginRead != EventReads()) {
        Display* d = XConnection();
        int x = 0, y = 0;
        ::Window child = 0;
        if (XTranslateCoordinates(d, nw.dockParent, DefaultRootWindow(d), nw.parentClientOrigin.x,
                                  nw.parentClientOrigin.y, &x, &y, &child))
            nw.hostOrigin = {x, y};
        nw.hostOriginRead = EventReads();
    }
    return nw.hostOrigin;
}

::Window EmbedXWindow(HWND hwnd, ::Window xParent, int parentClientX, int parentClientY) {
    user::Window* w = user::FindWin(hwnd);
    if (!X11Active() || !w || w->parent != user::Desktop()) return 0;
    NativeWindow* nw = NativeOf(w);
    if (!nw || nw->kind == XKind::Bare) return 0;
    if (!xParent) return Undock(*nw);
    Display* d = XConnection();
    if (nw->kind == XKind::Managed) {
        // ICCCM: withdraw first, and reparent only once the window manager has let go
        // (also of a window hidden a moment ago, which it may not have done yet).
        if (nw->mapped) XWithdrawWindow(d, nw->xid, DefaultScreen(d));
        WaitUntilWindowManagerLetGo(*nw);
    }
    nw->kind = XKind::Docked;
    nw->decorated = false;
    nw->mapped = nw->iconic = nw->statePending = false;
    nw->dockParent = xParent;
    nw->parentClientOrigin = {parentClientX, parentClientY};
    nw->hostOriginRead = 0;
    const XRectangle g = WantedGeometry(*nw);
    XErrorTrap trap;
    nw->configureSerial = NextRequest(d);
    XReparentWindow(d, nw->xid, xParent, g.x, g.y);
    XResizeWindow(d, nw->xid, g.width, g.height);
    if (trap.Check() != 0) {
        // The parent is gone: the window stays an ordinary top-level window.
        nw->kind = XKind::Docked;
        Undock(*nw);
        return 0;
    }
    nw->geometry = g;
    nw->geometryKnown = true;
    if (w->visible()) ShowNative(*nw, true);
    AddDamage(*nw, ShownArea(*nw));
    return nw->xid;
}

bool ClientOriginInXWindow(HWND hwnd, ::Window& xWindow, int& x, int& y) {
    user::Window* w = user::FindWin(hwnd);
    const NativeWindow* nw = NativeOf(user::TopLevelOf(w));
    if (!nw) return false;
    const POINT origin = user::ClientOriginInSurface(w);
    const RECT area = ShownArea(*nw);
    xWindow = nw->xid;
    x = origin.x - area.left;
    y = origin.y - area.top;
    return true;
}

}  // namespace zq::x11
