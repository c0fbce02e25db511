// DefWindowProc's part for the mouse on the frame, system commands, cursor shapes,
// click activation and system keys.
//
// The caption's boxes act when pressed rather than when released: there is no tracking
// of the button while it is held down.
#include "user/backend.h"
#include "user/internal.h"
#include "user/window_impl.h"

namespace zq::user {
namespace {

POINT PointOf(LPARAM lParam) { return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }

bool IsTopLevel(const Window* w) { return w->parent == Desktop(); }

// A child window in the Windows sense: one that asks its parent before it decides.
Window* AskableParent(const Window* w) { return w->child() && w->parent && w->parent != Desktop() ? w->parent : nullptr; }

void SystemCommand(Window* w, WPARAM command, LPARAM lParam) {
    const HWND hwnd = HandleOf(w);
    switch (command & 0xFFF0) {
    case SC_CLOSE:
        if (!(w->windowClass && (w->windowClass->style & CS_NOCLOSE))) SendMessage(hwnd, WM_CLOSE, 0, 0);
        break;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); break;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
    case SC_MOVE:
        if (IsTopLevel(w)) {
            POINT at{};
            GetCursorPos(&at);
            Backend().BeginCaptionDrag(w, at);
        }
        break;
    case SC_MOUSEMENU: TrackMenuWithMouse(w, static_cast<int>(command & 0x000F), PointOf(lParam)); break;
    case SC_KEYMENU: TrackMenuWithKey(w, static_cast<BYTE>(lParam)); break;
    default: break;  // sizing and the rest have nothing to do here yet
    }
}

// The command a click on a caption box or a frame edge gives.
UINT CommandForHit(const Window* w, int hit) {
    switch (hit) {
    case HTREDUCE: return SC_MINIMIZE;
    case HTZOOM: return (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE;
    case HTSYSMENU:
    case HTMENU: return SC_MOUSEMENU + static_cast<UINT>(hit);
    default:
        if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT) return SC_SIZE + static_cast<UINT>(hit - HTLEFT + 1);
        return 0;
    }
}

LRESULT ButtonDown(Window* w, int hit, LPARAM lParam) {
    const HWND hwnd = HandleOf(w);
    if (hit == HTVSCROLL || hit == HTHSCROLL) {
        TrackScrollBar(w, hit == HTVSCROLL ? SB_VERT : SB_HORZ, PointOf(lParam));
        return 0;
    }
    if (hit == HTCAPTION) {
        if (!IsTopLevel(w)) return 0;
        if (GetActiveWindow() != hwnd) {
            ActivateWindow(w, WA_CLICKACTIVE);
            if (FindWin(hwnd) != w) return 0;
        }
        Backend().BeginCaptionDrag(w, PointOf(lParam));
        return 0;
    }
    if (UINT command = CommandForHit(w, hit)) SendMessage(hwnd, WM_SYSCOMMAND, static_cast<WPARAM>(command), lParam);
    return 0;
}

LRESULT DoubleClick(Window* w, int hit, LPARAM lParam) {
    // A quick second press on a scroll bar scrolls again.
    if (hit == HTVSCROLL || hit == HTHSCROLL) return ButtonDown(w, hit, lParam);
    const HWND hwnd = HandleOf(w);
    UINT command = 0;
    if (hit == HTCAPTION) {
        if (w->style & WS_MINIMIZE) command = SC_RESTORE;
        else if (w->style & WS_MAXIMIZEBOX) command = (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE;
    } else if (hit == HTSYSMENU) {
        command = SC_CLOSE;
    }
    if (command) SendMessage(hwnd, WM_SYSCOMMAND, static_cast<WPARAM>(command), lParam);
    return 0;
}

LPCSTR CursorForHit(int hit) {
    switch (hit) {
    case HTLEFT:
    case HTRIGHT: return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM: return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return IDC_SIZENESW;
    default: return IDC_ARROW;
    }
}

bool IsButtonDown(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

// The parent chain is asked first, so that a parent may choose the cursor for everything
// inside it. A window only sets a cursor for itself: asked about a child, it passes.
LRESULT SetCursorFor(Window* w, WPARAM wParam, LPARAM lParam) {
    const HWND hwnd = HandleOf(w);
    if (Window* parent = AskableParent(w)) {
        if (SendMessage(HandleOf(parent), WM_SETCURSOR, wParam, lParam)) return TRUE;
        if (FindWin(hwnd) != w) return TRUE;
    }
    if (HWND(wParam) != hwnd) return FALSE;
    const int hit = static_cast<short>(LOWORD(lParam));
    if (hit == HTERROR) {
        if (IsButtonDown(HIWORD(lParam))) MessageBeep(0);
        return FALSE;
    }
    if (hit == HTCLIENT) {
        const HCURSOR cursor = w->windowClass ? w->windowClass->cursor : HCURSOR();
        // A class without a cursor leaves the shape to the program.
        if (!cursor) return FALSE;
        SetCursor(cursor);
        return TRUE;
    }
    SetCursor(LoadCursor(HINSTANCE(), CursorForHit(hit)));
    return TRUE;
}

LRESULT MouseActivate(Window* w, WPARAM wParam, LPARAM lParam) {
    if (Window* parent = AskableParent(w))
        if (LRESULT answer = SendMessage(HandleOf(parent), WM_MOUSEACTIVATE, wParam, lParam)) return answer;
    return MA_ACTIVATE;
}

constexpr DWORD kAltDown = 1u << 29;  // a key message's context bit

LRESULT SystemKeyDown(Window* w, WPARAM key, LPARAM lParam) {
    NoteMenuKey(w, WM_SYSKEYDOWN, key, lParam);
    if (key == VK_F4 && (static_cast<DWORD>(lParam) & kAltDown))
        if (Window* top = TopLevelOf(w)) SendMessage(HandleOf(top), WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
}

// Alt with a character opens the menu item of that mnemonic (Alt+Space the system menu);
// Alt+Tab and Alt+Esc switch windows. A system key without Alt (no focus) only beeps.
LRESULT SystemCharacter(Window* w, WPARAM character, LPARAM lParam) {
    if (!(static_cast<DWORD>(lParam) & kAltDown)) {
        MessageBeep(0);
    } else if (character != VK_TAB && character != VK_ESCAPE) {
        if (Window* top = TopLevelOf(w))
            SendMessage(HandleOf(top), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(character & 0xFF));
    }
    return 0;
}

}  // namespace

LRESULT DefNonClientAndSystem(Window* w, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    switch (message) {
    case WM_SYSCOMMAND: SystemCommand(w, wParam, lParam); return 0;
    case WM_NCLBUTTONDOWN: return ButtonDown(w, static_cast<short>(wParam), lParam);
    case WM_NCLBUTTONDBLCLK: return DoubleClick(w, static_cast<short>(wParam), lParam);
    case WM_SETCURSOR: return SetCursorFor(w, wParam, lParam);
    case WM_MOUSEACTIVATE: return MouseActivate(w, wParam, lParam);
    case WM_SYSKEYDOWN: return SystemKeyDown(w, wParam, lParam);
    case WM_SYSKEYUP: NoteMenuKey(w, message, wParam, lParam); return 0;
    case WM_SYSCHAR: return SystemCharacter(w, wParam, lParam);
    case WM_MENUCHAR: return 0;  // no item has the mnemonic: the menu beeps
    default: handled = false; return 0;
    }
}

}  // namespace zq::user
