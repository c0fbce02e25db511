// What a menu tracking has open and highlighted: the bar entry (a bar item or the system
// menu), the popups below it down to the deepest submenu, the item highlighted in each,
// the WM_MENUSELECT and WM_INITMENUPOPUP messages that go with them, and the choice.
#include "user/menu_tracker.h"
#include "user/metrics.h"

namespace zq::user {
namespace {

// The system-menu box's face in window coordinates (the caption's layout).
RECT SystemBox(const Window* w) {
    const SIZE f = metrics::FrameSize(w->style, w->exStyle);
    return {f.cx, f.cy, f.cx + metrics::kCxSize - 1, f.cy + metrics::CaptionRows(w->style) - 1};
}

}  // namespace

// ---- the bar's entries

Menu* Tracker::Bar() const {
    const Window* w = Owner();
    return bar_ && w && !(w->style & WS_MINIMIZE) ? FindMenu(w->menu) : nullptr;
}

int Tracker::EntryCount() const {
    const Menu* bar = Bar();
    return SystemOffset() + (bar ? static_cast<int>(bar->items.size()) : 0);
}

// The bar item of an entry; null for the system menu's.
MenuItem* Tracker::BarItem(int entry) const {
    Menu* bar = Bar();
    const int i = entry - SystemOffset();
    return bar && i >= 0 && i < static_cast<int>(bar->items.size()) ? &bar->items[static_cast<size_t>(i)] : nullptr;
}

// The popup an entry opens (the system menu with its items' states brought up to date);
// null for a command item or a greyed one.
HMENU Tracker::EntryMenu(int entry) const {
    if (IsSystemEntry(entry)) return SystemMenuFor(Owner());
    const MenuItem* item = BarItem(entry);
    return item && item->popup() && item->enabled() ? item->submenu : HMENU();
}

void Tracker::HiliteEntry(int entry, bool on) {
    Window* w = Owner();
    if (!w || entry < 0) return;
    if (IsSystemEntry(entry)) {
        if (w->style & WS_MINIMIZE) return;
        DrawFrame(w);
        if (!on || !IsShownOnScreen(w)) return;
        const RECT box = SystemBox(w);
        HDC dc = GetWindowDC(owner_);
        InvertRect(dc, &box);
        ReleaseDC(owner_, dc);
    } else if (MenuItem* item = BarItem(entry)) {
        item->flags = on ? item->flags | MF_HILITE : item->flags & ~MF_HILITE;
        RedrawMenuBar(w);
    }
}

// Where an entry's popup goes: below its bar item, or below the system-menu box (or the
// icon of a minimized window).
POINT Tracker::EntryPopupPoint(int entry) {
    Window* w = Owner();
    const RECT onScreen = WindowRectOnScreen(w);
    if (IsSystemEntry(entry)) {
        if (w->style & WS_MINIMIZE) return {onScreen.left, onScreen.bottom};
        const RECT box = SystemBox(w);
        return {onScreen.left + box.left, onScreen.top + box.bottom};
    }
    LayoutMenuBar(w);
    const MenuItem* item = Owner() ? BarItem(entry) : nullptr;
    if (!item) return {onScreen.left, onScreen.top};
    // The popup's top border lies on the line below the item's row.
    return {onScreen.left + item->rect.left, onScreen.top + item->rect.bottom};
}

void Tracker::SelectEntry(int entry, bool drop, bool selectFirst, bool byMouse) {
    dropped_ = drop;
    SelectTop(entry, selectFirst, byMouse);
}

void Tracker::ActivateEntry(int entry) {
    if (EntryMenu(entry)) {
        dropped_ = true;
        SelectTop(entry, true, false);
        return;
    }
    SelectTop(entry, false, false);
    if (const MenuItem* item = BarItem(entry); item && !item->popup() && item->enabled()) Command(item->id, false, 0);
}

void Tracker::SelectTop(int entry, bool selectFirst, bool byMouse) {
    if (!Check() || entry < 0 || entry >= EntryCount()) return;
    CloseFrom(0);
    if (entry != top_) {
        HiliteEntry(top_, false);
        top_ = entry;
        HiliteEntry(top_, true);
        const UINT mouse = byMouse ? MF_MOUSESELECT : 0;
        if (IsSystemEntry(entry)) {
            const HMENU sys = SystemMenuFor(Owner());
            SendMessage(owner_, WM_MENUSELECT, static_cast<WPARAM>(sys),
                        MAKELONG(MF_POPUP | MF_SYSMENU | MF_HILITE | mouse, sys));
        } else if (const MenuItem* item = BarItem(entry)) {
            const WPARAM what = item->popup() ? static_cast<WPARAM>(item->submenu) : static_cast<WPARAM>(item->id);
            SendMessage(owner_, WM_MENUSELECT, what, MAKELONG(item->flags | mouse, MenuHandle(Bar())));
        }
        if (!Check()) return;
    }
    if (!dropped_) return;
    const HMENU menu = EntryMenu(entry);
    if (!menu) return;
    const bool system = IsSystemEntry(entry);
    SendMessage(owner_, WM_INITMENUPOPUP, static_cast<WPARAM>(menu), MAKELONG(system ? 0 : entry - SystemOffset(), system));
    if (!Check()) return;
    Open(menu, system, EntryPopupPoint(entry), GetSystemMetrics(SM_CXSCREEN), selectFirst);
}

// ---- popups

void Tracker::OpenLonePopup(HMENU menu, POINT at, UINT align) {
    SendMessage(owner_, WM_INITMENUPOPUP, static_cast<WPARAM>(menu), MAKELONG(0, FALSE));
    Menu* m = Check() ? FindMenu(menu) : nullptr;
    if (!m) return;
    const int width = LayoutPopup(*m, owner_).cx + 2;
    if (align & TPM_CENTERALIGN) at.x -= width / 2;
    else if (align & TPM_RIGHTALIGN) at.x -= width;
    Open(menu, false, at, at.x, false);
}

void Tracker::Open(HMENU menu, bool system, POINT at, int alternative, bool selectFirst) {
    Menu* m = Check() ? FindMenu(menu) : nullptr;
    if (!m) return;
    for (MenuItem& item : m->items) item.flags &= ~MF_HILITE;
    const HWND window = ShowPopupWindow(*m, owner_, at, alternative);
    if (!window) {
        done_ = true;
        return;
    }
    open_.push_back({menu, window, system});
    if (selectFirst) Select(Deepest(), Step(open_.back().menu, -1, 1), false);
}

// Opens the submenu of a popup item, beside its popup, unless it is open already.
void Tracker::OpenSubmenu(int level, int index, bool selectFirst) {
    if (Deepest() > level) return;
    const Level parent = open_[static_cast<size_t>(level)];
    const Menu* m = FindMenu(parent.menu);
    if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return;
    const MenuItem item = m->items[static_cast<size_t>(index)];
    if (!item.popup() || !item.enabled() || !FindMenu(item.submenu)) return;
    SendMessage(owner_, WM_INITMENUPOPUP, static_cast<WPARAM>(item.submenu), MAKELONG(index, parent.system));
    if (!Check()) return;
    RECT frame;
    GetWindowRect(parent.window, &frame);
    // Its top item level with the parent's item, its border on the parent's border; to
    // the parent's left when there is no room on the right.
    Open(item.submenu, parent.system, {frame.right - 1, frame.top + item.rect.top}, frame.left + 1, selectFirst);
}

// Closes the popups from a level on, deepest first; their items lose the highlight.
void Tracker::CloseFrom(int level) {
    while (Deepest() >= level) {
        const Level gone = open_.back();
        open_.pop_back();
        if (Menu* m = FindMenu(gone.menu))
            for (MenuItem& item : m->items) item.flags &= ~MF_HILITE;
        DestroyWindow(gone.window);
    }
}

int Tracker::Hilited(const Menu* m) {
    for (size_t i = 0; m && i < m->items.size(); ++i)
        if (m->items[i].hilited()) return static_cast<int>(i);
    return -1;
}

// The next item that is no separator from `from` in a direction, round the end; -1 when
// there is none. From -1 the first (or the last) is taken.
int Tracker::Step(HMENU menu, int from, int direction) {
    const Menu* m = FindMenu(menu);
    const int n = m ? static_cast<int>(m->items.size()) : 0;
    for (int k = 1; k <= n; ++k) {
        const int i = from < 0 ? (direction > 0 ? k - 1 : n - k) : ((from + direction * k) % n + n) % n;
        if (!m->items[static_cast<size_t>(i)].separator()) return i;
    }
    return -1;
}

// Highlights an item of an open popup (-1 or a separator: none), closing what was open
// below it; with the mouse a submenu opens as soon as its item is reached.
void Tracker::Select(int level, int index, bool byMouse) {
    if (!Check() || level < 0 || level > Deepest()) return;
    const Level at = open_[static_cast<size_t>(level)];
    Menu* m = FindMenu(at.menu);
    if (!m) return;
    if (index >= static_cast<int>(m->items.size()) || (index >= 0 && m->items[static_cast<size_t>(index)].separator()))
        index = -1;
    const int old = Hilited(m);
    if (old != index) {
        CloseFrom(level + 1);
        if (old >= 0) m->items[static_cast<size_t>(old)].flags &= ~MF_HILITE;
        WPARAM what = 0;
        UINT flags = 0;
        if (index >= 0) {
            MenuItem& item = m->items[static_cast<size_t>(index)];
            item.flags |= MF_HILITE;
            what = item.popup() ? static_cast<WPARAM>(item.submenu) : static_cast<WPARAM>(item.id);
            flags = item.flags | (byMouse ? MF_MOUSESELECT : 0) | (at.system ? MF_SYSMENU : 0);
        }
        InvalidateRect(at.window, nullptr, TRUE);
        UpdateWindow(at.window);
        if (index >= 0) SendMessage(owner_, WM_MENUSELECT, what, MAKELONG(flags, at.menu));
        if (!Check()) return;
    }
    if (byMouse && index >= 0) OpenSubmenu(level, index, false);
}

// Enter, a mnemonic or a release on an item: a popup item opens its submenu, an enabled
// command is the choice and ends the loop; a greyed item does nothing.
void Tracker::Choose(int level, int index, LPARAM where) {
    if (level < 0 || level > Deepest()) return;
    const Level at = open_[static_cast<size_t>(level)];
    const Menu* m = FindMenu(at.menu);
    if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return;
    const MenuItem& item = m->items[static_cast<size_t>(index)];
    if (item.separator() || !item.enabled()) return;
    if (item.popup()) {
        OpenSubmenu(level, index, true);
        return;
    }
    Command(item.id, at.system, where);
}

void Tracker::Command(UINT id, bool system, LPARAM where) {
    chosen_ = true;
    command_ = id;
    system_ = system;
    where_ = system ? where : 0;
    done_ = true;
}

}  // namespace zq::user
