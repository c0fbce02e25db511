// The mouse and the keyboard on a list box.
//
// A press selects (single), toggles (LBS_MULTIPLESEL), or selects one, a range from the
// anchor with Shift, or toggles with Ctrl (LBS_EXTENDEDSEL); dragging with the button down
// moves a single selection or the end of a range, scrolling while the mouse is above or
// below the list. LBN_SELCHANGE comes when the button is released. Keys move the caret
// and, except in LBS_MULTIPLESEL lists, the selection with it; the multiple-selection
// styles report every move, as Windows does.
#include <algorithm>

#include "user/listbox_internal.h"

namespace zq::user::listbox {
namespace {

constexpr UINT kAutoScrollDelay = 100;

bool KeyIsDown(int key) { return GetKeyState(key) < 0; }

bool SameFirstLetter(const std::string& text, char c) {
    if (text.empty()) return false;
    const char a[2] = {text[0], 0}, b[2] = {c, 0};
    return lstrcmpi(a, b) == 0;
}

}  // namespace

void ListBox::MouseDown(POINT client, WPARAM keys, bool doubleClick) {
    if (GetFocus() != hwnd) {
        SetFocus(hwnd);
        if (!Alive()) return;
    }
    const int i = ItemAt(client);
    if (!Valid(i)) return;
    if (doubleClick) {
        Notify(LBN_DBLCLK);
        return;
    }
    tracking = true;
    trackToggles = false;
    lastMouse = client;
    SetCapture(hwnd);
    if (!ExtendedSel()) {
        if (MultipleSel()) ChangeSelection([&] {
            items[i].selected = !items[i].selected;
            caret = i;
        });
        else ChangeSelection([&] { SelectOnly(i); });
        if (Alive()) EnsureVisible(i);
        return;
    }
    const bool shift = (keys & MK_SHIFT) != 0, control = (keys & MK_CONTROL) != 0;
    ChangeSelection([&] {
        if (shift) {
            if (!control) SelectOnly(-1);
            SelectRange(anchor, i, true);
            caret = i;
        } else if (control) {
            items[i].selected = !items[i].selected;
            anchor = caret = i;
            trackToggles = true;
        } else {
            SelectOnly(i);
            anchor = i;
        }
    });
    if (Alive()) EnsureVisible(i);
}

// The mouse, held down, is over item `i` (or was moved past the end towards it).
static void DragTo(ListBox& lb, int i) {
    if (!lb.Valid(i)) return;
    if (!lb.MultipleSel()) {
        lb.ChangeSelection([&] { lb.SelectOnly(i); });
    } else if (lb.ExtendedSel() && !lb.trackToggles) {
        lb.ChangeSelection([&] {
            lb.SelectOnly(-1);
            lb.SelectRange(lb.anchor, i, true);
            lb.caret = i;
        });
    }
}

void ListBox::MouseMove(POINT client) {
    if (!tracking) return;
    lastMouse = client;
    const RECT r = ClientRect();
    if (client.y < r.top || client.y >= r.bottom) {
        SetTimer(hwnd, kAutoScrollTimer, kAutoScrollDelay, nullptr);
        AutoScroll();
        return;
    }
    KillTimer(hwnd, kAutoScrollTimer);
    DragTo(*this, ItemAt(client));
}

void ListBox::AutoScroll() {
    if (!tracking || items.empty()) return;
    const RECT r = ClientRect();
    int target;
    if (lastMouse.y < r.top) target = std::max(0, top - 1);
    else if (lastMouse.y >= r.bottom) target = std::min(Count() - 1, LastVisible() + 1);
    else return;
    EnsureVisible(target);
    if (Alive()) DragTo(*this, target);
}

void ListBox::MouseUp() {
    if (!tracking) return;
    CancelTracking();
    Notify(LBN_SELCHANGE);
}

void ListBox::CancelTracking() {
    tracking = trackToggles = false;
    KillTimer(hwnd, kAutoScrollTimer);
    if (GetCapture() == hwnd) ReleaseCapture();
}

// ---- keyboard

// The caret goes to `target` the way the keys move it; `extend` lets Shift and Ctrl make
// or keep a range in an extended-selection list.
static void MoveCaret(ListBox& lb, int target, bool extend) {
    if (!lb.Valid(target)) return;
    if (!lb.MultipleSel()) {
        const bool changed = target != lb.current;
        lb.ChangeSelection([&] { lb.SelectOnly(target); });
        if (!lb.Alive()) return;
        lb.EnsureVisible(target);
        if (changed) lb.Notify(LBN_SELCHANGE);
        return;
    }
    const bool shift = extend && KeyIsDown(VK_SHIFT), control = extend && KeyIsDown(VK_CONTROL);
    lb.ChangeSelection([&] {
        if (!lb.ExtendedSel() || (control && !shift)) {
            lb.caret = target;
        } else if (shift) {
            lb.SelectOnly(-1);
            lb.SelectRange(lb.anchor, target, true);
            lb.caret = target;
        } else {
            lb.SelectOnly(target);
            lb.anchor = target;
        }
    });
    if (!lb.Alive()) return;
    lb.EnsureVisible(target);
    lb.Notify(LBN_SELCHANGE);
}

static void SpaceBar(ListBox& lb) {
    const int i = lb.caret;
    if (!lb.Valid(i)) return;
    const bool shift = KeyIsDown(VK_SHIFT), control = KeyIsDown(VK_CONTROL);
    lb.ChangeSelection([&] {
        if (!lb.ExtendedSel() || control) {
            lb.items[i].selected = !lb.items[i].selected;
            lb.anchor = i;
        } else if (shift) {
            lb.SelectOnly(-1);
            lb.SelectRange(lb.anchor, i, true);
        } else {
            lb.SelectOnly(i);
            lb.anchor = i;
        }
    });
    if (lb.Alive()) lb.Notify(LBN_SELCHANGE);
}

// LBS_WANTKEYBOARDINPUT: the owner's answer, -2 when it did everything, -1 for the
// default action, else the item to act on.
static LONG AskOwner(ListBox& lb, UINT message, WPARAM key) {
    return static_cast<LONG>(SendMessage(lb.owner, message, key, MAKELONG(lb.hwnd, lb.caret)));
}

void ListBox::KeyDown(WPARAM key) {
    if (Style() & LBS_WANTKEYBOARDINPUT) {
        const LONG answer = AskOwner(*this, WM_VKEYTOITEM, key);
        if (!Alive() || answer == -2) return;
        if (answer >= 0) {
            MoveCaret(*this, std::min<LONG>(answer, Count() - 1), false);
            return;
        }
    }
    if (items.empty()) return;
    const int step = std::max(1, PageSize() - 1);
    int target;
    switch (key) {
    case VK_UP:
    case VK_LEFT: target = caret - 1; break;
    case VK_DOWN:
    case VK_RIGHT: target = caret + 1; break;
    case VK_PRIOR: target = caret - step; break;
    case VK_NEXT: target = caret + step; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = Count() - 1; break;
    case VK_SPACE:
        if (MultipleSel()) SpaceBar(*this);
        return;
    default: return;
    }
    // With nothing selected yet, the first arrow selects the caret item itself.
    if (!MultipleSel() && current < 0 && key != VK_HOME && key != VK_END) target = caret;
    MoveCaret(*this, std::clamp(target, 0, Count() - 1), true);
}

void ListBox::Char(WPARAM character) {
    if ((Style() & LBS_WANTKEYBOARDINPUT) && !HasStrings()) {
        const LONG answer = AskOwner(*this, WM_CHARTOITEM, character);
        if (!Alive() || answer == -2) return;
        if (answer >= 0) MoveCaret(*this, std::min<LONG>(answer, Count() - 1), false);
        return;
    }
    if (!HasStrings() || items.empty()) return;
    const char c = static_cast<char>(character);
    if (MultipleSel() && c == ' ') return;  // the Space bar toggles (WM_KEYDOWN)
    // The next item starting with the letter, coming round to the top.
    for (int k = 1; k <= Count(); ++k) {
        const int i = (caret + k) % Count();
        if (SameFirstLetter(items[i].text, c)) {
            MoveCaret(*this, i, false);
            return;
        }
    }
}

void ListBox::SetFocused(bool now) {
    focused = now;
    if (Valid(caret)) DrawNow(caret, ODA_FOCUS);
    if (Alive()) Notify(now ? LBN_SETFOCUS : LBN_KILLFOCUS);
}

}  // namespace zq::user::listbox
