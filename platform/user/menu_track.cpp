// Tracking a menu: the modal loop that runs while the menu bar or a popup menu is open,
// reading the mouse and the keys from the queue with the mouse captured, and
// TrackPopupMenu. DefWindowProc enters it for a press on the bar or the system-menu box,
// for Alt or F10 alone and for Alt with a letter.
//
// The bar's entries are the system menu (when the window has one) followed by the bar's
// items, so that Left and Right move from one to the next as in Windows 3.1. While the
// loop waits for input the owner gets WM_ENTERIDLE (MSGF_MENU, the open popup window).
#include <vector>

#include "user/internal.h"
#include "user/menu_internal.h"
#include "user/metrics.h"

namespace zq::user {
namespace {

bool g_tracking = false;

struct Level {
    HMENU menu;
    HWND window;  // the popup window showing it
    bool system;  // the system menu or a submenu of it
};

enum class Mouse { Move, Down, Up };

bool IsMouseMessage(UINT m) {
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}

// The kind of a mouse message and its button (an MK_ flag; 0 for a move).
Mouse KindOf(UINT m, UINT& button) {
    const UINT base = m >= WM_MOUSEFIRST ? m - WM_MOUSEFIRST : m - WM_NCMOUSEMOVE;
    button = 0;
    if (base == 0) return Mouse::Move;
    const UINT buttons[] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};
    button = buttons[(base - 1) / 3 % 3];
    return (base - 1) % 3 == 1 ? Mouse::Up : Mouse::Down;  // down, up, double click
}

class Tracker {
public:
    // `bar`: the window's menu bar and system menu are tracked; else a lone popup.
    Tracker(HWND owner, bool bar, UINT buttons) : owner_(owner), bar_(bar), buttons_(buttons) {
        GetCursorPos(&start_);
        startTime_ = GetMessageTime();
        active_ = GetActiveWindow();
    }

    // ---- starting
    void InitMenu(HMENU menu) {
        SendMessage(owner_, WM_INITMENU, static_cast<WPARAM>(menu), 0);
        // The procedure may have edited the bar: it shows as it is now.
        if (Window* w = Owner(); w && bar_) RedrawMenuBar(w);
    }
    bool HasSystemEntry() const {
        const Window* w = Owner();
        return bar_ && w && (w->style & WS_SYSMENU) && (metrics::HasCaption(w->style) || (w->style & WS_MINIMIZE));
    }
    // The bar entry under a screen point; -1 for none.
    int EntryAt(POINT screen) { return HitTest(screen).entry; }
    // Highlights a bar entry; `drop` opens its popup too.
    void SelectEntry(int entry, bool drop, bool selectFirst, bool byMouse) {
        dropped_ = drop;
        SelectTop(entry, selectFirst, byMouse);
    }
    // The entry a mnemonic gives on the bar, the owner asked with WM_MENUCHAR when no item
    // has it; -1 when none does (the loop may have been told to close).
    int EntryForCharacter(unsigned char c) {
        const Menu* bar = Bar();
        if (!bar) return -1;
        const int item = ItemForCharacter(c, MenuHandle(bar), 0);
        return item < 0 ? -1 : item + SystemOffset();
    }
    // A bar entry reached by Enter, Down or its mnemonic: its popup opens with the first
    // item highlighted; a command on the bar itself is the choice.
    void ActivateEntry(int entry) {
        if (EntryMenu(entry)) {
            dropped_ = true;
            SelectTop(entry, true, false);
            return;
        }
        SelectTop(entry, false, false);
        if (const MenuItem* item = BarItem(entry); item && !item->popup() && item->enabled()) Command(item->id, false, 0);
    }
    // A press on the system-menu box began the tracking: a second one soon after is a
    // double click.
    void StartedByClickOnSystemBox() { systemBoxClicked_ = true; }
    // A lone popup at a screen point, aligned as TrackPopupMenu's flags say.
    void OpenLonePopup(HMENU menu, POINT at, UINT align) {
        SendMessage(owner_, WM_INITMENUPOPUP, static_cast<WPARAM>(menu), MAKELONG(0, FALSE));
        Menu* m = Check() ? FindMenu(menu) : nullptr;
        if (!m) return;
        const int width = LayoutPopup(*m, owner_).cx + 2;
        if (align & TPM_CENTERALIGN) at.x -= width / 2;
        else if (align & TPM_RIGHTALIGN) at.x -= width;
        Open(menu, false, at, at.x, false);
    }

