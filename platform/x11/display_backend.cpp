// The X11 display backend: the window system's calls (user/backend.h) carried out on X
// windows, its installation, and the functions of connection.h built on the records.
#include <strings.h>

#include <X11/XKBlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "user/backend.h"
#include "user/internal.h"
#include "user/metrics.h"
#include "user/queue.h"
#include "x11/display.h"
#include "x11/display_internal.h"

namespace zq::x11 {
namespace {

bool g_active = false;

// Popup menus and dropped lists come and go under the mouse: the window manager must not
// frame, place or focus them.
bool IsBarePopup(const user::Window* w) {
    if (!w->windowClass) return false;
    const char* name = w->windowClass->name.c_str();
    return strcasecmp(name, "#32768") == 0 || strcasecmp(name, "ComboLBox") == 0;
}

class X11Backend : public user::DisplayBackend {
public:
    void WindowCreated(user::Window* w) override {
        if (w->parent != user::Desktop()) return;
        if (NativeWindow* old = NativeOf(w)) DestroyNative(old);
        NativeWindow* nw = CreateNative(w, IsBarePopup(w) ? XKind::Bare : XKind::Managed, 0);
        if (!nw) return;
        SetWindowManagerProperties(*nw);
        if (w->visible()) ShowNative(*nw, true);
    }

    void WindowDestroyed(user::Window* w) override {
        ForgetHotKeysOf(w);
        if (NativeWindow* nw = NativeOf(w)) DestroyNative(nw);
    }

    void WindowPlaced(user::Window* w) override {
        NativeWindow* nw = NativeOf(w);
        if (!nw) return;
        if (nw->kind == XKind::Managed) {
            // A style change (SWP_FRAMECHANGED) may add or take away the caption.
            const bool decorated = user::metrics::HasCaption(w->style);
            if (decorated != nw->decorated) {
                nw->decorated = decorated;
                UpdateMotifHints(*nw);
                UpdateNormalHints(*nw);
            }
            UpdateAboveState(*nw);
            FollowMinimizedState(*nw);
        }
        PlaceNative(*nw);
    }

    void WindowShown(user::Window* w, bool shown) override {
        if (NativeWindow* nw = NativeOf(w)) ShowNative(*nw, shown);
    }

    void TextChanged(user::Window* w) override {
        if (NativeWindow* nw = NativeOf(w)) UpdateTitle(*nw);
    }

    void WindowActivated(user::Window* w) override {
        if (w == g_focusedByX) return;
        if (NativeWindow* nw = NativeOf(w)) RequestActivation(*nw, LastEventTime());
    }

    void SurfaceDrawn(user::Window* top, const RECT& area) override {
        if (NativeWindow* nw = NativeOf(top)) AddDamage(*nw, area);
    }

    void Flush() override {
        Display* d = XConnection();
        for (NativeWindow* nw : AllNatives()) PushDamage(*nw);
        FinishPushes();
        XFlush(d);
        // Replies read meanwhile may have brought events along: the wait that follows
        // would not see them on the socket.
        if (XEventsQueued(d, QueuedAlready) > 0) user::WakeQueue();
    }

    int EventFd() override { return ConnectionNumber(XConnection()); }
    void ReadEvents() override { ReadAllEvents(); }

    void Beep() override {
        XBell(XConnection(), 0);
        XFlush(XConnection());
    }

    void SetCursorShape(HCURSOR cursor) override { ApplyCursor(cursor); }

    void MoveCursor(POINT screen) override {
        Display* d = XConnection();
        XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, screen.x, screen.y);
        XFlush(d);
    }

    void BeginCaptionDrag(user::Window* w, POINT screen) override {
        if (NativeWindow* nw = NativeOf(user::TopLevelOf(w)))
            StartMoveByWindowManager(*nw, screen, (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0);
    }

    SIZE ScreenSize() override {
        Display* d = XConnection();
        return {DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))};
    }

    POINT ForeignParentOrigin(const user::Window* w) override {
        NativeWindow* nw = NativeOf(w);
        return nw ? HostOriginOnScreen(*nw) : POINT{0, 0};
    }
};

// The surfaces hold 0x00RRGGBB pixels: the screen must take them as they are.
bool ScreenFitsSurfaces(Display* d) {
    const int screen = DefaultScreen(d);
    const Visual* v = DefaultVisual(d, screen);
    return DefaultDepth(d, screen) == 24 && v->red_mask == 0xFF0000 && v->green_mask == 0xFF00 &&
           v->blue_mask == 0xFF;
}

}  // namespace

bool X11Active() { return g_active; }

bool InstallX11Backend() {
    if (g_active) return true;
    Display* d = XConnection();
    if (!d || !ScreenFitsSurfaces(d)) return false;
    // A held key then repeats as presses alone, without the releases X would put between.
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(d, True, &detectable);
    user::SetBackend(std::make_unique<X11Backend>());
    g_active = true;
    return true;
}

void ChooseDisplayBackend() {
    const char* display = std::getenv("DISPLAY");
    const char* headless = std::getenv("ZQ_HEADLESS");
    if (!display || !*display || (headless && std::strcmp(headless, "1") == 0)) return;
    if (!InstallX11Backend())
        std::fprintf(stderr, "cannot use display \"%s\" (no connection, or not a 24-bit true-colour screen): "
                     "running without windows on the screen\n", display);
}

::Window XWindowOf(HWND hwnd) {
    const NativeWindow* nw = NativeOf(user::FindWin(hwnd));
    return nw ? nw->xid : 0;
}

}  // namespace zq::x11
