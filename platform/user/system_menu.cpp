// The system menu: each window's own copy of the standard one, which programs extend, and
// the states of its standard items, which follow the window's style and state.
//
// As in Windows 3.1, a window with a dialog frame and neither a minimize nor a maximize
// box (a dialog, a message box) gets the short menu of Move and Close; every other window
// the full one, whose items its style cannot do are greyed. The task list's "Switch To"
// has no place here: the desktop around the programs is not ours.
#include "user/internal.h"
#include "user/menu_internal.h"
#include "user/metrics.h"

namespace zq::user {
namespace {

bool WantsShortMenu(const Window* w) {
    return metrics::HasDialogFrame(w->style, w->exStyle) && !(w->style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
}

HMENU MakeStandardSystemMenu(const Window* w) {
    const HMENU menu = CreatePopupMenu();
    if (Menu* m = FindMenu(menu)) m->system = true;
    if (WantsShortMenu(w)) {
        AppendMenu(menu, MF_STRING, SC_MOVE, "&Move");
        AppendMenu(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
        return menu;
    }
    AppendMenu(menu, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenu(menu, MF_STRING, SC_MOVE, "&Move");
    AppendMenu(menu, MF_STRING, SC_SIZE, "&Size");
    AppendMenu(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenu(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    return menu;
}

}  // namespace

void UpdateSystemMenuStates(Window* w, HMENU systemMenu) {
    const DWORD style = w->style;
    const bool minimized = (style & WS_MINIMIZE) != 0, maximized = (style & WS_MAXIMIZE) != 0;
    const bool noClose = w->windowClass && (w->windowClass->style & CS_NOCLOSE);
    const struct {
        UINT command;
        bool allowed;
    } states[] = {
        {SC_RESTORE, minimized || maximized},
        {SC_MOVE, !maximized},
        {SC_SIZE, (style & WS_THICKFRAME) && !minimized && !maximized},
        {SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !minimized},
        {SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !maximized},
        {SC_CLOSE, !noClose},
    };
    // The items a program took out stay out: EnableMenuItem finds nothing for them.
    for (const auto& s : states) EnableMenuItem(systemMenu, s.command, MF_BYCOMMAND | (s.allowed ? MF_ENABLED : MF_GRAYED));
}

HMENU SystemMenuFor(Window* w) {
    if (!(w->style & WS_SYSMENU)) return HMENU();
    if (!FindMenu(w->systemMenu)) w->systemMenu = MakeStandardSystemMenu(w);
    UpdateSystemMenuStates(w, w->systemMenu);
    return w->systemMenu;
}

}  // namespace zq::user

using namespace zq::user;

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    Window* w = FindWin(hwnd);
    if (!w || w == Desktop()) return HMENU();
    if (revert) {
        DestroyMenu(w->systemMenu);
        w->systemMenu = HMENU();
        return HMENU();
    }
    return SystemMenuFor(w);
}
