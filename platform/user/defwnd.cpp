// DefWindowProc: what a window does with the messages its procedure leaves alone.
//
// The frame's mouse handling, system commands, cursors and system keys are in
// defwnd_nonclient.cpp; everything here concerns creation, text, painting and state.
#include <string_view>

#include "user/backend.h"
#include "user/draw3d.h"
#include "user/internal.h"
#include "user/metrics.h"
#include "user/window_impl.h"
#include "zq/bounded.h"

namespace zq::user {
namespace {

// WM_CTLCOLOR's brush: one solid brush of the window colour, made again when the system
// colour has changed since.
HBRUSH WindowColourBrush() {
    static HBRUSH brush;
    static COLORREF colour = CLR_INVALID;
    const COLORREF now = GetSysColor(COLOR_WINDOW);
    if (!brush || now != colour) {
        HBRUSH fresh = CreateSolidBrush(now);
        if (!fresh) return brush;
        if (brush) DeleteObject(brush);
        brush = fresh;
        colour = now;
    }
    return brush;
}

// Fills what the DC may draw into with the class background: a brush, or a system colour
// given as (HBRUSH)(COLOR_* + 1), which FillRect understands. 0 when the class has none,
// so that BeginPaint's caller learns the background is still to be erased.
LRESULT EraseBackground(const Window* w, HDC dc) {
    const HBRUSH background = w->windowClass ? w->windowClass->background : HBRUSH();
    if (!background || !dc) return 0;
    RECT box{};
    GetClipBox(dc, &box);
    FillRect(dc, &box, background);
    return 1;
}

void Paint(HWND hwnd) {
    PAINTSTRUCT ps{};
    if (BeginPaint(hwnd, &ps)) EndPaint(hwnd, &ps);
}

LRESULT SetText(Window* w, LPARAM lParam) {
    auto text = reinterpret_cast<LPCSTR>(lParam);
    w->text.assign(IS_INTRESOURCE(text) ? std::string_view() : std::string_view(text));
    if (w->parent == Desktop()) Backend().TextChanged(w);
    if (metrics::HasCaption(w->style) && IsShownOnScreen(w)) DrawFrame(w);
    return TRUE;
}

// WM_WINDOWPOSCHANGED becomes WM_MOVE and WM_SIZE for what changed: the client area's
// origin in the parent's client coordinates, and its size with the window's state.
void ReportPosition(Window* w, const WINDOWPOS* pos) {
    const HWND hwnd = HandleOf(w);
    if (!pos) return;
    if (!(pos->flags & SWP_NOMOVE)) {
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(w->clientRect.left, w->clientRect.top));
        if (FindWin(hwnd) != w) return;
    }
    if (!(pos->flags & SWP_NOSIZE)) {
        const WPARAM kind = (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED
                            : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                       : SIZE_RESTORED;
        SendMessage(hwnd, WM_SIZE, kind, MAKELPARAM(w->clientWidth(), w->clientHeight()));
    }
}

}  // namespace
}  // namespace zq::user

using namespace zq::user;

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = FindWin(hwnd);
    if (!w) return 0;
    switch (message) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // A name given as an ordinal (a static control's icon) is no text.
        if (cs && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
        return TRUE;
    }
    case WM_NCCALCSIZE:
        // Both forms of the message carry the new window rectangle first.
        if (auto* rect = reinterpret_cast<RECT*>(lParam)) *rect = DefaultClientRect(w, *rect);
        return 0;
    case WM_NCHITTEST:
        return DefaultHitTest(w, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
    case WM_NCPAINT:
        DrawFrame(w);
        return 0;
    case WM_NCACTIVATE:
        // The frame shows the state GetActiveWindow gives, which activation has already
        // changed when it sends this; a hidden window draws it when shown.
        if (IsShownOnScreen(w)) DrawFrame(w);
        return TRUE;
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND:
        return EraseBackground(w, HDC(wParam));
    case WM_PAINT:
    case WM_PAINTICON:
        Paint(hwnd);
        return 0;
    case WM_SETTEXT:
        return SetText(w, lParam);
    case WM_GETTEXT:
        if (!wParam || !lParam) return 0;
        return static_cast<LRESULT>(zq::CopyString(reinterpret_cast<char*>(lParam), wParam, w->text));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
        return TRUE;
    case WM_ACTIVATE:
        if (wParam != WA_INACTIVE && !(w->style & WS_MINIMIZE)) SetFocus(hwnd);
        return 0;
    case WM_WINDOWPOSCHANGED:
        ReportPosition(w, reinterpret_cast<const WINDOWPOS*>(lParam));
        return 0;
    case WM_CTLCOLOR: {
        const HDC dc(wParam);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        // A scroll bar control's track has the scroll bar colour.
        if (HIWORD(lParam) == CTLCOLOR_SCROLLBAR)
            return static_cast<LRESULT>(static_cast<WORD>(SysColorBrush(COLOR_SCROLLBAR)));
        return static_cast<LRESULT>(static_cast<WORD>(WindowColourBrush()));
    }
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
        return -1;  // the list box does what the key does by default
    case WM_CANCELMODE:
        if (GetCapture() == hwnd) ReleaseCapture();
        return 0;
    default: {
        bool handled = false;
        LRESULT result = DefNonClientAndSystem(w, message, wParam, lParam, handled);
        // Everything else (WM_SHOWWINDOW, WM_GETMINMAXINFO, WM_GETDLGCODE, keys …) is 0.
        return handled ? result : 0;
    }
    }
}
