// The "COMBOBOX" control: a field (an "EDIT" child for CBS_DROPDOWN, the selected item for
// CBS_DROPDOWNLIST) with a drop-down button and a list that drops below it, or (CBS_SIMPLE)
// an edit above a list always shown. The items live in the list box; the combo box passes
// its CB_ messages on to it.
#include <algorithm>
#include <string>
#include <vector>

#include "kernel/module.h"
#include "user/builtin_classes.h"
#include "user/combobox_internal.h"
#include "user/internal.h"
#include "zq/bounded.h"

namespace zq::user::combo {
namespace {

std::vector<Combo*>& Live() {
    static std::vector<Combo*> live;
    return live;
}

Combo* StateOf(Window* w) {
    if (!w || !w->controlData) return nullptr;
    auto* c = static_cast<Combo*>(w->controlData);
    return std::find(Live().begin(), Live().end(), c) != Live().end() ? c : nullptr;
}

POINT PointOf(LPARAM lParam) { return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }

LRESULT ToList(const Combo& c, UINT message, WPARAM wParam, LPARAM lParam) {
    return IsWindow(c.list) ? SendMessage(c.list, message, wParam, lParam) : LRESULT(CB_ERR);
}

int ListSelection(const Combo& c) { return static_cast<int>(ToList(c, LB_GETCURSEL, 0, 0)); }

std::string ItemText(const Combo& c, int index) {
    if (index < 0 || !c.hasStrings()) return {};
    const LRESULT length = ToList(c, LB_GETTEXTLEN, WPARAM(index), 0);
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const LRESULT got = ToList(c, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(got > 0 ? std::min(static_cast<size_t>(got), text.size() - 1) : 0);
    return text;
}

void InvalidateField(const Combo& c) {
    if (c.edit) return;
    const RECT field = FieldRect(c);
    InvalidateRect(c.hwnd, &field, FALSE);
}

// The item height of the field: from WM_MEASUREITEM for owner-drawn combos, else a line
// of the font with a pixel above and below; the field adds its border and margins.
int FieldItemHeight(const Combo& c) { return c.ownerItemHeight > 0 ? c.ownerItemHeight : FontHeight(c.font) + 2; }

// The edit covers the field; a CBS_SIMPLE list fills the rest below it.
void PlaceChildren(const Combo& c) {
    if (c.edit) {
        const RECT field = FieldRect(c);
        MoveWindow(c.edit, field.left, field.top, field.right - field.left, field.bottom - field.top, TRUE);
    }
    if (c.simple && IsWindow(c.list)) {
        RECT r{};
        GetClientRect(c.hwnd, &r);
        MoveWindow(c.list, 0, c.fieldHeight, r.right, std::max(0, r.bottom - c.fieldHeight), TRUE);
    }
}

// A drop-down combo's window is as high as its field (a new height asked for is the
// dropped height); a CBS_SIMPLE combo keeps its height and lays its parts out anew.
void FitToField(Combo& c) {
    c.fieldHeight = FieldItemHeight(c) + 6;
    if (c.simple) {
        PlaceChildren(c);
        return;
    }
    RECT r{};
    GetWindowRect(c.hwnd, &r);
    SetWindowPos(c.hwnd, HWND(), 0, 0, r.right - r.left, c.fieldHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

// Owner-drawn combos measure their items when made: the field's (item -1) and the list's.
void MeasureOwnerItems(Combo& c, int width) {
    HWND parent = GetParent(c.hwnd);
    if (!parent) return;
    const int fontHeight = FontHeight(c.font);
    MEASUREITEMSTRUCT field{ODT_COMBOBOX, static_cast<UINT>(GetDlgCtrlID(c.hwnd)), static_cast<UINT>(-1),
                            static_cast<UINT>(width), static_cast<UINT>(fontHeight + 2), 0};
    SendMessage(parent, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&field));
    c.ownerItemHeight = std::clamp(static_cast<int>(field.itemHeight), 1, 255);
}

// The combo's edit runs under EditProc; the edit class's procedure is kept for the
// messages that reach it after the combo's state is gone.
LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
WNDPROC& EditClassProc() {
    static WNDPROC proc = nullptr;
    return proc;
}

// ---- creation and destruction

bool Create(HWND hwnd, const CREATESTRUCT& cs) {
    Combo* c = Find(hwnd);
    if (!c) return false;
    const HINSTANCE instance = zq::kernel::ProgramInstance();
    c->droppedHeight = cs.cy;
    c->simple = (cs.style & 3) == CBS_SIMPLE;
    if (c->ownerDraw()) MeasureOwnerItems(*c, cs.cx);
    if (Find(hwnd) != c) return false;
    FitToField(*c);
    if (Find(hwnd) != c) return false;

    DWORD listStyle = WS_BORDER | (cs.style & WS_VSCROLL);
    listStyle |= c->simple ? WS_CHILD | WS_VISIBLE | LBS_NOTIFY : WS_POPUP | LBS_NOINTEGRALHEIGHT;
    if (c->simple && (cs.style & CBS_NOINTEGRALHEIGHT)) listStyle |= LBS_NOINTEGRALHEIGHT;
    if (cs.style & CBS_SORT) listStyle |= LBS_SORT;
    if (c->hasStrings()) listStyle |= LBS_HASSTRINGS;
    if (cs.style & CBS_OWNERDRAWFIXED) listStyle |= LBS_OWNERDRAWFIXED;
    if (cs.style & CBS_OWNERDRAWVARIABLE) listStyle |= LBS_OWNERDRAWVARIABLE;
    if (cs.style & CBS_DISABLENOSCROLL) listStyle |= LBS_DISABLENOSCROLL;
    // A drop-down list is sized when it drops; the list notifies the combo, the parent given
    // here.
    const RECT listRect = c->simple ? RECT{0, c->fieldHeight, cs.cx, std::max(cs.cy, c->fieldHeight)}
                                    : RECT{cs.x, cs.y + cs.cy, cs.x + cs.cx, cs.y + cs.cy + std::max(cs.cy, 8)};
    const HWND list = CreateWindowEx(0, "ComboLBox", "", listStyle, listRect.left, listRect.top,
                                     listRect.right - listRect.left, listRect.bottom - listRect.top, hwnd,
                                     HMENU(c->simple ? kListId : 0), instance, nullptr);
    if (Find(hwnd) != c || !list) return false;
    c->list = list;
    if ((cs.style & 3) != CBS_DROPDOWNLIST) {
        const RECT field = FieldRect(*c);
        DWORD editStyle = WS_CHILD | WS_VISIBLE | ES_LEFT;
        if (cs.style & CBS_AUTOHSCROLL) editStyle |= ES_AUTOHSCROLL;
        if (cs.style & CBS_OEMCONVERT) editStyle |= ES_OEMCONVERT;
        if (cs.style & WS_DISABLED) editStyle |= WS_DISABLED;
        const HWND edit = CreateWindow("EDIT", "", editStyle, field.left, field.top, field.right - field.left,
                                       field.bottom - field.top, hwnd, HMENU(kEditId), instance, nullptr);
        if (Find(hwnd) != c || !edit) return false;
        c->edit = edit;
        c->editProc = SetWindowProc(edit, EditProc);
        if (!EditClassProc()) EditClassProc() = c->editProc;
    }
    return true;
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
        case WM_GETDLGCODE:
            // While dropped, Enter and Escape are the list's, not the dialog's.
            return CallWindowProc(base, hwnd, message, wParam, lParam) | (c->dropped ? DLGC_WANTALLKEYS : 0);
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

bool OnButtonArea(const Combo& c, POINT client) {
    RECT r{};
    if (c.edit) r = ButtonRect(c);
    else GetClientRect(c.hwnd, &r);
    return PtInRect(&r, client) != FALSE;
}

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

// ---- text

LRESULT SetText(Combo& c, LPCSTR text) {
    if (!text || IS_INTRESOURCE(text)) text = "";
    const int exact = static_cast<int>(ToList(c, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text)));
    if (c.edit) {
        ToList(c, LB_SETCURSEL, WPARAM(exact < 0 ? -1 : exact), 0);
        c.shown = ListSelection(c);
        SetWindowText(c.edit, text);
        return TRUE;
    }
    // A drop-down list shows only its items: the text must name one.
    if (exact < 0) return CB_ERR;
    ToList(c, LB_SETCURSEL, WPARAM(exact), 0);
    c.shown = exact;
    InvalidateField(c);
    return TRUE;
}

LRESULT GetText(const Combo& c, WPARAM size, LPARAM buffer) {
    if (c.edit) return SendMessage(c.edit, WM_GETTEXT, size, buffer);
    if (!size || !buffer) return 0;
    return static_cast<LRESULT>(zq::CopyString(reinterpret_cast<char*>(buffer), size, ItemText(c, ListSelection(c))));
}

// A change of the items, after which the selection may have moved or gone.
LRESULT ChangeItems(Combo& c, UINT listMessage, WPARAM wParam, LPARAM lParam) {
    const HWND hwnd = c.hwnd;
    const LRESULT result = ToList(c, listMessage, wParam, lParam);
    if (Find(hwnd) != &c) return result;
    if (!c.dropped) c.shown = ListSelection(c);
    InvalidateField(c);
    return result;
}

// ---- messages from the combo's own windows

// The list's owner-draw messages reach the parent as the combo's own.
template <class Struct>
LRESULT AsCombo(const Combo& c, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND parent = GetParent(c.hwnd);
    if (!parent || !lParam) return 0;
    auto* given = reinterpret_cast<Struct*>(lParam);
    given->CtlType = ODT_COMBOBOX;
    given->CtlID = static_cast<UINT>(GetDlgCtrlID(c.hwnd));
    if constexpr (requires { given->hwndItem; }) given->hwndItem = c.hwnd;
    return SendMessage(parent, message, wParam, lParam);
}

void ChildCommand(Combo& c, HWND from, WORD code) {
    if (from == c.list) {
        if (code == static_cast<WORD>(LBN_ERRSPACE)) Notify(c.hwnd, static_cast<WORD>(CBN_ERRSPACE));
        // Only a CBS_SIMPLE list takes the mouse itself.
        if (c.simple && code == LBN_SELCHANGE) TakeListSelection(c.hwnd);
        if (c.simple && code == LBN_DBLCLK) Notify(c.hwnd, CBN_DBLCLK);
        return;
    }
    if (from != c.edit || c.settingEdit) return;
    switch (code) {
        case EN_CHANGE:
            // While shown, the list points at the item the typed text begins.
            if ((c.dropped || c.simple) && c.hasStrings()) {
                const int length = GetWindowTextLength(c.edit);
                std::string text(static_cast<size_t>(length) + 1, '\0');
                text.resize(static_cast<size_t>(GetWindowText(c.edit, text.data(), length + 1)));
                const LRESULT found =
                    text.empty() ? LB_ERR
                                 : ToList(c, LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str()));
                if (found >= 0) ToList(c, LB_SETCURSEL, WPARAM(found), 0);
            }
            Notify(c.hwnd, CBN_EDITCHANGE);
            break;
        case EN_UPDATE: Notify(c.hwnd, CBN_EDITUPDATE); break;
        case EN_ERRSPACE: Notify(c.hwnd, static_cast<WORD>(CBN_ERRSPACE)); break;
        default: break;
    }
}

// ---- the CB_ messages

LRESULT ComboMessage(Combo& c, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND hwnd = c.hwnd;
    switch (message) {
        case CB_ADDSTRING: return ChangeItems(c, LB_ADDSTRING, wParam, lParam);
        case CB_INSERTSTRING: return ChangeItems(c, LB_INSERTSTRING, wParam, lParam);
        case CB_DELETESTRING: return ChangeItems(c, LB_DELETESTRING, wParam, lParam);
        case CB_DIR: return ChangeItems(c, LB_DIR, wParam, lParam);
        case CB_RESETCONTENT:
            ToList(c, LB_RESETCONTENT, 0, 0);
            if (Find(hwnd) != &c) return CB_OKAY;
            c.shown = -1;
            ShowListSelection(c);
            return CB_OKAY;
        case CB_GETCOUNT: return ToList(c, LB_GETCOUNT, 0, 0);
        case CB_GETCURSEL: return ToList(c, LB_GETCURSEL, 0, 0);
        case CB_GETLBTEXT: return ToList(c, LB_GETTEXT, wParam, lParam);
        case CB_GETLBTEXTLEN: return ToList(c, LB_GETTEXTLEN, wParam, lParam);
        case CB_FINDSTRING: return ToList(c, LB_FINDSTRING, wParam, lParam);
        case CB_FINDSTRINGEXACT: return ToList(c, LB_FINDSTRINGEXACT, wParam, lParam);
        case CB_GETITEMDATA: return ToList(c, LB_GETITEMDATA, wParam, lParam);
        case CB_SETITEMDATA: {
            const LRESULT result = ToList(c, LB_SETITEMDATA, wParam, lParam);
            if (c.ownerDraw() && static_cast<short>(wParam) == c.shown) InvalidateField(c);
            return result;
        }
        case CB_SETCURSEL: {
            const int index = static_cast<short>(wParam);
            LRESULT result = ToList(c, LB_SETCURSEL, WPARAM(index), 0);
            // An index out of range (or -1) leaves nothing selected.
            if (index < 0 || result == LB_ERR) {
                ToList(c, LB_SETCURSEL, WPARAM(-1), 0);
                result = CB_ERR;
            } else {
                result = index;
            }
            c.shown = ListSelection(c);
            ShowListSelection(c);
            return result;
        }
        case CB_SELECTSTRING: {
            const LRESULT found = ToList(c, LB_FINDSTRING, wParam, lParam);
            if (found < 0) return CB_ERR;
            ToList(c, LB_SETCURSEL, WPARAM(found), 0);
            c.shown = static_cast<int>(found);
            ShowListSelection(c);
            return found;
        }
        case CB_SHOWDROPDOWN:
            if (wParam) DropDown(hwnd);
            else CloseUp(hwnd, Close::Program);
            return TRUE;
        case CB_GETDROPPEDSTATE: return c.dropped ? TRUE : FALSE;
        case CB_GETDROPPEDCONTROLRECT: {
            auto* rect = reinterpret_cast<RECT*>(lParam);
            if (!rect) return CB_ERR;
            RECT combo{};
            GetWindowRect(hwnd, &combo);
            const RECT list = c.simple ? combo : DroppedListRect(c);
            UnionRect(rect, &combo, &list);
            return CB_OKAY;
        }
        case CB_LIMITTEXT:
            if (!c.edit) return CB_ERR;
            SendMessage(c.edit, EM_LIMITTEXT, wParam, 0);
            return TRUE;
        case CB_GETEDITSEL: return c.edit ? SendMessage(c.edit, EM_GETSEL, 0, 0) : LRESULT(CB_ERR);
        case CB_SETEDITSEL:
            if (!c.edit) return CB_ERR;
            SendMessage(c.edit, EM_SETSEL, 0, lParam);
            return TRUE;
        case CB_SETEXTENDEDUI:
            c.extendedUI = wParam != 0;
            return CB_OKAY;
        case CB_GETEXTENDEDUI: return c.extendedUI ? TRUE : FALSE;
        case CB_SETITEMHEIGHT: {
            const int height = static_cast<int>(lParam);
            if (height <= 0 || height > 255) return CB_ERR;
            if (static_cast<short>(wParam) >= 0) return ToList(c, LB_SETITEMHEIGHT, wParam, lParam);
            c.ownerItemHeight = height;
            FitToField(c);
            if (Find(hwnd) == &c) InvalidateRect(hwnd, nullptr, TRUE);
            return CB_OKAY;
        }
        case CB_GETITEMHEIGHT:
            if (static_cast<short>(wParam) >= 0) return ToList(c, LB_GETITEMHEIGHT, wParam, 0);
            return FieldItemHeight(c);
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        Window* w = FindWin(hwnd);
        if (!w) return FALSE;
        auto* c = new Combo;
        c->hwnd = hwnd;
        c->font = HFONT();
        w->controlData = c;
        Live().push_back(c);
        // The combo draws its own border; a scroll bar asked for is the list's.
        w->style &= ~(WS_BORDER | WS_VSCROLL | WS_HSCROLL);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    Combo* c = Find(hwnd);
    if (!c) return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
        case WM_CREATE:
            return Create(hwnd, *reinterpret_cast<const CREATESTRUCT*>(lParam)) ? 0 : -1;
        case WM_DESTROY:
            if (IsWindow(c->list)) DestroyWindow(c->list);
            if (Find(hwnd) == c) c->list = HWND();
            return 0;
        case WM_NCDESTROY: {
            if (Window* w = FindWin(hwnd)) w->controlData = nullptr;
            auto& live = Live();
            live.erase(std::remove(live.begin(), live.end(), c), live.end());
            delete c;
            return DefWindowProc(hwnd, message, wParam, lParam);
        }
        case WM_WINDOWPOSCHANGING: {
            auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
            if (pos && !c->simple && !(pos->flags & SWP_NOSIZE) && c->fieldHeight > 0 &&
                pos->cy != c->fieldHeight) {
                c->droppedHeight = pos->cy;
                pos->cy = c->fieldHeight;
            }
            return DefWindowProc(hwnd, message, wParam, lParam);
        }
        case WM_SIZE:
            PlaceChildren(*c);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT covers every pixel
        case WM_PAINT: {
            PAINTSTRUCT ps{};
            HDC dc = BeginPaint(hwnd, &ps);
            if (dc) Paint(*c, dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_SETFONT: {
            c->font = HFONT(wParam);
            if (c->edit) SendMessage(c->edit, WM_SETFONT, wParam, 0);
            if (Find(hwnd) != c) return 0;
            ToList(*c, WM_SETFONT, wParam, 0);
            if (Find(hwnd) != c) return 0;
            if (!c->ownerDraw()) FitToField(*c);
            if (Find(hwnd) == c && LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        case WM_GETFONT:
            return static_cast<LRESULT>(static_cast<WORD>(c->font));
        case WM_ENABLE:
            if (c->edit) EnableWindow(c->edit, wParam != 0);
            if (!wParam && Find(hwnd) == c) CloseUp(hwnd, Close::Leave);
            if (Find(hwnd) == c) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_SETTEXT:
            return SetText(*c, reinterpret_cast<LPCSTR>(lParam));
        case WM_GETTEXT:
            return GetText(*c, wParam, lParam);
        case WM_GETTEXTLENGTH:
            if (c->edit) return SendMessage(c->edit, WM_GETTEXTLENGTH, 0, 0);
            return static_cast<LRESULT>(ItemText(*c, ListSelection(*c)).size());
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS | (c->dropped ? DLGC_WANTALLKEYS : 0);
        case WM_SETFOCUS:
            if (c->edit) SetFocus(c->edit);
            else FocusArrived(*c);
            return 0;
        case WM_KILLFOCUS:
            if (!c->edit) FocusLeft(*c, HWND(wParam));
            return 0;
        case WM_CANCELMODE:
            CloseUp(hwnd, Close::Leave);
            return 0;
        case WM_SHOWWINDOW:
            if (!wParam) CloseUp(hwnd, Close::Leave);
            return 0;
        case WM_SETREDRAW:
            // Filling the list without drawing each item is what a program means by it.
            ToList(*c, message, wParam, 0);
            return DefWindowProc(hwnd, message, wParam, lParam);
        case WM_KEYDOWN:
            if (!Key(*c, wParam, false)) return DefWindowProc(hwnd, message, wParam, lParam);
            return 0;
        case WM_SYSKEYDOWN:
            if (!Key(*c, wParam, true)) return DefWindowProc(hwnd, message, wParam, lParam);
            return 0;
        case WM_CHAR:
            Character(*c, static_cast<BYTE>(wParam));
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            ButtonDown(*c, PointOf(lParam));
            return 0;
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
            if (c->trackingButton) ButtonDrag(*c, PointOf(lParam), message);
            return 0;
        case WM_COMMAND:
            ChildCommand(*c, HWND(LOWORD(lParam)), HIWORD(lParam));
            return 0;
        case WM_CTLCOLOR: {
            // The parent colours the combo's edit and list as it colours the combo.
            LRESULT brush = 0;
            if (HWND parent = GetParent(hwnd)) brush = SendMessage(parent, message, wParam, lParam);
            return brush ? brush : DefWindowProc(hwnd, message, wParam, lParam);
        }
        case WM_DRAWITEM: return AsCombo<DRAWITEMSTRUCT>(*c, message, wParam, lParam);
        case WM_MEASUREITEM: return AsCombo<MEASUREITEMSTRUCT>(*c, message, wParam, lParam);
        case WM_DELETEITEM: return AsCombo<DELETEITEMSTRUCT>(*c, message, wParam, lParam);
        case WM_COMPAREITEM: return AsCombo<COMPAREITEMSTRUCT>(*c, message, wParam, lParam);
        default:
            if (message >= CB_GETEDITSEL && message <= CB_FINDSTRINGEXACT) return ComboMessage(*c, message, wParam, lParam);
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

bool Combo::ownerDraw() const {
    return (GetWindowLong(hwnd, GWL_STYLE) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}

bool Combo::hasStrings() const { return !ownerDraw() || (GetWindowLong(hwnd, GWL_STYLE) & CBS_HASSTRINGS); }

Combo* Find(HWND hwnd) { return StateOf(FindWin(hwnd)); }

Combo* FromList(HWND list) {
    if (!list) return nullptr;
    for (Combo* c : Live())
        if (c->list == list) return c;
    return nullptr;
}

bool Notify(HWND hwnd, WORD code) {
    Combo* c = Find(hwnd);
    HWND parent = GetParent(hwnd);
    if (!c || !parent) return c != nullptr;
    SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(hwnd)), MAKELONG(hwnd, code));
    return Find(hwnd) == c;
}

void ShowListSelection(Combo& c) {
    if (!c.edit) {
        InvalidateField(c);
        return;
    }
    const std::string text = ItemText(c, ListSelection(c));
    c.settingEdit = true;
    SetWindowText(c.edit, text.c_str());
    if (Combo* again = Find(c.hwnd); again == &c) {
        c.settingEdit = false;
        if (c.focused) SendMessage(c.edit, EM_SETSEL, 0, MAKELONG(0, -1));
    }
}

bool TakeListSelection(HWND hwnd) {
    Combo* c = Find(hwnd);
    if (!c) return false;
    const int selection = ListSelection(*c);
    const bool changed = selection != c->shown;
    c->shown = selection;
    ShowListSelection(*c);
    if (Find(hwnd) != c) return false;
    if (!changed) return true;
    // A CBS_SIMPLE combo's every change of selection is also the end of one.
    if (c->simple && !Notify(hwnd, CBN_SELENDOK)) return false;
    return Notify(hwnd, CBN_SELCHANGE);
}

void FocusCombo(Combo& c) {
    const HWND target = c.edit ? c.edit : c.hwnd;
    if (GetFocus() != target) SetFocus(target);
}

}  // namespace zq::user::combo

namespace zq::user {

void RegisterComboBoxClass() {
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = combo::ComboBoxProc;
    wc.cbWndExtra = sizeof(void*);
    wc.hInstance = zq::kernel::ProgramInstance();
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.lpszClassName = "COMBOBOX";
    RegisterClass(&wc);
    combo::RegisterComboLBoxClass();
}

}  // namespace zq::user
