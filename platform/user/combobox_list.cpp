// The combo box's drop-down list: the "ComboLBox" popup (a list box that never takes the
// focus or activation and follows the mouse while dropped), dropping and closing it.
#include <algorithm>
#include <string>

#include "kernel/module.h"
#include "user/combobox_internal.h"
#include "user/internal.h"

namespace zq::user::combo {
namespace {

POINT PointOf(LPARAM lParam) { return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }

int ItemHeight(const Combo& c) {
    const LRESULT h = SendMessage(c.list, LB_GETITEMHEIGHT, 0, 0);
    return h > 0 && h != LB_ERR ? static_cast<int>(h) : FontHeight(c.font);
}

// The item the mouse points at; while the button is held above or below the list, the
// next item that way, so that dragging past an edge scrolls.
void Track(Combo& c, POINT client, bool held) {
    int item = ItemAt(c.list, client);
    if (item < 0 && held) {
        RECT r{};
        GetClientRect(c.list, &r);
        const int current = static_cast<int>(SendMessage(c.list, LB_GETCURSEL, 0, 0));
        const int count = static_cast<int>(SendMessage(c.list, LB_GETCOUNT, 0, 0));
        if (client.y < r.top && current > 0) item = current - 1;
        if (client.y >= r.bottom && current + 1 < count) item = current + 1;
    }
    if (item >= 0 && item != static_cast<int>(SendMessage(c.list, LB_GETCURSEL, 0, 0)))
        SendMessage(c.list, LB_SETCURSEL, WPARAM(item), 0);
}

// A press on the list's scroll bar scrolls it (a modal loop) and the list goes on
// following the mouse afterwards.
void ScrollBarPress(Combo& c, POINT screen) {
    const HWND list = c.list;
    const LRESULT hit = SendMessage(list, WM_NCHITTEST, 0, MAKELONG(screen.x, screen.y));
    if (hit != HTVSCROLL && hit != HTHSCROLL) return;
    ReleaseCapture();
    if (Window* w = FindWin(list)) TrackScrollBar(w, hit == HTVSCROLL ? SB_VERT : SB_HORZ, screen);
    if (FromList(list) == &c && c.dropped) SetCapture(list);
}

// The mouse while the list is dropped: the list holds the capture, so every press comes
// here; one outside the list closes it and is not passed on.
LRESULT ListMouse(Combo& c, UINT message, WPARAM wParam, LPARAM lParam) {
    const POINT client = PointOf(lParam);
    RECT inside{};
    GetClientRect(c.list, &inside);
    POINT screen = client;
    ClientToScreen(c.list, &screen);
    RECT whole{};
    GetWindowRect(c.list, &whole);
    switch (message) {
        case WM_MOUSEMOVE:
            Track(c, client, (wParam & MK_LBUTTON) != 0);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (PtInRect(&inside, client)) {
                c.listButtonHeld = true;
                Track(c, client, true);
            } else if (PtInRect(&whole, screen)) {
                ScrollBarPress(c, screen);  // or the frame, which does nothing
            } else {
                CloseUp(c.hwnd, Close::Leave);
            }
            return 0;
        case WM_LBUTTONUP: {
            const bool held = c.listButtonHeld;
            c.listButtonHeld = false;
            const int item = ItemAt(c.list, client);
            if (held && item >= 0) {
                SendMessage(c.list, LB_SETCURSEL, WPARAM(item), 0);
                CloseUp(c.hwnd, Close::Choose);
            }
            return 0;
        }
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            if (!PtInRect(&whole, screen)) CloseUp(c.hwnd, Close::Leave);
            return 0;
        default:
            return 0;
    }
}

LRESULT ComboLBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Combo* c = FromList(hwnd);
    if (!c) return ListBoxProc(hwnd, message, wParam, lParam);
    switch (message) {
        case WM_SETFOCUS:
            // The combo keeps the keyboard; the list only shows.
            FocusCombo(*c);
            return 0;
        case WM_NCDESTROY:
            c->list = HWND();
            c->dropped = false;
            return ListBoxProc(hwnd, message, wParam, lParam);
        default:
            break;
    }
    // A CBS_SIMPLE combo's list is an ordinary list box otherwise.
    if (c->simple) return ListBoxProc(hwnd, message, wParam, lParam);
    switch (message) {
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MBUTTONDBLCLK:
            return c->dropped ? ListMouse(*c, message, wParam, lParam) : 0;
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
            return 0;
        default:
            return ListBoxProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void RegisterComboLBoxClass() {
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = ComboLBoxProc;
    wc.cbWndExtra = sizeof(void*);
    wc.hInstance = zq::kernel::ProgramInstance();
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = "ComboLBox";
    RegisterClass(&wc);
}

int ItemAt(HWND list, POINT client) {
    RECT inside{};
    GetClientRect(list, &inside);
    if (!PtInRect(&inside, client)) return -1;
    const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    const int top = std::max(0, static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0)));
    for (int i = top; i < count; ++i) {
        RECT r{};
        if (SendMessage(list, LB_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r)) == LB_ERR) break;
        if (r.top >= inside.bottom) break;
        if (client.y >= r.top && client.y < r.bottom) return i;
    }
    return -1;
}

