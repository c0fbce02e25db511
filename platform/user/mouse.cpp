// Routing of mouse input: the window that gets an event (capture, hit testing, windows
// transparent to it), click activation, double clicks, and the message queued for it.
#include <algorithm>
#include <cstdlib>

#include "user/input_internal.h"
#include "user/internal.h"
#include "user/queue.h"

namespace zq::user {
namespace {

// The last button-down that may become the first half of a double click.
struct LastDown {
    HWND hwnd;
    int button = -1;
    DWORD time = 0;
    POINT pt{0, 0};
};
LastDown& Last() {
    static LastDown last;
    return last;
}

bool InDisabledWindow(const Window* w) {
    for (; w && w != Desktop(); w = w->parent)
        if (w->style & WS_DISABLED) return true;
    return false;
}

// What lies under a window that is transparent to hit testing: the next shown sibling
// below it under the point, else its parent (nothing below a top-level window).
Window* WindowBelow(Window* w, POINT screen) {
    Window* parent = w->parent;
    if (!parent) return nullptr;
    auto it = std::find(parent->children.begin(), parent->children.end(), w);
    if (it != parent->children.end())
        for (++it; it != parent->children.end(); ++it) {
            Window* s = *it;
            const RECT r = WindowRectOnScreen(s);
            if (!s->visible() || !PtInRect(&r, screen)) continue;
            if ((s->style & WS_DISABLED) && s->child()) return parent;
            return DeepestWindowAt(s, screen);
        }
    return parent == Desktop() ? nullptr : parent;
}

struct Target {
    HWND hwnd;
    int hit = HTNOWHERE;
    bool captured = false;
};
enum class Found { Nobody, Disabled, Window };

// Who gets a mouse event at a point: the capture window, else the window under the point
// that does not answer WM_NCHITTEST with HTTRANSPARENT.
Found FindTarget(POINT screen, Target& t) {
    if (Window* capture = FindWin(GetCapture())) {
        t = {HandleOf(capture), HTCLIENT, true};
        return Found::Window;
    }
    Window* w = FindWin(WindowFromPoint(screen));
    for (int guard = 0; w && guard < 256; ++guard) {
        if (InDisabledWindow(w)) return Found::Disabled;
        const HWND hwnd = HandleOf(w);
        const LRESULT answer = SendMessage(hwnd, WM_NCHITTEST, 0, MAKELONG(screen.x, screen.y));
        w = FindWin(hwnd);
        if (!w) return Found::Nobody;
        const int hit = static_cast<short>(LOWORD(answer));
        if (hit != HTTRANSPARENT) {
            t = {hwnd, hit, false};
            return Found::Window;
        }
        w = WindowBelow(w, screen);
    }
    return Found::Nobody;
}

// Whether a button-down is the second of a double click: the same button in the same
// window within the double-click time and box of the first. The pair ends there, so a
// third click starts afresh.
bool IsSecondClick(HWND hwnd, MouseButton button, DWORD time, POINT pt) {
    LastDown& last = Last();
    const bool second = last.button == static_cast<int>(button) && last.hwnd == hwnd &&
                        time - last.time <= GetDoubleClickTime() &&
                        std::abs(pt.x - last.pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                        std::abs(pt.y - last.pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    last = second ? LastDown{} : LastDown{hwnd, static_cast<int>(button), time, pt};
    return second;
}

bool TakesDoubleClicks(HWND hwnd) {
    const Window* w = FindWin(hwnd);
    return w && w->windowClass && (w->windowClass->style & CS_DBLCLKS);
}

// A button-down in a window whose top-level window is not active: the window decides with
// WM_MOUSEACTIVATE whether the click activates and whether it is then dropped. Returns
// whether the click goes on to the window.
//
// A window docked into another program's window is a child there, and whether the window
// it lives in is active is that program's to know: every button-down in it asks, so that
// the docked program hears of each click into it (a rack unit tells its rack so).
bool MouseActivate(const Target& t, UINT message) {
    Window* top = TopLevelOf(FindWin(t.hwnd));
    if (!top || (HandleOf(top) == GetActiveWindow() && !top->foreignParent)) return true;
    const HWND topHandle = HandleOf(top);
    const LRESULT answer = SendMessage(t.hwnd, WM_MOUSEACTIVATE, static_cast<WPARAM>(topHandle),
                                       MAKELONG(t.hit, message));
    if (answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT)
        if (Window* again = FindWin(topHandle)) ActivateWindow(again, WA_CLICKACTIVE);
    return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT && FindWin(t.hwnd);
}

// WM_SETCURSOR before each mouse message, unless the mouse is captured; false when the
// window went away meanwhile.
bool SetCursorFor(const Target& t, UINT message) {
    if (t.captured) return true;
    SendMessage(t.hwnd, WM_SETCURSOR, static_cast<WPARAM>(t.hwnd), MAKELONG(t.hit, message));
    return FindWin(t.hwnd) != nullptr;
}

// Client messages carry the MK_* flags and the point in client coordinates (16-bit signed
// each), non-client ones the hit code and the screen point. False when the window is gone.
bool Post(const Target& t, UINT message, POINT screen, DWORD time) {
    const Window* w = FindWin(t.hwnd);
    if (!w) return false;
    MSG msg{t.hwnd, message, 0, 0, time, screen};
    if (t.hit == HTCLIENT) {
        const POINT origin = ClientOriginOnScreen(w);
        msg.wParam = MouseKeyFlags();
        msg.lParam = MAKELONG(screen.x - origin.x, screen.y - origin.y);
    } else {
        msg.wParam = static_cast<WPARAM>(t.hit);
        msg.lParam = MAKELONG(screen.x, screen.y);
    }
    PostInput(msg);
    return true;
}

}  // namespace

void RouteMouseMove(POINT screen) {
    const DWORD time = QueueTime();
    Target t;
    if (FindTarget(screen, t) != Found::Window) return;
    // HTERROR asks for no message: only the cursor hears of it.
    if (!SetCursorFor(t, WM_MOUSEMOVE) || t.hit == HTERROR) return;
    Post(t, t.hit == HTCLIENT ? WM_MOUSEMOVE : WM_NCMOUSEMOVE, screen, time);
}

void RouteMouseButton(MouseButton button, bool down, POINT screen) {
    const ButtonMessages& m = MessagesOf(button);
    const DWORD time = QueueTime();
    // When no message carries the change, the state of the message being processed takes
    // it at once.
    auto undelivered = [&] { PressKey(KeyTable::Queue, m.vk, PhysicalButton(m.vk), down); };
    Target t;
    const Found found = FindTarget(screen, t);
    if (found != Found::Window) {
        if (found == Found::Disabled && down) MessageBeep(0);
        undelivered();
        return;
    }
    // WM_MOUSEACTIVATE and WM_SETCURSOR name the button's own message, the one the mouse
    // made before it became a non-client message or a double click.
    const UINT raw = m.client + (down ? 0 : 1);
    const bool client = t.hit == HTCLIENT;
    UINT message = (client ? m.client : m.nonClient) + (down ? 0 : 1);
    // Non-client double clicks come whatever the class says.
    if (down && IsSecondClick(t.hwnd, button, time, screen) && (!client || TakesDoubleClicks(t.hwnd))) message += 2;
    const bool delivered = (!down || t.captured || MouseActivate(t, raw)) && SetCursorFor(t, raw) &&
                           t.hit != HTERROR && Post(t, message, screen, time);
    if (!delivered) undelivered();
}

}  // namespace zq::user