    // ---- the loop: until a choice, a cancel, or the mouse or the activation is taken away
    void Run() {
        if (top_ < 0 && open_.empty()) done_ = true;
        if (!done_) SetCapture(owner_);
        bool idle = false;
        while (Check() && !done_ && GetCapture() == owner_ && GetActiveWindow() == active_) {
            MSG msg;
            if (!PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
                if (idle) {
                    WaitMessage();
                } else {
                    idle = true;
                    const HWND shown = open_.empty() ? HWND() : open_.back().window;
                    SendMessage(owner_, WM_ENTERIDLE, MSGF_MENU, static_cast<LPARAM>(static_cast<WORD>(shown)));
                }
                continue;
            }
            idle = false;
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));  // for the program's own loop
                break;
            }
            if (IsMouseMessage(msg.message)) OnMouse(msg);
            else if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) OnKey(msg);
            else DispatchMessage(&msg);
        }
        Close();
    }

private:
    // ---- the bar's entries
    Window* Owner() const { return FindWin(owner_); }
    Menu* Bar() const {
        const Window* w = Owner();
        return bar_ && w && !(w->style & WS_MINIMIZE) ? FindMenu(w->menu) : nullptr;
    }
    int SystemOffset() const { return HasSystemEntry() ? 1 : 0; }
    int EntryCount() const {
        const Menu* bar = Bar();
        return SystemOffset() + (bar ? static_cast<int>(bar->items.size()) : 0);
    }
    bool IsSystemEntry(int entry) const { return entry == 0 && HasSystemEntry(); }
    // The bar item of an entry; null for the system menu's.
    MenuItem* BarItem(int entry) const {
        Menu* bar = Bar();
        const int i = entry - SystemOffset();
        return bar && i >= 0 && i < static_cast<int>(bar->items.size()) ? &bar->items[static_cast<size_t>(i)] : nullptr;
    }
    // The popup an entry opens (the system menu with its items' states brought up to
    // date); null for a command item or a greyed one.
    HMENU EntryMenu(int entry) const {
        if (IsSystemEntry(entry)) return SystemMenuFor(Owner());
        const MenuItem* item = BarItem(entry);
        return item && item->popup() && item->enabled() ? item->submenu : HMENU();
    }

    // The system-menu box's face in window coordinates (the caption's layout).
    static RECT SystemBox(const Window* w) {
        const SIZE f = metrics::FrameSize(w->style, w->exStyle);
        return {f.cx, f.cy, f.cx + metrics::kCxSize - 1, f.cy + metrics::CaptionRows(w->style) - 1};
    }

    void HiliteEntry(int entry, bool on) {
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

    // Where an entry's popup goes: below its bar item, or below the system-menu box (or
    // the icon of a minimized window).
    POINT EntryPopupPoint(int entry) {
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
        // The popup's top border lies on the bar's lower line.
        return {onScreen.left + item->rect.left, onScreen.top + item->rect.bottom};
    }

    void SelectTop(int entry, bool selectFirst, bool byMouse) {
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
        SendMessage(owner_, WM_INITMENUPOPUP, static_cast<WPARAM>(menu),
                    MAKELONG(system ? 0 : entry - SystemOffset(), system));
        if (!Check()) return;
        Open(menu, system, EntryPopupPoint(entry), GetSystemMetrics(SM_CXSCREEN), selectFirst);
    }

    // ---- popups
    void Open(HMENU menu, bool system, POINT at, int alternative, bool selectFirst) {
        Menu* m = Check() ? FindMenu(menu) : nullptr;
        if (!m) return;
        for (MenuItem& item : m->items) item.flags &= ~MF_HILITE;
        const HWND window = ShowPopupWindow(*m, owner_, at, alternative);
        if (!window) {
            done_ = true;
            return;
        }
        open_.push_back({menu, window, system});
        if (selectFirst) Select(static_cast<int>(open_.size()) - 1, Step(open_.back().menu, -1, 1), false);
    }

    // Opens the submenu of a popup item, beside its popup, unless it is open already.
    void OpenSubmenu(int level, int index, bool selectFirst) {
        if (static_cast<int>(open_.size()) > level + 1) return;
        const Level parent = open_[static_cast<size_t>(level)];
        const Menu* m = FindMenu(parent.menu);
        if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return;
        const MenuItem item = m->items[static_cast<size_t>(index)];
        if (!item.popup() || !item.enabled() || !FindMenu(item.submenu)) return;
        SendMessage(owner_, WM_INITMENUPOPUP, static_cast<WPARAM>(item.submenu), MAKELONG(index, parent.system));
        if (!Check()) return;
        RECT frame;
        GetWindowRect(parent.window, &frame);
        // Its top item level with the parent's item, its border on the parent's border;
        // to the parent's left when there is no room on the right.
        Open(item.submenu, parent.system, {frame.right - 1, frame.top + item.rect.top}, frame.left + 1, selectFirst);
    }

    void Redraw(const Level& level) {
        InvalidateRect(level.window, nullptr, TRUE);
        UpdateWindow(level.window);
    }

    // Closes the popups from a level on, deepest first; their items lose the highlight.
    void CloseFrom(int level) {
        while (static_cast<int>(open_.size()) > level) {
            const Level gone = open_.back();
            open_.pop_back();
            if (Menu* m = FindMenu(gone.menu))
                for (MenuItem& item : m->items) item.flags &= ~MF_HILITE;
            DestroyWindow(gone.window);
        }
    }

    static int Hilited(const Menu* m) {
        for (size_t i = 0; m && i < m->items.size(); ++i)
            if (m->items[i].hilited()) return static_cast<int>(i);
        return -1;
    }

    // The next item that is no separator from `from` in a direction, round the end; -1
    // when there is none. From -1 the first (or the last) is taken.
    static int Step(HMENU menu, int from, int direction) {
        const Menu* m = FindMenu(menu);
        const int n = m ? static_cast<int>(m->items.size()) : 0;
        for (int k = 1; k <= n; ++k) {
            const int i = from < 0 ? (direction > 0 ? k - 1 : n - k) : ((from + direction * k) % n + n) % n;
            if (!m->items[static_cast<size_t>(i)].separator()) return i;
        }
        return -1;
    }

    // Highlights an item of an open popup (-1 or a separator: none), closing what was
    // open below it; with the mouse a submenu opens as soon as its item is reached.
    void Select(int level, int index, bool byMouse) {
        if (!Check() || level < 0 || level >= static_cast<int>(open_.size())) return;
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
            Redraw(at);
            if (index >= 0) SendMessage(owner_, WM_MENUSELECT, what, MAKELONG(flags, at.menu));
            if (!Check()) return;
        }
        if (byMouse && index >= 0) OpenSubmenu(level, index, false);
    }

    // Enter, a mnemonic or a release on an item: a popup item opens its submenu, an
    // enabled command is the choice and ends the loop; a greyed item does nothing.
    void Choose(int level, int index, LPARAM where) {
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

    void Command(UINT id, bool system, LPARAM where) {
        chosen_ = true;
        command_ = id;
        system_ = system;
        where_ = system ? where : 0;
        done_ = true;
    }

    // The item of a menu a character names: its mnemonic, else what WM_MENUCHAR answers.
    int ItemForCharacter(unsigned char c, HMENU menu, UINT flags) {
        const Menu* m = FindMenu(menu);
        if (!m) return -1;
        const int found = FindMnemonic(*m, c);
        if (found >= 0) return found;
        const LRESULT answer = SendMessage(owner_, WM_MENUCHAR, c, MAKELONG(flags, menu));
        if (!Check()) return -1;
        const int count = (m = FindMenu(menu)) ? static_cast<int>(m->items.size()) : 0;
        switch (HIWORD(answer)) {
        case 2:
            if (LOWORD(answer) < count) return LOWORD(answer);
            break;
        case 1: done_ = true; return -1;
        default: break;
        }
        MessageBeep(0);
        return -1;
    }

    // ---- input
    struct Hit {
        int level = -1;  // an open popup, deepest first
        int item = -1;   // its item
        int entry = -1;  // else a bar entry
    };

    Hit HitTest(POINT pt) {
        Hit h;
        for (int level = static_cast<int>(open_.size()) - 1; level >= 0; --level) {
            RECT r;
            GetWindowRect(open_[static_cast<size_t>(level)].window, &r);
            if (PtInRect(&r, pt)) {
                h.level = level;
                h.item = PopupItemAt(open_[static_cast<size_t>(level)].window, pt);
                return h;
            }
        }
        Window* w = bar_ ? Owner() : nullptr;
        if (!w) return h;
        if (HasSystemEntry()) {
            const RECT onScreen = WindowRectOnScreen(w);
            if ((w->style & WS_MINIMIZE) ? PtInRect(&onScreen, pt) != FALSE : DefaultHitTest(w, pt) == HTSYSMENU) {
                h.entry = 0;
                return h;
            }
        }
        const int item = MenuBarItemAt(w, pt);
        if (item >= 0) h.entry = item + SystemOffset();
        return h;
    }

    void OnMouse(const MSG& msg) {
        const POINT pt = msg.pt;
        if (pt.x != start_.x || pt.y != start_.y) moved_ = true;
        UINT button = 0;
        const Mouse kind = KindOf(msg.message, button);
        const Hit h = HitTest(pt);
        if (!Check()) return;
        const bool ours = (button & buttons_) != 0;
        const LPARAM where = MAKELONG(pt.x, pt.y);
        switch (kind) {
        case Mouse::Move:
            if (h.level >= 0) {
                Select(h.level, h.item, true);
            } else if (h.entry >= 0) {
                if (h.entry != top_ && dropped_) SelectTop(h.entry, false, true);
                else if (h.entry == top_ && !open_.empty()) Select(0, -1, true);
            } else if (!open_.empty()) {
                // Off the menus: the deepest popup's highlight goes.
                const Level& deepest = open_.back();
                if (Hilited(FindMenu(deepest.menu)) >= 0) Select(static_cast<int>(open_.size()) - 1, -1, true);
            }
            break;
        case Mouse::Down:
            if (h.level >= 0) {
                if (ours) Select(h.level, h.item, true);
            } else if (h.entry >= 0 && ours) {
                if (h.entry == top_ && IsSystemEntry(h.entry) && systemBoxClicked_ &&
                    msg.time - startTime_ <= GetDoubleClickTime()) {
                    // A double click on the system-menu box closes the window.
                    const ItemRef close = FindItem(Owner()->systemMenu, SC_CLOSE, MF_BYCOMMAND);
                    if (close && close->enabled()) Command(SC_CLOSE, true, where);
                    else done_ = true;
                } else if (h.entry == top_ && dropped_) {
                    done_ = true;  // a click on the open item closes it
                } else {
                    dropped_ = true;
                    SelectTop(h.entry, false, true);
                }
            } else if (h.entry < 0) {
                done_ = true;  // a click elsewhere closes the menu
            }
            break;
        case Mouse::Up:
            if (!ours) break;
            if (h.level >= 0) {
                if (h.item >= 0) Choose(h.level, h.item, where);
            } else if (h.entry >= 0) {
                if (h.entry == top_)
                    if (const MenuItem* item = BarItem(h.entry); item && !item->popup() && item->enabled())
                        Command(item->id, false, 0);
            } else if (moved_) {
                done_ = true;  // a drag that ends off the menus
            }
            break;
        }
    }

    void OnKey(MSG msg) {
        if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
            OnCharacter(static_cast<unsigned char>(msg.wParam));
            return;
        }
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return;
        const int deepest = static_cast<int>(open_.size()) - 1;
        const HMENU menu = deepest >= 0 ? open_.back().menu : HMENU();
        const int hilited = deepest >= 0 ? Hilited(FindMenu(menu)) : -1;
        const int count = EntryCount();
        switch (msg.wParam) {
        case VK_MENU:
        case VK_F10: done_ = true; break;
        case VK_ESCAPE:
            if (deepest >= 1 || (deepest == 0 && bar_)) {
                CloseFrom(deepest);
                if (deepest == 0) dropped_ = false;  // the bar stays armed on its item
            } else {
                done_ = true;
            }
            break;
        case VK_LEFT:
            if (deepest >= 1) CloseFrom(deepest);
            else if (bar_ && count > 0) SelectTop((top_ - 1 + count) % count, true, false);
            break;
        case VK_RIGHT:
            if (deepest >= 0 && hilited >= 0 && FindMenu(menu)->items[static_cast<size_t>(hilited)].popup())
                OpenSubmenu(deepest, hilited, true);
            else if (bar_ && count > 0) SelectTop((top_ + 1) % count, true, false);
            break;
        case VK_UP:
        case VK_DOWN:
            if (deepest >= 0) Select(deepest, Step(menu, hilited, msg.wParam == VK_DOWN ? 1 : -1), false);
            else if (bar_ && top_ >= 0) ActivateEntry(top_);
            break;
        case VK_RETURN:
            if (deepest >= 0) Choose(deepest, hilited, 0);
            else if (bar_ && top_ >= 0) ActivateEntry(top_);
            break;
        default:
            // Letters come back as characters, for the mnemonics.
            TranslateMessage(&msg);
            break;
        }
    }

    void OnCharacter(unsigned char c) {
        if (!open_.empty()) {
            const Level& at = open_.back();
            const int level = static_cast<int>(open_.size()) - 1;
            const int item = ItemForCharacter(c, at.menu, MF_POPUP | (at.system ? MF_SYSMENU : 0));
            if (item < 0) return;
            Select(level, item, false);
            if (Check() && static_cast<int>(open_.size()) > level) Choose(level, item, 0);
        } else if (bar_) {
            const int entry = EntryForCharacter(c);
            if (entry >= 0) ActivateEntry(entry);
        }
    }

    // ---- state
    // False, and the loop told to end, once the owner or an open menu or popup is gone:
    // a procedure called meanwhile destroyed it.
    bool Check() {
        bool intact = Owner() != nullptr;
        for (const Level& level : open_) intact = intact && FindMenu(level.menu) && IsWindow(level.window);
        if (!intact) done_ = true;
        return intact;
    }

    void Close() {
        CloseFrom(0);
        HiliteEntry(top_, false);
        top_ = -1;
        if (GetCapture() == owner_) ReleaseCapture();
        if (!Owner()) return;
        SendMessage(owner_, WM_MENUSELECT, 0, MAKELONG(0xFFFF, 0));
        if (chosen_) PostMessage(owner_, system_ ? WM_SYSCOMMAND : WM_COMMAND, static_cast<WPARAM>(command_), where_);
    }

    HWND owner_;
    bool bar_;
    UINT buttons_;
    HWND active_;
    POINT start_{};
    DWORD startTime_ = 0;
    bool moved_ = false;
    bool systemBoxClicked_ = false;
    int top_ = -1;          // the bar entry highlighted
    bool dropped_ = false;  // a bar entry shows its popup (else the bar is only armed)
    std::vector<Level> open_;
    bool done_ = false;
    bool chosen_ = false;
    UINT command_ = 0;
    bool system_ = false;
    LPARAM where_ = 0;
};