RECT DroppedListRect(const Combo& c) {
    RECT combo{};
    GetWindowRect(c.hwnd, &combo);
    const int itemHeight = ItemHeight(c);
    constexpr int kFrame = 2;  // the one-pixel border above and below
    int client = std::max(c.droppedHeight - c.fieldHeight - kFrame, itemHeight);
    // Whole items only, as a list box sizes itself, unless told otherwise.
    if (!(GetWindowLong(c.hwnd, GWL_STYLE) & CBS_NOINTEGRALHEIGHT)) client -= client % itemHeight;
    const int height = client + kFrame;
    int top = combo.bottom;
    if (top + height > GetSystemMetrics(SM_CYSCREEN) && combo.top - height >= 0) top = combo.top - height;
    return {combo.left, top, combo.right, top + height};
}

bool MoveListSelection(Combo& c, UINT vk) {
    const int count = static_cast<int>(SendMessage(c.list, LB_GETCOUNT, 0, 0));
    if (count <= 0) return false;
    const int current = static_cast<int>(SendMessage(c.list, LB_GETCURSEL, 0, 0));
    RECT shown{};
    if (c.simple) {
        GetClientRect(c.list, &shown);
    } else {
        shown = DroppedListRect(c);
        InflateRect(&shown, 0, -1);  // inside the frame
    }
    const int page = std::max(1, (shown.bottom - shown.top) / ItemHeight(c) - 1);
    int next;
    switch (vk) {
        case VK_UP: next = current - 1; break;
        case VK_DOWN: next = current + 1; break;
        case VK_PRIOR: next = current - page; break;
        case VK_NEXT: next = current + page; break;
        case VK_HOME: next = 0; break;
        case VK_END: next = count - 1; break;
        default: return false;
    }
    // With nothing selected, every key starts at the first item.
    if (current < 0) next = vk == VK_END ? count - 1 : 0;
    next = std::clamp(next, 0, count - 1);
    if (next == current) return false;
    SendMessage(c.list, LB_SETCURSEL, WPARAM(next), 0);
    return true;
}

void DropDown(HWND hwnd) {
    Combo* c = Find(hwnd);
    if (!c || c->simple || c->dropped || !IsWindow(c->list) || !IsWindowEnabled(hwnd)) return;
    if (!Notify(hwnd, CBN_DROPDOWN) || c->dropped) return;
    const HWND list = c->list;
    if (c->edit) {
        // The list opens at the item the typed text names, or begins with.
        const std::string text = EditText(*c);
        LRESULT found = LB_ERR;
        if (!text.empty() && c->hasStrings()) {
            found = SendMessage(list, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str()));
            if (found == LB_ERR)
                found = SendMessage(list, LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str()));
        }
        SendMessage(list, LB_SETCURSEL, WPARAM(found == LB_ERR ? -1 : found), 0);
    }
    c->selectionAtDrop = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
    const RECT r = DroppedListRect(*c);
    c->dropped = true;
    SetWindowPos(list, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (FromList(list) != c) return;
    // Again now that the list has its size, so that the selection is in view.
    if (c->selectionAtDrop >= 0) SendMessage(list, LB_SETCURSEL, WPARAM(c->selectionAtDrop), 0);
    // While the button is held on the combo, the combo keeps the mouse until it comes up.
    if (!c->trackingButton) SetCapture(list);
}

void CloseUp(HWND hwnd, Close how) {
    Combo* c = Find(hwnd);
    if (!c || !c->dropped) return;
    switch (how) {
        case Close::Choose:
            if (!TakeListSelection(hwnd) || !c->dropped) return;
            if (!Notify(hwnd, CBN_SELENDOK) || !c->dropped) return;
            break;
        case Close::Escape:
            SendMessage(c->list, LB_SETCURSEL, WPARAM(c->selectionAtDrop), 0);
            if (!TakeListSelection(hwnd) || !c->dropped) return;
            if (!Notify(hwnd, CBN_SELENDCANCEL) || !c->dropped) return;
            break;
        case Close::Leave:
            SendMessage(c->list, LB_SETCURSEL, WPARAM(c->shown), 0);
            if (!Notify(hwnd, CBN_SELENDCANCEL) || !c->dropped) return;
            break;
        case Close::Program:
            SendMessage(c->list, LB_SETCURSEL, WPARAM(c->shown), 0);
            break;
    }
    c->dropped = false;
    c->trackingButton = c->listButtonHeld = false;
    if (GetCapture() == c->list || GetCapture() == hwnd) ReleaseCapture();
    SetWindowPos(c->list, HWND(), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    if (Find(hwnd) != c) return;
    SetButtonPressed(*c, false);
    Notify(hwnd, CBN_CLOSEUP);
}

}  // namespace zq::user::combo
