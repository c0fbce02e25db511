// Showing windows: ShowWindow's commands, minimizing, maximizing and restoring, and the
// placement a program saves and restores.
#include <algorithm>

#include "user/foreign.h"
#include "user/internal.h"
#include "user/metrics.h"

namespace zq::user {

MINMAXINFO DefaultMinMaxInfo(const Window* w) {
    const Window* parent = w && w->parent ? w->parent : Desktop();
    const SIZE area{parent->clientWidth(), parent->clientHeight()};
    const SIZE frame = w ? metrics::FrameSize(w->style, w->exStyle) : SIZE{0, 0};
    MINMAXINFO info{};
    info.ptMaxSize = {area.cx + 2 * frame.cx, area.cy + 2 * frame.cy};
    info.ptMaxPosition = {-frame.cx, -frame.cy};
    if (w && (w->maxPosition.x != -1 || w->maxPosition.y != -1)) info.ptMaxPosition = w->maxPosition;
    info.ptMinTrackSize = {metrics::kCxMinTrack, metrics::kCyMinTrack};
    info.ptMaxTrackSize = info.ptMaxSize;
    return info;
}

namespace {

constexpr DWORD kStateBits = WS_MINIMIZE | WS_MAXIMIZE;

bool Contains(const Window* root, const Window* w) {
    for (; w; w = w->parent)
        if (w == root) return true;
    return false;
}

// Where an icon goes that has no place of its own: the first free slot of a grid along the
// bottom of the parent's client area (the screen), rows filling upwards.
POINT IconSlot(const Window* w) {
    const Window* parent = w->parent ? w->parent : Desktop();
    const int perRow = std::max(1, parent->clientWidth() / metrics::kCxIconSpacing);
    for (int slot = 0;; ++slot) {
        const POINT p{(slot % perRow) * metrics::kCxIconSpacing + (metrics::kCxIconSpacing - metrics::kCxIcon) / 2,
                      parent->clientHeight() - (slot / perRow + 1) * metrics::kCyIconSpacing +
                          (metrics::kCyIconSpacing - metrics::kCyIcon) / 2};
        bool taken = false;
        for (const Window* s : parent->children)
            if (s != w && (s->style & WS_MINIMIZE) && s->windowRect.left == p.x && s->windowRect.top == p.y)
                taken = true;
        if (!taken || slot > 4096) return p;
    }
}

// The restored rectangle is recorded when the window leaves the normal state (or when it
// was created minimized or maximized and none is known yet).
void RecordNormal(Window* w) {
    if (!(w->style & kStateBits) || IsRectEmpty(&w->normalRect)) w->normalRect = w->windowRect;
}

RECT MinimizedRect(Window* w) {
    RecordNormal(w);
    if (!(w->style & WS_MINIMIZE)) w->restoreToMaximized = (w->style & WS_MAXIMIZE) != 0;
    if (w->minPosition.x == -1 && w->minPosition.y == -1) w->minPosition = IconSlot(w);
    w->style = (w->style & ~WS_MAXIMIZE) | WS_MINIMIZE;
    const POINT p = w->minPosition;
    return {p.x, p.y, p.x + metrics::kCxIcon, p.y + metrics::kCyIcon};
}

// False when the window went away while its procedure was asked for its limits.
bool MaximizedRect(Window* w, RECT& rect) {
    RecordNormal(w);
    HWND hwnd = HandleOf(w);
    MINMAXINFO info = DefaultMinMaxInfo(w);
    SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    if (FindWin(hwnd) != w) return false;
    w->maxPosition = info.ptMaxPosition;
    w->restoreToMaximized = false;
    w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
    rect = {info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxPosition.x + info.ptMaxSize.x,
            info.ptMaxPosition.y + info.ptMaxSize.y};
    return true;
}

// A minimized window that was maximized before comes back maximized.
bool RestoredRect(Window* w, RECT& rect) {
    if ((w->style & WS_MINIMIZE) && w->restoreToMaximized) return MaximizedRect(w, rect);
    w->style &= ~kStateBits;
    rect = w->normalRect;
    return true;
}

// The top-level window that takes activation from one being minimized.
Window* NextToActivate(const Window* leaving) {
    for (Window* c : Desktop()->children)
        if (c != leaving && c->visible() && !(c->style & WS_DISABLED) && !Contains(leaving, c->owner)) return c;
    return nullptr;
}

// An icon has no focus: keys go to the active window (as system keys) meanwhile.
void DropFocusInto(Window* w) {
    Window* focus = FindWin(GetFocus());
    if (!focus || !Contains(w, focus)) return;
    SetFocus(w->child() ? HandleOf(w->parent) : HWND());
}

}  // namespace

}  // namespace zq::user

using namespace zq::user;

