// Menu objects and their API: making, loading from MENU resources and templates, editing
// items, their states and texts, the window's menu bar, and destroying menus.
#include <algorithm>
#include <cstdint>

#include "kernel/ansi_case.h"
#include "kernel/handles.h"
#include "kernel/resformat.h"
#include "user/foreign.h"
#include "user/internal.h"
#include "user/menu_internal.h"
#include "zq/bounded.h"

namespace zq::user {
namespace {

// Menus nest at most this deep for lookups, as templates do; deeper trees are refused.
constexpr int kMaxDepth = 16;

// A menu of another process (a proxy): its owner makes the call. `item` is a string
// item's text, `out` GetMenuString's buffer.
LONG OnForeignMenu(ForeignOp op, HMENU menu, std::initializer_list<LONG> args, LPCSTR item = nullptr,
                   LPSTR out = nullptr, int outSize = 0) {
    ForeignCall call{op, static_cast<uint16_t>(menu)};
    size_t i = 0;
    for (LONG a : args) call.args[i++] = a;
    call.textIn = item;
    call.textOut = out;
    call.textOutSize = outSize;
    return g_foreignCall(call);
}

// The text of a string item as the edit functions are given it; null for other items.
LPCSTR ItemText(UINT flags, LPCSTR item) {
    return (flags & (MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR)) || IS_INTRESOURCE(item) ? nullptr : item;
}

Menu* NewMenu(bool popup) {
    auto* m = new Menu;
    m->popup = popup;
    m->handle = kernel::AllocHandle(kernel::HandleKind::Menu, m);
    if (!m->handle) {
        delete m;
        return nullptr;
    }
    InstallMenuBarDrawing();
    return m;
}

// Whether `target` is `root` or lies somewhere below it: a popup may not hold itself.
bool Contains(const Menu* root, const Menu* target, int depth = 0) {
    if (root == target) return true;
    if (depth > kMaxDepth) return true;  // refuse what cannot be searched
    for (const MenuItem& item : root->items)
        if (item.popup())
            if (const Menu* sub = FindMenu(item.submenu); sub && Contains(sub, target, depth + 1)) return true;
    return false;
}

// Popup items are not found by command: their "ID" is their submenu's handle, whose
// small values would meet the programs' command numbers.
ItemRef FindCommand(Menu* m, UINT id, int depth) {
    if (depth > kMaxDepth) return {};
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& item = m->items[i];
        if (item.popup()) {
            if (Menu* sub = FindMenu(item.submenu))
                if (ItemRef found = FindCommand(sub, id, depth + 1)) return found;
        } else if (!item.separator() && item.id == id) {
            return {m, static_cast<int>(i)};
        }
    }
    return {};
}

// An item as AppendMenu, InsertMenu and ModifyMenu describe it; false when it names a
// popup that is no menu or would contain the menu it goes into.
bool MakeItem(const Menu* parent, UINT flags, UINT id, LPCSTR value, MenuItem& out) {
    out = MenuItem{};
    out.flags = flags & kItemFlags;
    if (flags & MF_SEPARATOR) {
        out.flags &= MF_SEPARATOR | MF_MENUBREAK | MF_MENUBARBREAK | MF_HELP;
        return true;
    }
    out.id = id & 0xFFFF;
    if (flags & MF_POPUP) {
        Menu* sub = FindMenu(HMENU(static_cast<WORD>(id)));
        if (!sub || Contains(sub, parent)) return false;
        sub->popup = true;
        out.submenu = MenuHandle(sub);
    }
    const auto raw = static_cast<DWORD>(reinterpret_cast<uintptr_t>(value));
    if (flags & MF_OWNERDRAW) {
        out.flags &= ~MF_BITMAP;
        out.data = raw;
    } else if (flags & MF_BITMAP) {
        out.data = LOWORD(raw);
    } else if (value && !IS_INTRESOURCE(value)) {
        out.text = value;
    }
    return true;
}

void FreeMenu(Menu* m, int depth) {
    if (g_menuFreed) g_menuFreed(MenuHandle(m));
    kernel::FreeHandle(m->handle, kernel::HandleKind::Menu);
    if (depth <= kMaxDepth)
        for (const MenuItem& item : m->items)
            if (item.popup())
                if (Menu* sub = FindMenu(item.submenu)) FreeMenu(sub, depth + 1);
    delete m;
}

// Takes an item out of its menu; its submenu is destroyed too when `destroy`.
BOOL TakeOut(HMENU menu, UINT position, UINT flags, bool destroy) {
    ItemRef ref = FindItem(menu, position, flags);
    if (!ref) return FALSE;
    const MenuItem item = ref.menu->items[static_cast<size_t>(ref.index)];
    ref.menu->items.erase(ref.menu->items.begin() + ref.index);
    NoteEdited(ref.menu);
    if (destroy && item.popup()) DestroyMenu(item.submenu);
    return TRUE;
}

// Builds a menu of a parsed template: the top level a bar, the levels below popups.
HMENU Build(const std::vector<kernel::MenuItem>& items, bool popup) {
    Menu* m = NewMenu(popup);
    if (!m) return HMENU();
    const HMENU handle = MenuHandle(m);
    for (const kernel::MenuItem& t : items) {
        UINT flags = t.flags & kItemFlags & ~MF_POPUP;
        UINT id = t.id;
        if (t.IsPopup()) {
            const HMENU sub = Build(t.children, true);
            if (!sub) {
                DestroyMenu(handle);
                return HMENU();
            }
            flags |= MF_POPUP;
            id = static_cast<WORD>(sub);
        } else if (t.IsSeparator()) {
            flags = MF_SEPARATOR;
        }
        AppendMenu(handle, flags, id, t.text.c_str());
    }
    return handle;
}

// The bytes a template takes, found by walking it (LoadMenuIndirect is given no size):
// flags, an ID unless the item is a popup, a terminated string, and a popup's items
// after it; each level ends with its item marked MF_END. 0 when it is malformed.
constexpr size_t kMaxTemplateBytes = 0xFFFF;

bool SkipLevel(const uint8_t* p, size_t& at, int depth) {
    if (depth > kMaxDepth) return false;
    for (;;) {
        if (at + 2 > kMaxTemplateBytes) return false;
        const unsigned flags = p[at] | (p[at + 1] << 8);
        at += (flags & MF_POPUP) ? 2 : 4;
        while (at < kMaxTemplateBytes && p[at]) ++at;
        if (at >= kMaxTemplateBytes) return false;
        ++at;
        if ((flags & MF_POPUP) && !SkipLevel(p, at, depth + 1)) return false;
        if (flags & MF_END) return true;
    }
}

size_t TemplateExtent(const uint8_t* p) {
    size_t at = 4 + (p[2] | (p[3] << 8));
    return SkipLevel(p, at, 0) ? at : 0;
}

}  // namespace