// One tracking at a time: a menu opened from inside another's loop is refused.
struct Session {
    Session() : ok(!g_tracking) { g_tracking = true; }
    ~Session() {
        if (ok) g_tracking = false;
    }
    bool ok;
};

// Alt or F10 went down and nothing else since.
bool g_menuKeyAlone = false;

}  // namespace

void TrackMenuWithMouse(Window* w, int hit, POINT screen) {
    w = TopLevelOf(w);
    Session session;
    if (!w || !session.ok) return;
    const HWND hwnd = HandleOf(w);
    Tracker t(hwnd, true, MK_LBUTTON);
    const bool system = hit == HTSYSMENU;
    if (system ? !t.HasSystemEntry() : MenuBarItemAt(w, screen) < 0) return;
    if (FindWin(hwnd) != w) return;
    t.InitMenu(system ? SystemMenuFor(w) : w->menu);
    // The procedure may have changed the bar: the entry is the one under the point now.
    if (system) t.StartedByClickOnSystemBox();
    t.SelectEntry(t.EntryAt(screen), true, false, true);
    t.Run();
}

void TrackMenuWithKey(Window* w, BYTE character) {
    w = TopLevelOf(w);
    Session session;
    if (!w || !session.ok) return;
    const HWND hwnd = HandleOf(w);
    Tracker t(hwnd, true, MK_LBUTTON);
    const bool minimized = (w->style & WS_MINIMIZE) != 0;
    const bool hasBar = w->menu && !minimized;
    if (character == 0 || character == ' ') {
        // Alt alone arms the bar on its first item (the system menu when there is no bar);
        // Alt+Space, and Alt on an icon, open the system menu.
        const bool system = character == ' ' || minimized || !hasBar;
        if (system && !t.HasSystemEntry()) {
            if (character) MessageBeep(0);
            return;
        }
        t.InitMenu(system ? SystemMenuFor(w) : w->menu);
        const bool open = character == ' ' || minimized;
        t.SelectEntry(system || !t.HasSystemEntry() ? 0 : 1, open, open, false);
    } else {
        if (!hasBar) {
            MessageBeep(0);
            return;
        }
        t.InitMenu(w->menu);
        // The mnemonic is looked for in the bar as WM_INITMENU left it.
        const int entry = t.EntryForCharacter(character);
        if (entry >= 0) t.ActivateEntry(entry);
    }
    t.Run();
}

void NoteMenuKey(Window* w, UINT message, WPARAM key, LPARAM lParam) {
    const bool menuKey = key == VK_MENU || key == VK_F10;
    if (message == WM_SYSKEYDOWN) {
        // A key held down repeats: only a fresh press of another key spoils the menu key.
        if (!menuKey) g_menuKeyAlone = false;
        else if (!(static_cast<DWORD>(lParam) & (1u << 30))) g_menuKeyAlone = true;
        return;
    }
    if (message != WM_SYSKEYUP || !menuKey || !g_menuKeyAlone) return;
    g_menuKeyAlone = false;
    if (Window* top = TopLevelOf(w)) SendMessage(HandleOf(top), WM_SYSCOMMAND, SC_KEYMENU, 0);
}

}  // namespace zq::user

using namespace zq::user;

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, LPCRECT) {
    Session session;
    if (!session.ok || !FindMenu(menu) || !FindWin(owner) || FindWin(owner) == Desktop()) return FALSE;
    Tracker t(owner, false, MK_LBUTTON | ((flags & TPM_RIGHTBUTTON) ? MK_RBUTTON : 0));
    t.InitMenu(menu);
    t.OpenLonePopup(menu, {x, y}, flags);
    t.Run();
    return TRUE;
}