BOOL ShowWindow(HWND hwnd, int command) {
    Window* w = FindWin(hwnd);
    if (!w && IsForeignWindow(hwnd))
        return static_cast<BOOL>(CallForeign(ForeignOp::ShowWindow, static_cast<uint16_t>(hwnd), {command}));
    if (!w || w == Desktop()) return FALSE;
    const BOOL wasVisible = w->visible() ? TRUE : FALSE;
    const bool child = w->child();

    enum class State { Keep, Minimize, Maximize, Restore } state = State::Keep;
    bool activate = true;
    switch (command) {
        case SW_HIDE:
            if (!wasVisible) return FALSE;
            SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
            if (FindWin(hwnd) != w) return wasVisible;
            SetWindowPos(hwnd, HWND(), 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return wasVisible;
        case SW_SHOWMINIMIZED: state = State::Minimize; break;
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE: state = State::Minimize, activate = false; break;
        case SW_SHOWMAXIMIZED: state = State::Maximize; break;
        case SW_SHOWNORMAL:
        case SW_RESTORE: state = State::Restore; break;
        case SW_SHOWNOACTIVATE: state = State::Restore, activate = false; break;
        case SW_SHOW: break;
        case SW_SHOWNA: activate = false; break;
        default: return wasVisible;
    }
    if (state == State::Restore && !(w->style & kStateBits)) state = State::Keep;

    const bool wasActive = GetActiveWindow() == hwnd;
    if (!wasVisible) {
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (FindWin(hwnd) != w) return wasVisible;
    }

    UINT flags = SWP_SHOWWINDOW;
    // Children are shown where they are in the z-order; so is what is shown without
    // activation. The rest comes to the top and is activated.
    if (child || !activate) flags |= SWP_NOZORDER | SWP_NOACTIVATE;
    if (state == State::Keep) {
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, flags | SWP_NOMOVE | SWP_NOSIZE);
        return wasVisible;
    }

    const DWORD oldState = w->style & kStateBits;
    RECT rect{};
    if (state == State::Minimize) rect = MinimizedRect(w);
    else if (!(state == State::Maximize ? MaximizedRect(w, rect) : RestoredRect(w, rect))) return wasVisible;
    if (state == State::Minimize) DropFocusInto(w);
    if (FindWin(hwnd) != w) return wasVisible;
    const bool changed = oldState != (w->style & kStateBits);
    if (changed) SetWindowPosForState(w, HWND_TOP, rect, flags | SWP_FRAMECHANGED);
    else SetWindowPos(hwnd, HWND_TOP, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, flags);

    // SW_MINIMIZE hands activation to the next top-level window.
    if (command == SW_MINIMIZE && wasActive && !child && FindWin(hwnd) == w)
        if (Window* next = NextToActivate(w)) ActivateWindow(next, WA_ACTIVE);
    return wasVisible;
}

BOOL IsIconic(HWND hwnd) {
    const Window* w = FindWin(hwnd);
    if (!w && IsForeignWindow(hwnd)) return static_cast<BOOL>(CallForeign(ForeignOp::IsIconic, static_cast<uint16_t>(hwnd)));
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
    const Window* w = FindWin(hwnd);
    return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT FAR* placement) {
    const Window* w = FindWin(hwnd);
    if (!w || !placement) return FALSE;
    WINDOWPLACEMENT p{};
    p.length = sizeof(WINDOWPLACEMENT);
    const bool minimized = (w->style & WS_MINIMIZE) != 0, maximized = (w->style & WS_MAXIMIZE) != 0;
    // A hidden window reports the state it will show in, so a saved placement restored
    // later does not hide the window.
    p.showCmd = minimized ? SW_SHOWMINIMIZED : maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    if (minimized && w->restoreToMaximized) p.flags |= WPF_RESTORETOMAXIMIZED;
    p.ptMinPosition = w->minPosition;
    p.ptMaxPosition = w->maxPosition;
    p.rcNormalPosition = (minimized || maximized) ? w->normalRect : w->windowRect;
    *placement = p;
    return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT FAR* placement) {
    Window* w = FindWin(hwnd);
    if (!w || w == Desktop() || !placement || placement->length != sizeof(WINDOWPLACEMENT)) return FALSE;
    const WINDOWPLACEMENT p = *placement;
    if (p.flags & WPF_SETMINPOSITION) w->minPosition = p.ptMinPosition;
    w->maxPosition = p.ptMaxPosition;
    const RECT& r = p.rcNormalPosition;
    if (w->style & kStateBits) {
        w->normalRect = r;
    } else {
        SetWindowPos(hwnd, HWND(), r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
        if (FindWin(hwnd) != w) return FALSE;
    }
    // Whether an icon comes back maximized is the placement's to say, also for a window
    // minimized by what follows.
    const bool restoreToMaximized = (p.flags & WPF_RESTORETOMAXIMIZED) != 0;
    if (w->style & WS_MINIMIZE) w->restoreToMaximized = restoreToMaximized;
    ShowWindow(hwnd, static_cast<int>(p.showCmd));
    if (FindWin(hwnd) == w && (w->style & WS_MINIMIZE)) w->restoreToMaximized = restoreToMaximized;
    return TRUE;
}