std::string_view MenuItem::label() const {
    std::string_view t = text;
    return t.substr(0, t.find('\t'));
}

std::string_view MenuItem::accelerator() const {
    const size_t tab = text.find('\t');
    return tab == std::string::npos ? std::string_view() : std::string_view(text).substr(tab + 1);
}

Menu* FindMenu(HMENU menu) { return kernel::Lookup<Menu>(static_cast<uint16_t>(menu), kernel::HandleKind::Menu); }

ItemRef FindItem(HMENU menu, UINT position, UINT flags) {
    Menu* m = FindMenu(menu);
    if (!m) return {};
    if (flags & MF_BYPOSITION)
        return position < m->items.size() ? ItemRef{m, static_cast<int>(position)} : ItemRef{};
    return FindCommand(m, position, 0);
}

unsigned char Mnemonic(const MenuItem& item) {
    if (item.separator() || (item.flags & (MF_BITMAP | MF_OWNERDRAW))) return 0;
    const std::string_view t = item.label();
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i] != '&') continue;
        if (t[i + 1] != '&') return kernel::AnsiToUpperChar(static_cast<unsigned char>(t[i + 1]));
        ++i;  // "&&" is an ampersand
    }
    return 0;
}

int FindMnemonic(const Menu& menu, unsigned char character) {
    const unsigned char wanted = kernel::AnsiToUpperChar(character);
    for (size_t i = 0; i < menu.items.size(); ++i)
        if (wanted && Mnemonic(menu.items[i]) == wanted) return static_cast<int>(i);
    return -1;
}

bool ReadResourceData(HINSTANCE instance, LPCSTR name, LPCSTR type, std::vector<uint8_t>& out) {
    HRSRC found = FindResource(instance, name, type);
    if (!found) return false;
    HGLOBAL loaded = LoadResource(instance, found);
    const auto* data = static_cast<const uint8_t*>(LockResource(loaded));
    if (data) out.assign(data, data + SizeofResource(instance, found));
    FreeResource(loaded);
    return data != nullptr;
}

