// Accelerator tables: LoadAccelerators from ACCELERATORS resources, and TranslateAccelerator
// turning the keys they list into commands: the menus are initialized as if the user
// opened them, a greyed item's key gives nothing, and the bar item over the command is
// highlighted while it runs (unless the entry says NOINVERT).
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "kernel/handles.h"
#include "kernel/resformat.h"
#include "user/internal.h"
#include "user/menu_internal.h"

namespace zq::user {
namespace {

struct AcceleratorTable {
    std::vector<kernel::AccelEntry> entries;
};

AcceleratorTable* FindTable(HACCEL table) {
    return kernel::Lookup<AcceleratorTable>(static_cast<uint16_t>(table), kernel::HandleKind::Accelerators);
}

// A table is loaded once per resource, as a resource is in 16-bit Windows: programs
// load theirs at start and never free them.
std::map<std::pair<WORD, WORD>, HACCEL>& Loaded() {
    static std::map<std::pair<WORD, WORD>, HACCEL> loaded;
    return loaded;
}

bool Down(int key) { return GetKeyState(key) < 0; }

bool Matches(const kernel::AccelEntry& e, const MSG& msg) {
    if (e.flags & kernel::kAccelVirtKey) {
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
        return e.key == msg.wParam && Down(VK_SHIFT) == ((e.flags & kernel::kAccelShift) != 0) &&
               Down(VK_CONTROL) == ((e.flags & kernel::kAccelControl) != 0) &&
               Down(VK_MENU) == ((e.flags & kernel::kAccelAlt) != 0);
    }
    // A character entry: the character itself, typed with Alt when the entry says so.
    const UINT wanted = (e.flags & kernel::kAccelAlt) ? WM_SYSCHAR : WM_CHAR;
    return msg.message == wanted && e.key == msg.wParam;
}

// Windows 3.1 tells the program about the menu an accelerator's command lies in, as if
// the user were opening it, so that it can set the item's state first: WM_INITMENU for
// the menu, WM_INITMENUPOPUP for the system menu or for each popup down to the item.
void InitMenusAbove(HWND hwnd, HMENU top, UINT id, bool system) {
    SendMessage(hwnd, WM_INITMENU, static_cast<WPARAM>(top), 0);
    if (system) {
        SendMessage(hwnd, WM_INITMENUPOPUP, static_cast<WPARAM>(top), MAKELONG(0, TRUE));
        return;
    }
    HMENU menu = top;
    for (int depth = 0; depth < 16 && IsWindow(hwnd); ++depth) {
        const Menu* m = FindMenu(menu);
        if (!m) return;
        size_t i = 0;
        while (i < m->items.size() && !(m->items[i].popup() && FindItem(m->items[i].submenu, id, MF_BYCOMMAND))) ++i;
        if (i == m->items.size()) return;
        menu = m->items[i].submenu;
        SendMessage(hwnd, WM_INITMENUPOPUP, static_cast<WPARAM>(menu), MAKELONG(i, FALSE));
    }
}

// The bar item the command lies under is highlighted while the command is carried out,
// as the user would see it chosen from the menu; its position, or -1 when there is no
// such item to show (one highlighted already, or a bar that is not shown).
int FlashBarItem(Window* w, UINT id) {
    const Menu* bar = FindMenu(w->menu);
    const RECT area = MenuBarArea(w);
    if (!bar || IsRectEmpty(&area) || !IsShownOnScreen(w)) return -1;
    for (size_t i = 0; i < bar->items.size(); ++i) {
        const MenuItem& item = bar->items[i];
        const bool holds = item.popup() ? static_cast<bool>(FindItem(item.submenu, id, MF_BYCOMMAND))
                                        : !item.separator() && item.id == id;
        if (!holds) continue;
        if (item.hilited()) return -1;
        HiliteMenuItem(HandleOf(w), w->menu, static_cast<UINT>(i), MF_BYPOSITION | MF_HILITE);
        return static_cast<int>(i);
    }
    return -1;
}

}  // namespace
}  // namespace zq::user

using namespace zq::user;

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name) {
    HRSRC found = FindResource(instance, name, RT_ACCELERATOR);
    if (!found) return HACCEL();
    const std::pair<WORD, WORD> key{static_cast<WORD>(instance), static_cast<WORD>(found)};
    auto it = Loaded().find(key);
    if (it != Loaded().end() && FindTable(it->second)) return it->second;
    std::vector<uint8_t> bytes;
    auto table = std::make_unique<AcceleratorTable>();
    if (!ReadResourceData(instance, name, RT_ACCELERATOR, bytes) ||
        !zq::kernel::ParseAcceleratorTable(bytes.data(), bytes.size(), table->entries))
        return HACCEL();
    const uint16_t handle = zq::kernel::AllocHandle(zq::kernel::HandleKind::Accelerators, table.get());
    if (!handle) return HACCEL();
    table.release();
    Loaded()[key] = HACCEL(handle);
    return HACCEL(handle);
}

int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg) {
    Window* w = FindWin(hwnd);
    const AcceleratorTable* t = FindTable(table);
    if (!w || !t || !msg) return 0;
    const zq::kernel::AccelEntry* match = nullptr;
    for (const zq::kernel::AccelEntry& e : t->entries)
        if (Matches(e, *msg)) {
            match = &e;
            break;
        }
    if (!match) return 0;
    const UINT id = match->cmd;
    const bool invert = !(match->flags & zq::kernel::kAccelNoInvert);

    // The command goes as WM_SYSCOMMAND when it is one of the system menu's, else as
    // WM_COMMAND; either way only while its menu item (if it has one) is enabled.
    const HMENU bar = w->menu;
    const bool inBar = static_cast<bool>(FindItem(bar, id, MF_BYCOMMAND));
    const HMENU systemMenu = inBar ? HMENU() : SystemMenuFor(w);
    const bool system = static_cast<bool>(FindItem(systemMenu, id, MF_BYCOMMAND));
    const bool minimized = (w->style & WS_MINIMIZE) != 0;
    // A minimized window shows no menu bar: the bar's commands do not come by key.
    if (inBar && minimized) return 1;
    if ((inBar || system) && IsWindowEnabled(hwnd) && !GetCapture()) {
        InitMenusAbove(hwnd, inBar ? bar : systemMenu, id, system);
        if (FindWin(hwnd) != w) return 1;
    }
    if (inBar || system) {
        ItemRef item = FindItem(inBar ? w->menu : w->systemMenu, id, MF_BYCOMMAND);
        if (!item || !item->enabled()) return 1;
    }
    const HMENU shown = w->menu;  // WM_INITMENU may have put another bar in place
    const int flashed = inBar && invert ? FlashBarItem(w, id) : -1;
    SendMessage(hwnd, system ? WM_SYSCOMMAND : WM_COMMAND, static_cast<WPARAM>(id), MAKELONG(0, 1));
    if (flashed >= 0 && FindWin(hwnd) == w && w->menu == shown)
        HiliteMenuItem(hwnd, shown, static_cast<UINT>(flashed), MF_BYPOSITION | MF_UNHILITE);
    return 1;
}
