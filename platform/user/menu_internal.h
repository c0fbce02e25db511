// What the menu files share: the menu objects behind HMENU, item lookup, the bar's and the
// popups' layout and drawing, and the system menu (menu.cpp, menu_bar.cpp, menu_draw.cpp,
// menu_popup.cpp, the tracking in menu_track*.cpp, system_menu.cpp, accel.cpp).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "user/window.h"

namespace zq::user {

// The item flags a menu keeps: type and state as the API gives them. MF_HILITE is the
// highlight, on the bar (HiliteMenuItem) and in popups while a menu is tracked.
inline constexpr UINT kItemFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_BITMAP | MF_POPUP | MF_MENUBARBREAK |
                                   MF_MENUBREAK | MF_HILITE | MF_OWNERDRAW | MF_SEPARATOR | MF_HELP;

struct MenuItem {
    UINT flags = 0;
    UINT id = 0;       // the command; a popup's is its submenu's handle value (never looked up)
    HMENU submenu;     // MF_POPUP
    std::string text;  // with its '&' and, after a tab, the accelerator text
    DWORD data = 0;    // MF_BITMAP: the bitmap handle; MF_OWNERDRAW: the program's value
    RECT rect{};       // where it was last laid out: window coordinates on a bar, client ones in a popup
    int acceleratorX = 0;  // in a popup: where its column's accelerator texts begin, from rect.left

    bool popup() const { return (flags & MF_POPUP) != 0; }
    bool separator() const { return (flags & MF_SEPARATOR) != 0; }
    bool enabled() const { return !(flags & (MF_GRAYED | MF_DISABLED)); }
    bool hilited() const { return (flags & MF_HILITE) != 0; }
    // The text before the tab, and the accelerator text after it.
    std::string_view label() const;
    std::string_view accelerator() const;
};

struct Menu {
    uint16_t handle = 0;
    bool popup = false;   // CreatePopupMenu, a template's submenus, a system menu
    bool system = false;  // a window's system menu
    std::vector<MenuItem> items;

    // As a menu bar: the items' rects hold for the area `laidOutIn` (its left, top and
    // right) while `edits` (items added, changed or taken away) is still `laidOutEdits`;
    // `barRows` is how many rows the frame gave the bar when it last measured it (0: not
    // yet), which only WM_NCCALCSIZE changes, as the client area has to follow.
    unsigned edits = 0;
    unsigned laidOutEdits = ~0u;
    RECT laidOutIn{};
    int laidOutRows = 0;
    int barRows = 0;
};
// Counts an edit of a menu's items: a bar holding them lays itself out again.
inline void NoteEdited(Menu* m) { ++m->edits; }

Menu* FindMenu(HMENU menu);
inline HMENU MenuHandle(const Menu* m) { return m ? HMENU(m->handle) : HMENU(); }

// An item found by position (MF_BYPOSITION) or by command, submenus searched depth first as
// Windows does (popup items are found by position only); `menu` is the one holding it,
// null when there is none.
struct ItemRef {
    Menu* menu = nullptr;
    int index = -1;
    MenuItem* operator->() const { return &menu->items[static_cast<size_t>(index)]; }
    explicit operator bool() const { return menu != nullptr; }
};
ItemRef FindItem(HMENU menu, UINT position, UINT flags);

// The character after the item's mnemonic '&', upper-cased; 0 for none.
unsigned char Mnemonic(const MenuItem& item);
// The first item whose mnemonic is the character (any case); -1 for none.
int FindMnemonic(const Menu& menu, unsigned char character);

// The bytes of a resource; false when the module has no such resource.
bool ReadResourceData(HINSTANCE instance, LPCSTR name, LPCSTR type, std::vector<uint8_t>& out);

// ---- menu_draw.cpp: what bar and popups draw alike
// The check mark's box (GetMenuCheckMarkDimensions): the popups' left margin.
inline constexpr int kCheckMarkWidth = 14;
inline constexpr int kCheckMarkHeight = 14;
// A memory DC with the menu font selected, for measuring (never released).
HDC MenuMeasureDC();
// The size of a bitmap item's picture; zero for an invalid bitmap.
SIZE BitmapItemSize(const MenuItem& item);
// Draws a bitmap item's picture at a point, inverted when `inverted`.
void DrawBitmapItem(HDC dc, const MenuItem& item, POINT at, bool inverted);
// Asks the owner for an owner-drawn item's size (WM_MEASUREITEM) and has it draw one
// (WM_DRAWITEM); the rectangle is in the DC's coordinates.
SIZE MeasureOwnerDrawnItem(HWND owner, const MenuItem& item);
void DrawOwnerDrawnItem(HWND owner, HMENU menu, const MenuItem& item, HDC dc, const RECT& rect);

// ---- menu_bar.cpp
// Where the bar's items lie in window coordinates (all its rows, without the line below
// the last); empty for a window without a menu bar.
RECT MenuBarArea(const Window* w);
// Lays the window's bar out along its area (each item's rect, window coordinates): rows
// of SM_CYMENU, an item that does not fit or that has MF_MENUBREAK or MF_MENUBARBREAK
// beginning a new one; MF_HELP puts its item and those after it against the right end.
void LayoutMenuBar(Window* w);
// Whether the bar needs another number of rows than the frame gave it (DrawMenuBar then
// has the frame measured again).
bool MenuBarRowsChanged(Window* w);
// The bar item under a screen point; -1 for none. The window's procedure may be called
// (WM_MEASUREITEM).
int MenuBarItemAt(Window* w, POINT screen);
// Draws the bar again as its items stand now (their highlight above all).
void RedrawMenuBar(Window* w);
// Makes the frame draw and measure menu bars through this module (g_drawMenuBar,
// g_menuBarHeight).
void InstallMenuBarDrawing();

// ---- menu_popup.cpp: the "#32768" windows that show popup menus
// Lays the items out (each item's rect, client coordinates) and gives the window's size.
SIZE LayoutPopup(Menu& menu, HWND owner);
// Makes and shows, without activating it, a popup window for the menu with its
// top-left corner at a screen point, moved to stay on the screen; `alternative` is the
// x where its right edge goes when it does not fit to the right (a submenu opens to the
// left of its parent). NULL on failure.
HWND ShowPopupWindow(Menu& menu, HWND owner, POINT at, int alternative);
// The menu a popup window shows, and the item under a screen point (-1 for none).
HMENU PopupWindowMenu(HWND popup);
int PopupItemAt(HWND popup, POINT screen);

// ---- system_menu.cpp
// The window's system menu (its own copy, made on first use) with the states of the
// standard items set for the window's style and state now; none without WS_SYSMENU.
HMENU SystemMenuFor(Window* w);
// The standard system menu items' states for the window's style and state.
void UpdateSystemMenuStates(Window* w, HMENU systemMenu);

}  // namespace zq::user