void DestroyWindowMenus(Window* w) {
    DestroyMenu(w->menu);
    DestroyMenu(w->systemMenu);
    w->menu = HMENU();
    w->systemMenu = HMENU();
}

}  // namespace zq::user

using namespace zq::user;

HMENU CreateMenu() { return MenuHandle(NewMenu(false)); }
HMENU CreatePopupMenu() { return MenuHandle(NewMenu(true)); }

BOOL DestroyMenu(HMENU menu) {
    Menu* m = FindMenu(menu);
    if (!m) return FALSE;
    FreeMenu(m, 0);
    return TRUE;
}

BOOL IsMenu(HMENU menu) {
    if (IsForeignMenu(menu)) return static_cast<BOOL>(OnForeignMenu(ForeignOp::IsMenu, menu, {}));
    return FindMenu(menu) != nullptr;
}

HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
    std::vector<uint8_t> bytes;
    std::vector<zq::kernel::MenuItem> items;
    if (!ReadResourceData(instance, name, RT_MENU, bytes) ||
        !zq::kernel::ParseMenuTemplate(bytes.data(), bytes.size(), items))
        return HMENU();
    return Build(items, false);
}

HMENU LoadMenuIndirect(const void FAR* menuTemplate) {
    const auto* p = static_cast<const uint8_t*>(menuTemplate);
    if (!p) return HMENU();
    const size_t size = TemplateExtent(p);
    std::vector<zq::kernel::MenuItem> items;
    if (!size || !zq::kernel::ParseMenuTemplate(p, size, items)) return HMENU();
    return Build(items, false);
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR item) {
    if (IsForeignMenu(menu))
        return static_cast<BOOL>(OnForeignMenu(ForeignOp::AppendMenu, menu, {static_cast<LONG>(flags), static_cast<LONG>(id)},
                                               ItemText(flags, item)));
    return InsertMenu(menu, 0xFFFFFFFFu, flags | MF_BYPOSITION, id, item);
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR item) {
    if (IsForeignMenu(menu))
        return static_cast<BOOL>(OnForeignMenu(ForeignOp::InsertMenu, menu,
                                               {static_cast<LONG>(position), static_cast<LONG>(flags), static_cast<LONG>(id)},
                                               ItemText(flags, item)));
    Menu* target = FindMenu(menu);
    if (!target) return FALSE;
    size_t at = target->items.size();
    if (!(flags & MF_BYPOSITION)) {
        ItemRef ref = FindItem(menu, position, flags);
        if (!ref) return FALSE;
        target = ref.menu;
        at = static_cast<size_t>(ref.index);
    } else if (position < at) {
        at = position;
    }
    MenuItem made;
    if (!MakeItem(target, flags, id, item, made)) return FALSE;
    target->items.insert(target->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(made));
    NoteEdited(target);
    return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR item) {
    if (IsForeignMenu(menu))
        return static_cast<BOOL>(OnForeignMenu(ForeignOp::ModifyMenu, menu,
                                               {static_cast<LONG>(position), static_cast<LONG>(flags), static_cast<LONG>(id)},
                                               ItemText(flags, item)));
    ItemRef ref = FindItem(menu, position, flags);
    if (!ref) return FALSE;
    MenuItem made;
    if (!MakeItem(ref.menu, flags, id, item, made)) return FALSE;
    // A popup that the item no longer opens goes with it, as Windows has it.
    const MenuItem old = ref.menu->items[static_cast<size_t>(ref.index)];
    ref.menu->items[static_cast<size_t>(ref.index)] = std::move(made);
    NoteEdited(ref.menu);
    if (old.popup() && old.submenu != ref->submenu) DestroyMenu(old.submenu);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    if (IsForeignMenu(menu))
        return static_cast<BOOL>(OnForeignMenu(ForeignOp::DeleteMenu, menu, {static_cast<LONG>(position), static_cast<LONG>(flags)}));
    return TakeOut(menu, position, flags, true);
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
    if (IsForeignMenu(menu))
        return static_cast<BOOL>(OnForeignMenu(ForeignOp::RemoveMenu, menu, {static_cast<LONG>(position), static_cast<LONG>(flags)}));
    return TakeOut(menu, position, flags, false);
}

