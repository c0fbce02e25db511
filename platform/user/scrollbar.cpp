// Scroll bars: the range and position of a window's standard bars and of "SCROLLBAR"
// controls, the functions on them, and the control's window procedure (its keyboard
// interface included).
//
// A standard bar appears when SetScrollRange gives it a non-empty range (or ShowScrollBar
// shows it) and goes when the range becomes empty: its style bit changes and the frame is
// recalculated, so the client area shrinks or grows; the window then hears WM_SIZE, as
// Windows sends it when a scroll bar comes or goes. The position is kept inside the range
// but is otherwise the owner's business: a bar never moves its thumb itself.
#include <algorithm>
#include <unordered_set>

#include "kernel/module.h"
#include "user/builtin_classes.h"
#include "user/internal.h"
#include "user/metrics.h"
#include "user/scrollbar_internal.h"

namespace zq::user {
namespace scroll {
namespace {

struct Control {
    State state;
    HFONT font;
};

// The controls' state objects, so that a window is known to be a scroll bar control by
// its state rather than by its class (a program may superclass "SCROLLBAR").
std::unordered_set<const void*>& LiveControls() {
    static std::unordered_set<const void*> live;
    return live;
}

Control* ControlOf(const Window* w) {
    return w && LiveControls().count(w->controlData) ? static_cast<Control*>(w->controlData) : nullptr;
}

int Clamped(int position, const State& s) {
    return std::clamp(position, std::min(s.minimum, s.maximum), std::max(s.minimum, s.maximum));
}

// Shows or hides standard bars by their style bits, recalculating the frame.
void SetBarStyle(Window* w, DWORD bits, bool show) {
    const DWORD style = show ? (w->style | bits) : (w->style & ~bits);
    if (style == w->style) return;
    const HWND hwnd = HandleOf(w);
    const int width = w->clientWidth(), height = w->clientHeight();
    w->style = style;
    SetWindowPos(hwnd, HWND(), 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (FindWin(hwnd) != w || (w->clientWidth() == width && w->clientHeight() == height)) return;
    const WPARAM kind = (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    SendMessage(hwnd, WM_SIZE, kind, MAKELPARAM(w->clientWidth(), w->clientHeight()));
}

DWORD StyleBitsOf(int bar) {
    switch (bar) {
    case SB_HORZ: return WS_HSCROLL;
    case SB_VERT: return WS_VSCROLL;
    case SB_BOTH: return WS_HSCROLL | WS_VSCROLL;
    default: return 0;
    }
}

// SBS_TOPALIGN and the like give the bar its standard thickness at one edge of the
// rectangle it was created with.
void Align(Window* w) {
    const DWORD style = w->style;
    if (style & SBS_SIZEBOX) return;
    RECT r = w->windowRect;
    if (style & SBS_VERT) {
        if (style & SBS_LEFTALIGN) r.right = r.left + metrics::kCxVScroll;
        else if (style & SBS_RIGHTALIGN) r.left = r.right - metrics::kCxVScroll;
        else return;
    } else {
        if (style & SBS_TOPALIGN) r.bottom = r.top + metrics::kCyHScroll;
        else if (style & SBS_BOTTOMALIGN) r.top = r.bottom - metrics::kCyHScroll;
        else return;
    }
    MoveWindow(HandleOf(w), r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
}

// The keyboard interface of a focused control: a scroll code while a key is down, and
// SB_ENDSCROLL when it comes up.
LRESULT Key(Window* w, WPARAM key, bool down) {
    int code;
    switch (key) {
    case VK_UP:
    case VK_LEFT: code = SB_LINEUP; break;
    case VK_DOWN:
    case VK_RIGHT: code = SB_LINEDOWN; break;
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_END: code = SB_BOTTOM; break;
    default: return 0;
    }
    Notify(w, SB_CTL, down ? code : SB_ENDSCROLL, 0);
    return 0;
}

LRESULT ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = FindWin(hwnd);
    if (!w) return 0;
    Control* c = ControlOf(w);
    switch (message) {
    case WM_CREATE:
        if (!c) {
            c = new Control;
            LiveControls().insert(c);
            w->controlData = c;
        }
        Align(w);
        return 0;
    case WM_NCDESTROY:
        if (c) {
            LiveControls().erase(c);
            delete c;
            w->controlData = nullptr;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_ERASEBKGND: return 1;  // the paint covers everything
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(hwnd, &ps)) PaintControl(w, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if ((w->style & WS_TABSTOP) && GetFocus() != hwnd) {
            SetFocus(hwnd);
            if (FindWin(hwnd) != w) return 0;
        }
        POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ClientToScreen(hwnd, &p);
        TrackScrollBar(w, SB_CTL, p);
        return 0;
    }
    case WM_KEYDOWN: return Key(w, wParam, true);
    case WM_KEYUP: return Key(w, wParam, false);
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: RedrawBar(w, SB_CTL); return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_SETFONT:
        if (c) c->font = HFONT(wParam);
        return 0;
    case WM_GETFONT: return c ? static_cast<LRESULT>(static_cast<WORD>(c->font)) : 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

bool IsScrollBarControl(const Window* w) { return ControlOf(w) != nullptr; }

State* StateOf(Window* w, int bar) {
    if (!w) return nullptr;
    if (bar == SB_HORZ || bar == SB_VERT) return &w->scrollBars[bar];
    if (bar == SB_CTL)
        if (Control* c = ControlOf(w)) return &c->state;
    return nullptr;
}

void Notify(Window* w, int bar, int code, int position) {
    const HWND hwnd = HandleOf(w);
    const UINT message = IsVertical(w, bar) ? WM_VSCROLL : WM_HSCROLL;
    if (bar != SB_CTL) {
        SendMessage(hwnd, message, static_cast<WPARAM>(code), MAKELONG(position, 0));
        return;
    }
    if (const HWND owner = GetParent(hwnd))
        SendMessage(owner, message, static_cast<WPARAM>(code), MAKELONG(position, static_cast<WORD>(hwnd)));
}

}  // namespace scroll

void RegisterScrollBarClass() {
    g_drawScrollBar = DrawScrollBar;
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = scroll::ScrollBarProc;
    wc.hInstance = kernel::ProgramInstance();
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.lpszClassName = "SCROLLBAR";
    RegisterClass(&wc);
}

}  // namespace zq::user

using namespace zq::user;
using namespace zq::user::scroll;

int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw) {
    Window* w = FindWin(hwnd);
    State* s = StateOf(w, bar);
    if (!s) return 0;
    const int old = s->position;
    s->position = Clamped(position, *s);
    if (redraw && s->position != old) RedrawBar(w, bar);
    return old;
}

int GetScrollPos(HWND hwnd, int bar) {
    const State* s = StateOf(FindWin(hwnd), bar);
    return s ? s->position : 0;
}

void SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, BOOL redraw) {
    Window* w = FindWin(hwnd);
    State* s = StateOf(w, bar);
    if (!s) return;
    const State before = *s;
    s->minimum = minimum;
    s->maximum = maximum;
    s->position = Clamped(s->position, *s);
    if (bar != SB_CTL) {
        const bool wanted = minimum != maximum;
        if (wanted != IsShown(w, bar)) {
            SetBarStyle(w, StyleBitsOf(bar), wanted);
            return;
        }
    }
    const bool changed = before.minimum != s->minimum || before.maximum != s->maximum || before.position != s->position;
    if (redraw && changed) RedrawBar(w, bar);
}

void GetScrollRange(HWND hwnd, int bar, LPINT minimum, LPINT maximum) {
    Window* w = FindWin(hwnd);
    const State* s = StateOf(w, bar);
    const bool known = s && IsShown(w, bar);
    if (minimum) *minimum = known ? s->minimum : 0;
    if (maximum) *maximum = known ? s->maximum : 0;
}

void ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    Window* w = FindWin(hwnd);
    if (!w || w == Desktop()) return;
    if (bar == SB_CTL) {
        if (IsScrollBarControl(w)) ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
        return;
    }
    if (const DWORD bits = StyleBitsOf(bar)) SetBarStyle(w, bits, show != FALSE);
}

BOOL EnableScrollBar(HWND hwnd, int bar, UINT arrows) {
    Window* w = FindWin(hwnd);
    if (!w) return FALSE;
    const int first = bar == SB_BOTH ? SB_HORZ : bar, last = bar == SB_BOTH ? SB_VERT : bar;
    bool changed = false;
    for (int b = first; b <= last; ++b) {
        State* s = StateOf(w, b);
        if (!s) continue;
        const UINT wanted = arrows & ESB_DISABLE_BOTH;
        if (s->disabledArrows == wanted) continue;
        s->disabledArrows = wanted;
        changed = true;
        RedrawBar(w, b);
    }
    return changed;
}
