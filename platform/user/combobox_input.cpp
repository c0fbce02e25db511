// The combo box's input: the focus coming to it and leaving it, its keys (from itself or
// its subclassed edit), typed letters in a drop-down list, and the left button pressed on
// the combo and held.
#include "user/combobox_internal.h"
#include "user/internal.h"

namespace zq::user::combo {
namespace {

bool SelectionKey(const Combo& c, UINT vk) {
    switch (vk) {
        case VK_UP:
        case VK_DOWN: return true;
        case VK_PRIOR:
        case VK_NEXT: return !c.edit || c.dropped || c.simple;
        case VK_HOME:
        case VK_END:
        case VK_LEFT:
        case VK_RIGHT: return !c.edit;  // in an edit field these move the caret
        default: return false;
    }
}

// A press here drops the list: the button of a drop-down combo, anywhere on a drop-down
// list.
bool OnButtonArea(const Combo& c, POINT client) {
    RECT r{};
    if (c.edit) r = ButtonRect(c);
    else GetClientRect(c.hwnd, &r);
    return PtInRect(&r, client) != FALSE;
}

}  // namespace

LRESULT DroppedDialogCode(const Combo& c, LPARAM message) {
    if (!c.dropped) return 0;
    const auto* msg = reinterpret_cast<const MSG*>(message);
    if (!msg) return DLGC_WANTALLKEYS;
    const bool closes = msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE);
    return closes ? DLGC_WANTMESSAGE : 0;
}

WNDPROC& EditClassProc() {
    static WNDPROC proc = nullptr;
    return proc;
}

// ---- focus

void FocusArrived(Combo& c) {
    if (c.focused) return;
    c.focused = true;
    InvalidateField(c);
    if (c.edit) SendMessage(c.edit, EM_SETSEL, 0, MAKELONG(0, -1));
    Notify(c.hwnd, CBN_SETFOCUS);
}

// The focus went to `to`: within the combo nothing changes; elsewhere the list closes.
void FocusLeft(Combo& c, HWND to) {
    if (!c.focused || (to && (to == c.hwnd || to == c.edit || to == c.list))) return;
    const HWND hwnd = c.hwnd;
    CloseUp(hwnd, Close::Leave);
    if (Find(hwnd) != &c) return;
    c.focused = false;
    InvalidateField(c);
    Notify(hwnd, CBN_KILLFOCUS);
}

// ---- keyboard

// A key for the combo (from itself or its edit); true when it took it.
bool Key(Combo& c, UINT vk, bool alt) {
    const HWND hwnd = c.hwnd;
    if (c.simple) {
        if (alt || !SelectionKey(c, vk)) return false;
        if (MoveListSelection(c, vk)) TakeListSelection(hwnd);
        return true;
    }
    if ((vk == VK_F4 && !alt) || (alt && (vk == VK_DOWN || vk == VK_UP))) {
        if (c.dropped) CloseUp(hwnd, Close::Choose);
        else DropDown(hwnd);
        return true;
    }
    if (alt) return false;
    if (c.dropped && (vk == VK_RETURN || vk == VK_ESCAPE)) {
        c.swallowChar = true;
        CloseUp(hwnd, vk == VK_RETURN ? Close::Choose : Close::Escape);
        return true;
    }
    if (!c.dropped && c.extendedUI && vk == VK_DOWN) {
        DropDown(hwnd);
        return true;
    }
    if (!SelectionKey(c, vk)) return false;
    const UINT move = vk == VK_LEFT ? VK_UP : vk == VK_RIGHT ? VK_DOWN : vk;
    if (MoveListSelection(c, move)) TakeListSelection(hwnd);
    return true;
}

// A typed character in a drop-down list selects the next item that begins with it.
void Character(Combo& c, BYTE ch) {
    if (c.swallowChar) {
        c.swallowChar = false;
        return;
    }
    if (ch < ' ' || !c.hasStrings()) return;
    const char prefix[2] = {static_cast<char>(ch), '\0'};
    const LRESULT found =
        ToList(c, LB_FINDSTRING, WPARAM(ListSelection(c)), reinterpret_cast<LPARAM>(prefix));
    if (found < 0 || found == ListSelection(c)) return;
    ToList(c, LB_SETCURSEL, WPARAM(found), 0);
    TakeListSelection(c.hwnd);
}

// The combo's edit, subclassed: the combo's keys and its focus.
LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Combo* c = Find(GetParent(hwnd));
    WNDPROC base = c && c->edit == hwnd && c->editProc ? c->editProc : EditClassProc();
    if (!base) return DefWindowProc(hwnd, message, wParam, lParam);
    if (!c || c->edit != hwnd) return CallWindowProc(base, hwnd, message, wParam, lParam);
    const HWND combo = c->hwnd;
    switch (message) {
        case WM_KEYDOWN:
            if (Key(*c, wParam, false)) return 0;
            break;
        case WM_SYSKEYDOWN:
            if (Key(*c, wParam, true)) return 0;
            break;
        case WM_CHAR:
            if (c->swallowChar) {
                c->swallowChar = false;
                return 0;
            }
            break;
        case WM_GETDLGCODE: {
            const LRESULT own = CallWindowProc(base, hwnd, message, wParam, lParam);
            Combo* again = Find(combo);
            return again ? own | DroppedDialogCode(*again, lParam) : own;
        }
        case WM_SETFOCUS: {
            const LRESULT result = CallWindowProc(base, hwnd, message, wParam, lParam);
            if (Combo* again = Find(combo)) FocusArrived(*again);
            return result;
        }
        case WM_KILLFOCUS: {
            const LRESULT result = CallWindowProc(base, hwnd, message, wParam, lParam);
            if (Combo* again = Find(combo)) FocusLeft(*again, HWND(wParam));
            return result;
        }
        default:
            break;
    }
    return CallWindowProc(base, hwnd, message, wParam, lParam);
}

// ---- mouse on the combo itself

void ButtonDown(Combo& c, POINT client) {
    const HWND hwnd = c.hwnd;
    if (c.dropped) {
        CloseUp(hwnd, Close::Leave);
        return;
    }
    FocusCombo(c);
    if (Find(hwnd) != &c || !OnButtonArea(c, client)) return;
    c.trackingButton = true;
    SetButtonPressed(c, true);
    SetCapture(hwnd);
    DropDown(hwnd);
    if (Find(hwnd) == &c && !c.dropped) {
        c.trackingButton = false;
        SetButtonPressed(c, false);
        if (GetCapture() == hwnd) ReleaseCapture();
    }
}

// The left button held after pressing the combo: over the list the list takes the mouse
// (the press goes on there); over the button it looks pressed.
void ButtonDrag(Combo& c, POINT client, UINT message) {
    POINT screen = client;
    ClientToScreen(c.hwnd, &screen);
    RECT list{};
    GetWindowRect(c.list, &list);
    if (c.dropped && PtInRect(&list, screen)) {
        c.trackingButton = false;
        c.listButtonHeld = true;
        SetButtonPressed(c, false);
        SetCapture(c.list);
        POINT inList = screen;
        ScreenToClient(c.list, &inList);
        SendMessage(c.list, message, message == WM_MOUSEMOVE ? MK_LBUTTON : 0, MAKELONG(inList.x, inList.y));
        return;
    }
    if (message == WM_LBUTTONUP) {
        c.trackingButton = false;
        SetButtonPressed(c, false);
        // Released on the combo: the list stays down and follows the mouse.
        if (c.dropped) SetCapture(c.list);
        else ReleaseCapture();
        return;
    }
    SetButtonPressed(c, OnButtonArea(c, client));
}

}  // namespace zq::user::combo