BOOL CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    if (IsForeignMenu(menu))
        return static_cast<BOOL>(OnForeignMenu(ForeignOp::CheckMenuItem, menu, {static_cast<LONG>(item), static_cast<LONG>(flags)}));
    ItemRef ref = FindItem(menu, item, flags);
    if (!ref) return -1;
    const UINT previous = ref->flags & MF_CHECKED;
    ref->flags = (ref->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return static_cast<BOOL>(previous);
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    if (IsForeignMenu(menu))
        return static_cast<BOOL>(OnForeignMenu(ForeignOp::EnableMenuItem, menu, {static_cast<LONG>(item), static_cast<LONG>(flags)}));
    ItemRef ref = FindItem(menu, item, flags);
    if (!ref) return -1;
    const UINT previous = ref->flags & (MF_GRAYED | MF_DISABLED);
    ref->flags = (ref->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(previous);
}

BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT flags) {
    Window* w = FindWin(hwnd);
    ItemRef ref = FindItem(menu, item, flags);
    if (!w || !ref) return FALSE;
    const UINT before = ref->flags;
    ref->flags = (ref->flags & ~MF_HILITE) | (flags & MF_HILITE);
    if (ref->flags != before && w->menu == menu) RedrawMenuBar(w);
    return TRUE;
}

HMENU GetSubMenu(HMENU menu, int position) {
    if (IsForeignMenu(menu)) return HMENU(OnForeignMenu(ForeignOp::GetSubMenu, menu, {position}));
    ItemRef ref = FindItem(menu, static_cast<UINT>(position), MF_BYPOSITION);
    return ref && ref->popup() ? ref->submenu : HMENU();
}

int GetMenuItemCount(HMENU menu) {
    if (IsForeignMenu(menu)) return static_cast<int>(OnForeignMenu(ForeignOp::GetMenuItemCount, menu, {}));
    const Menu* m = FindMenu(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    if (IsForeignMenu(menu)) return static_cast<UINT>(OnForeignMenu(ForeignOp::GetMenuItemID, menu, {position}));
    ItemRef ref = FindItem(menu, static_cast<UINT>(position), MF_BYPOSITION);
    if (!ref || ref->popup()) return 0xFFFFFFFFu;
    return ref->separator() ? 0 : ref->id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    if (IsForeignMenu(menu))
        return static_cast<UINT>(OnForeignMenu(ForeignOp::GetMenuState, menu, {static_cast<LONG>(item), static_cast<LONG>(flags)}));
    ItemRef ref = FindItem(menu, item, flags);
    if (!ref) return 0xFFFFFFFFu;
    if (!ref->popup()) return ref->flags;
    // A popup gives its item count in the high byte.
    const Menu* sub = FindMenu(ref->submenu);
    const UINT count = sub ? static_cast<UINT>(std::min<size_t>(sub->items.size(), 0xFF)) : 0;
    return (count << 8) | (ref->flags & 0xFF);
}

int GetMenuString(HMENU menu, UINT item, LPSTR text, int size, UINT flags) {
    if (IsForeignMenu(menu) && text && size > 0)
        return static_cast<int>(OnForeignMenu(ForeignOp::GetMenuString, menu, {static_cast<LONG>(item), static_cast<LONG>(flags)},
                                              nullptr, text, size));
    ItemRef ref = FindItem(menu, item, flags);
    if (!ref || !text || size <= 0) return 0;
    const bool isText = !ref->separator() && !(ref->flags & (MF_BITMAP | MF_OWNERDRAW));
    return static_cast<int>(zq::CopyString(text, static_cast<size_t>(size), isText ? ref->text : std::string()));
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
    Window* w = FindWin(hwnd);
    if (!w || w == Desktop() || w->child() || (menu && !FindMenu(menu))) return FALSE;
    w->menu = menu;
    InstallMenuBarDrawing();
    // The geometry gives a top-level window with a menu its bar: the frame changes.
    SetWindowPos(hwnd, HWND(), 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

HMENU GetMenu(HWND hwnd) {
    const Window* w = FindWin(hwnd);
    return w && !w->child() ? w->menu : HMENU();
}

void DrawMenuBar(HWND hwnd) {
    Window* w = FindWin(hwnd);
    if (!w && IsForeignWindow(hwnd)) CallForeign(ForeignOp::DrawMenuBar, static_cast<uint16_t>(hwnd));
    if (!w || w == Desktop() || w->child()) return;
    // Items added or longer texts may need another row: the client area follows then.
    if (MenuBarRowsChanged(w))
        SetWindowPos(hwnd, HWND(), 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    else if (IsShownOnScreen(w))
        DrawFrame(w);
}

DWORD GetMenuCheckMarkDimensions() { return static_cast<DWORD>(MAKELONG(kCheckMarkWidth, kCheckMarkHeight)); }
