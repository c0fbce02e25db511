// The rack-unit protocol on the applet's side: docking, visibility, mouse activation, and
// the frame's part of the window procedure.
#include "frame/frame.h"
#include "widgets/zqwidg.h"

namespace zq::frame {
namespace {

bool IsRackWindow(HWND window) {
    char name[32] = "";
    return IsWindow(window) && GetClassName(window, name, sizeof name) > 0 && lstrcmpi(name, RACK_CLASS) == 0;
}

}  // namespace

HWND FirstEnabledTabStop(HWND main) {
    for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const LONG style = GetWindowLong(child, GWL_STYLE);
        if ((style & WS_TABSTOP) && !(style & WS_DISABLED)) return child;
    }
    return HWND();
}

LRESULT FrameDock(HWND main, HWND rack) {
    const AppletTable& t = *g_frame.table;
    if (IsDocked()) return g_frame.host == rack ? 1 : 0;
    // Only a rack's window is a home: anything else would leave the applet hidden with
    // no parent to show it.
    if (!IsRackWindow(rack)) return 0;
    ShowWindow(main, SW_HIDE);
    // A child window has no menu bar; the rack shows the applet's menu from its own copy.
    g_frame.detachedMenu = GetMenu(main);
    SetMenu(main, HMENU());
    SetWindowLong(main, GWL_STYLE, WS_CHILD);
    SetWindowLong(main, GWL_EXSTYLE, 0);
    SetWindowWord(main, GWW_ID, static_cast<WORD>(UnitChildId(t.slot)));
    SetParent(main, rack);
    // Without caption and menu bar the client area is the whole window now: measured anew
    // and painted anew, so no pixel of the old frame stays in it.
    SetWindowPos(main, HWND(), 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(main, nullptr, TRUE);
    KillTimer(main, TIMER_TICK);
    g_frame.host = rack;
    if (t.dockedShowsItself) {
        SetWindowPos(main, HWND(), t.dockedPosition.x, t.dockedPosition.y, t.dockedSize.cx, t.dockedSize.cy,
                     SWP_NOZORDER);
        ShowWindow(main, SW_SHOW);
    }
    if (g_frame.hooks.docked) g_frame.hooks.docked(main);
    return 1;
}

void FrameActivate(HWND main, WPARAM state, LPARAM lParam) {
    if (HIWORD(lParam) != 0) return;  // minimized
    if (state == WA_INACTIVE) {
        g_frame.savedFocus = GetFocus();
        return;
    }
    HWND focus = g_frame.savedFocus;
    if (!focus || !IsWindow(focus) || !IsChild(main, focus)) focus = GetDlgItem(main, g_frame.table->defaultFocusId);
    // A control that Full Size has disabled cannot take keys: the first enabled tab stop does.
    if (focus && !IsWindowEnabled(focus)) focus = FirstEnabledTabStop(main);
    if (focus) SetFocus(focus);
}

void FrameInitMenu(HMENU menu) {
    const AppletTable& t = *g_frame.table;
    auto mark = [menu](UINT id, BOOL on) { CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); };
    if (t.fullSize != FullSizeRule::None) mark(IDM_FULLSIZE, g_frame.fullSize);
    mark(IDM_SAVEONEXIT, g_frame.saveOnExit);
    if (t.topmostMenuString) mark(t.topmostCommand, g_frame.topmost);
}

LRESULT FrameDefProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const AppletTable& t = *g_frame.table;
    switch (message) {
    case RACKMSG_DOCK: return FrameDock(hwnd, HWND(wParam));
    case RACKMSG_VISIBLE:
    case RACKMSG_CLOSING: return 0;
    case WM_MOUSEACTIVATE:
        if (IsDocked()) PostMessage(g_frame.host, WM_COMMAND, static_cast<WPARAM>(UnitMenuCommand(t.slot)), 0);
        if (t.mouseActivateNoDefault) return 0;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_ACTIVATE:
        if (t.defaultFocusId == 0) return DefWindowProc(hwnd, message, wParam, lParam);
        FrameActivate(hwnd, wParam, lParam);
        return 0;
    case WM_INITMENU: FrameInitMenu(HMENU(wParam)); return 0;
    case WM_ENDSESSION:
        // The shutdown steps run once, in WM_DESTROY, as at any other end.
        if (t.endsOnEndSession && wParam) DestroyWindow(hwnd);
        return 0;
    case WM_COMMAND:
        if (FrameCommand(hwnd, wParam)) return 0;
        return DefWindowProc(hwnd, message, wParam, lParam);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace zq::frame
