// A window's own state: its longs and words, extra bytes, procedure, text, and the
// visible and enabled flags.
#include <algorithm>
#include <utility>

#include "user/foreign.h"
#include "user/internal.h"
#include "user/window_impl.h"

namespace zq::user {
namespace {

// Extra bytes, bounds-checked: `size` bytes at a non-negative index.
bool ExtraFits(const Window& w, int index, size_t size) {
    return index >= 0 && static_cast<size_t>(index) + size <= w.extra.size();
}

uint32_t ReadExtra(const Window& w, int index, size_t size) {
    uint32_t v = 0;
    for (size_t i = size; i-- > 0;) v = (v << 8) | w.extra[static_cast<size_t>(index) + i];
    return v;
}

void WriteExtra(Window& w, int index, size_t size, uint32_t value) {
    for (size_t i = 0; i < size; ++i) w.extra[static_cast<size_t>(index) + i] = static_cast<uint8_t>(value >> (8 * i));
}

// GWW_HWNDPARENT: a child's parent, a top-level window's owner.
HWND ParentWord(const Window& w) {
    if (w.foreignParent) return w.foreignParent;
    return w.child() ? HandleOf(w.parent) : HandleOf(w.owner);
}

LONG ForeignState(ForeignOp op, HWND hwnd, LONG arg = 0) {
    return IsForeignWindow(hwnd) ? CallForeign(op, static_cast<uint16_t>(hwnd), {arg}) : 0;
}

}  // namespace
}  // namespace zq::user

using namespace zq::user;

LONG GetWindowLong(HWND hwnd, int index) {
    const Window* w = FindWin(hwnd);
    if (!w) return ForeignState(ForeignOp::GetWindowLong, hwnd, index);
    if (index >= 0) return ExtraFits(*w, index, 4) ? static_cast<LONG>(ReadExtra(*w, index, 4)) : 0;
    switch (index) {
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    default: return 0;  // GWL_WNDPROC: an address does not fit; GetWindowProc gives it
    }
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    Window* w = FindWin(hwnd);
    if (!w) return 0;
    if (index >= 0) {
        if (!ExtraFits(*w, index, 4)) return 0;
        LONG old = static_cast<LONG>(ReadExtra(*w, index, 4));
        WriteExtra(*w, index, 4, static_cast<uint32_t>(value));
        return old;
    }
    LONG old = GetWindowLong(hwnd, index);
    // Only the bits change, as in Windows: setting WS_VISIBLE does not show the window.
    switch (index) {
    case GWL_STYLE: w->style = static_cast<DWORD>(value); return old;
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); return old;
    default: return 0;
    }
}

WORD GetWindowWord(HWND hwnd, int index) {
    const Window* w = FindWin(hwnd);
    if (!w) return static_cast<WORD>(ForeignState(ForeignOp::GetWindowWord, hwnd, index));
    if (index >= 0) return ExtraFits(*w, index, 2) ? static_cast<WORD>(ReadExtra(*w, index, 2)) : 0;
    switch (index) {
    case GWW_ID: return w->id;
    case GWW_HINSTANCE: return static_cast<WORD>(w->instance);
    case GWW_HWNDPARENT: return static_cast<WORD>(ParentWord(*w));
    default: return 0;
    }
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
    Window* w = FindWin(hwnd);
    if (!w) return 0;
    WORD old = GetWindowWord(hwnd, index);
    if (index >= 0) {
        if (!ExtraFits(*w, index, 2)) return 0;
        WriteExtra(*w, index, 2, value);
        return old;
    }
    switch (index) {
    case GWW_ID: w->id = value; return old;
    case GWW_HINSTANCE: w->instance = HINSTANCE(value); return old;
    case GWW_HWNDPARENT: {
        // A top-level window changes owner; a child moves only through SetParent.
        if (w->child() || w->parent != Desktop()) return 0;
        Window* given = value ? FindWin(HWND(value)) : nullptr;
        if (value && !given) return 0;
        Window* owner = TopLevelOf(given);
        for (const Window* o = owner; o; o = o->owner)
            if (o == w) return 0;  // no window may own itself, even through others
        w->owner = owner;
        return old;
    }
    default: return 0;
    }
}

WNDPROC GetWindowProc(HWND hwnd) {
    const Window* w = FindWin(hwnd);
    return w ? w->proc : nullptr;
}

WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc) {
    Window* w = FindWin(hwnd);
    if (!w || !proc || w == Desktop()) return nullptr;
    return std::exchange(w->proc, proc);
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

int GetWindowText(HWND hwnd, LPSTR text, int size) {
    if (!text || size <= 0) return 0;
    text[0] = '\0';
    if (!FindWin(hwnd) && !IsForeignWindow(hwnd)) return 0;
    const int limit = std::min(size, 0xFFFF);
    LRESULT copied = SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(limit), reinterpret_cast<LPARAM>(text));
    return static_cast<int>(std::clamp<LRESULT>(copied, 0, limit - 1));
}

int GetWindowTextLength(HWND hwnd) {
    if (!FindWin(hwnd) && !IsForeignWindow(hwnd)) return 0;
    return static_cast<int>(std::max<LRESULT>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0), 0));
}

void SetWindowText(HWND hwnd, LPCSTR text) {
    if (FindWin(hwnd) || IsForeignWindow(hwnd)) SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

BOOL IsWindowVisible(HWND hwnd) {
    const Window* w = FindWin(hwnd);
    if (!w) return static_cast<BOOL>(ForeignState(ForeignOp::IsWindowVisible, hwnd));
    return w && IsShownOnScreen(w) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    const Window* w = FindWin(hwnd);
    if (!w) return static_cast<BOOL>(ForeignState(ForeignOp::IsWindowEnabled, hwnd));
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = FindWin(hwnd);
    if (!w) return static_cast<BOOL>(ForeignState(ForeignOp::EnableWindow, hwnd, enable));
    const BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (enable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        SendMessage(hwnd, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        w->style |= WS_DISABLED;
        // A disabled window cannot keep the keyboard, nor can anything inside it.
        if (Window* focus = FindWin(GetFocus()); focus && IsInTree(w, focus)) SetFocus(HWND());
        if (FindWin(hwnd) == w) SendMessage(hwnd, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}
