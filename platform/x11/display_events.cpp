// The X event loop: a table from event type to handler. Start reading at ReadAllEvents.
// Each handler finds the window an event is for and turns the event into what the window
// system would have seen on Windows; events of windows that are not ours are left alone.
#include "user/internal.h"
#include "x11/display_atoms.h"
#include "x11/display_internal.h"

namespace zq::x11 {
namespace {

Time g_lastTime = CurrentTime;
unsigned g_eventReads = 1;

void OnExpose(XEvent& ev) {
    const XExposeEvent& e = ev.xexpose;
    NativeWindow* nw = NativeByXid(e.window);
    if (!nw) return;
    // Straight from the surface: the window's pixels are all there, nothing is repainted.
    const RECT shown = ShownArea(*nw);
    const RECT area{shown.left + e.x, shown.top + e.y, shown.left + e.x + e.width, shown.top + e.y + e.height};
    AddDamage(*nw, area);
}

// Where the X window is now in root coordinates (its parent's for a docked one).
bool PositionOf(NativeWindow& nw, const XConfigureEvent& e, int& x, int& y) {
    x = e.x;
    y = e.y;
    // A synthetic event from the window manager gives root coordinates; a real one those
    // within the frame the window manager put around the window.
    if (e.send_event || nw.kind != XKind::Managed) return true;
    ::Window child = 0;
    XErrorTrap trap;
    return XTranslateCoordinates(XConnection(), nw.xid, DefaultRootWindow(XConnection()), 0, 0, &x, &y, &child) &&
           trap.Check() == 0;
}

void OnConfigure(XEvent& ev) {
    const XConfigureEvent& e = ev.xconfigure;
    NativeWindow* nw = NativeByXid(e.window);
    if (!nw || e.window != e.event) return;
    // Synthetic ones come from the window manager, which has no say over a docked window.
    if (nw->kind == XKind::Docked && e.send_event) return;
    // Sent before the server saw our last request: that request's own answer follows.
    if (static_cast<long>(e.serial - nw->configureSerial) < 0) return;
    int x = 0, y = 0;
    if (!PositionOf(*nw, e, x, y)) return;
    nw->geometry = {static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(e.width),
                    static_cast<unsigned short>(e.height)};
    nw->geometryKnown = true;
    user::Window* w = nw->window;
    if (w->style & WS_MINIMIZE) return;
    // The window rectangle in Windows terms: what the X window shows, grown by the frame
    // and caption of the platform's fixed metrics.
    const XRectangle now = WantedGeometry(*nw);
    const int dx = x - now.x, dy = y - now.y;
    const int cx = w->width() + (e.width - now.width), cy = w->height() + (e.height - now.height);
    if (dx == 0 && dy == 0 && e.width == now.width && e.height == now.height) return;
    SetWindowPos(user::HandleOf(w), HWND(), w->windowRect.left + dx, w->windowRect.top + dy, cx, cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void OnProperty(XEvent& ev) {
    const XPropertyEvent& e = ev.xproperty;
    NoteEventTime(e.time);
    NativeWindow* nw = NativeByXid(e.window);
    if (nw && e.atom == A().WM_STATE) OnWmStateChanged(*nw);
}

void OnClientMessage(XEvent& ev) {
    const XClientMessageEvent& e = ev.xclient;
    NativeWindow* nw = NativeByXid(e.window);
    if (!nw) return;
    const Atoms& a = A();
    if (e.message_type == a.WM_PROTOCOLS && e.format == 32) {
        const Atom protocol = static_cast<Atom>(e.data.l[0]);
        if (protocol == a._NET_WM_PING) {
            AnswerPing(e);
        } else if (protocol == a.WM_DELETE_WINDOW) {
            // As Close on the system menu: a disabled window (a modal dialog's owner)
            // cannot be closed.
            if (!(nw->window->style & WS_DISABLED))
                PostMessage(user::HandleOf(nw->window), WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return;
    }
    OnDndMessage(*nw, e);
}

void OnSelection(XEvent& ev) { OnDndSelection(ev.xselection); }

void OnFocus(XEvent& ev) {
    if (NativeWindow* nw = NativeByXid(ev.xfocus.window)) OnFocusChange(*nw, ev.xfocus);
}

void OnKey(XEvent& ev) {
    NoteEventTime(ev.xkey.time);
    if (OnHotKeyEvent(ev.xkey)) return;
    if (NativeByXid(ev.xkey.window)) OnKeyEvent(ev.xkey);
}

void OnPointer(XEvent& ev) {
    // Button, motion and crossing events share their first fields.
    NoteEventTime(ev.xbutton.time);
    if (NativeWindow* nw = NativeByXid(ev.xany.window)) OnPointerEvent(*nw, ev);
}

void OnDestroy(XEvent& ev) {
    const XDestroyWindowEvent& e = ev.xdestroywindow;
    // Our own destructions take the record away first; this one happened to us.
    if (e.event != e.window) return;
    if (NativeWindow* nw = NativeByXid(e.window)) ReplaceLostNative(nw);
}

void OnMapping(XEvent& ev) {
    if (ev.xmapping.request == MappingKeyboard || ev.xmapping.request == MappingModifier)
        XRefreshKeyboardMapping(&ev.xmapping);
}

using Handler = void (*)(XEvent&);
struct HandlerTable {
    Handler of[LASTEvent] = {};
    constexpr HandlerTable() {
        of[Expose] = OnExpose;
        of[ConfigureNotify] = OnConfigure;
        of[PropertyNotify] = OnProperty;
        of[ClientMessage] = OnClientMessage;
        of[SelectionNotify] = OnSelection;
        of[FocusIn] = of[FocusOut] = OnFocus;
        of[KeyPress] = of[KeyRelease] = OnKey;
        of[ButtonPress] = of[ButtonRelease] = of[MotionNotify] = of[EnterNotify] = OnPointer;
        of[MappingNotify] = OnMapping;
        of[DestroyNotify] = OnDestroy;
    }
};
constexpr HandlerTable kHandlers;

}  // namespace

Time LastEventTime() { return g_lastTime; }
void NoteEventTime(Time t) {
    if (t != CurrentTime) g_lastTime = t;
}

unsigned EventReads() { return g_eventReads; }

void ReadAllEvents() {
    Display* d = XConnection();
    if (!d) return;
    if (++g_eventReads == 0) g_eventReads = 1;  // 0 stands for "never read"
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
        if (OfferToHandlers(e)) continue;
        if (e.type >= 0 && e.type < LASTEvent && kHandlers.of[e.type]) kHandlers.of[e.type](e);
    }
    SettleFocus();
}

}  // namespace zq::x11
