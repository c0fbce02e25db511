// The system menu: each window's own copy of the standard one, which programs extend, and
// the states of its standard items, which follow the window's style and state.
#include "user/internal.h"
#include "user/menu_internal.h"

namespace zq::user {
namespace {

HMENU MakeStandardSystemMenu() {
    const HMENU menu = CreatePopupMenu();
    if (Menu* m = FindMenu(menu)) m->system = true;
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
    for (const auto& s : states) EnableMenuItem(systemMenu, s.command, MF_BYCOMMAND | (s.allowed ? MF_ENABLED : MF_GRAYED));
}

HMENU SystemMenuFor(Window* w) {
    if (!FindMenu(w->systemMenu)) w->systemMenu = MakeStandardSystemMenu();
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
