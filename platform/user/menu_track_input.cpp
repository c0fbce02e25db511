// The input of a menu tracking: the mouse (a press on a bar entry opens it, a drag moves
// across the bar and into popups, a release on an item chooses it, a press elsewhere
// cancels), the keys (arrows, Enter, Escape, Alt and F10) and the mnemonic letters.
#include "user/menu_tracker.h"

namespace zq::user {
namespace {

enum class Mouse { Move, Down, Up };

// The kind of a mouse message and its button (an MK_ flag; 0 for a move).
Mouse KindOf(UINT m, UINT& button) {
    const UINT base = m >= WM_MOUSEFIRST ? m - WM_MOUSEFIRST : m - WM_NCMOUSEMOVE;
    button = 0;
    if (base == 0) return Mouse::Move;
    const UINT buttons[] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};
    button = buttons[(base - 1) / 3 % 3];
    return (base - 1) % 3 == 1 ? Mouse::Up : Mouse::Down;  // down, up, double click
}

}  // namespace

// ---- mnemonics

// The item of a menu a character names: its mnemonic, else what WM_MENUCHAR answers.
int Tracker::ItemForCharacter(unsigned char c, HMENU menu, UINT flags) {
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

int Tracker::EntryForCharacter(unsigned char c) {
    const Menu* bar = Bar();
    if (!bar) return -1;
    const int item = ItemForCharacter(c, MenuHandle(bar), 0);
    return item < 0 ? -1 : item + SystemOffset();
}

void Tracker::OnCharacter(unsigned char c) {
    if (!open_.empty()) {
        const Level& at = open_.back();
        const int level = Deepest();
        const int item = ItemForCharacter(c, at.menu, MF_POPUP | (at.system ? MF_SYSMENU : 0));
        if (item < 0) return;
        Select(level, item, false);
        if (Check() && Deepest() >= level) Choose(level, item, 0);
    } else if (bar_) {
        const int entry = EntryForCharacter(c);
        if (entry >= 0) ActivateEntry(entry);
    }
}

// ---- the mouse

Tracker::Hit Tracker::HitTest(POINT pt) {
    Hit h;
    for (int level = Deepest(); level >= 0; --level) {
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

void Tracker::OnMouse(const MSG& msg) {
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
            if (Hilited(FindMenu(open_.back().menu)) >= 0) Select(Deepest(), -1, true);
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

// ---- the keys

void Tracker::OnKey(MSG msg) {
    if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
        OnCharacter(static_cast<unsigned char>(msg.wParam));
        return;
    }
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return;
    const int deepest = Deepest();
    const HMENU menu = deepest >= 0 ? open_.back().menu : HMENU();
    const Menu* shown = FindMenu(menu);
    const int hilited = Hilited(shown);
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
        if (shown && hilited >= 0 && shown->items[static_cast<size_t>(hilited)].popup())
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

}  // namespace zq::user
