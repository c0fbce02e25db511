// The "COMBOBOX" control: a field (an "EDIT" child for CBS_DROPDOWN, the selected item for
// CBS_DROPDOWNLIST) with a drop-down button and a list that drops below it, or (CBS_SIMPLE)
// an edit above a list always shown. The items live in the list box; the combo box passes
// its CB_ messages on to it. Here: the window procedure, creation, and what the other combo
// files share (the registry of live combos, the list's text, notifying the parent).
#include <algorithm>
#include <string>
#include <vector>

#include "kernel/module.h"
#include "user/builtin_classes.h"
#include "user/combobox_internal.h"
#include "user/internal.h"
#include "user/listbox_internal.h"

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

// Owner-drawn combos measure their items when made: the field's (item -1) and the list's.
void MeasureOwnerItems(Combo& c, int width) {
    HWND parent = GetParent(c.hwnd);
    if (!parent) return;
    const int fontHeight = FontHeight(c.font);
    const UINT id = static_cast<UINT>(GetDlgCtrlID(c.hwnd));
    MEASUREITEMSTRUCT field{ODT_COMBOBOX, id, static_cast<UINT>(-1), static_cast<UINT>(width),
                            static_cast<UINT>(fontHeight + 2), 0};
    SendMessage(parent, WM_MEASUREITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&field));
    c.ownerItemHeight = std::clamp(static_cast<int>(field.itemHeight), 1, 255);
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
    if (!c->simple) listbox::UsePlainFrame(list);
    if (Find(hwnd) != c) return false;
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

// The list's owner-draw messages reach the parent as the combo's own, its ID in the word
// parameter too (the list's is left behind).
template <class Struct>
LRESULT AsCombo(const Combo& c, UINT message, WPARAM, LPARAM lParam) {
    HWND parent = GetParent(c.hwnd);
    if (!parent || !lParam) return 0;
    auto* given = reinterpret_cast<Struct*>(lParam);
    given->CtlType = ODT_COMBOBOX;
    given->CtlID = static_cast<UINT>(GetDlgCtrlID(c.hwnd));
    if constexpr (requires { given->hwndItem; }) given->hwndItem = c.hwnd;
    return SendMessage(parent, message, static_cast<WPARAM>(given->CtlID), lParam);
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
            return TextLength(*c);
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS | DroppedDialogCode(*c, lParam);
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

std::string EditText(const Combo& c) {
    if (!c.edit) return {};
    const int length = std::max(GetWindowTextLength(c.edit), 0);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    text.resize(static_cast<size_t>(std::max(GetWindowText(c.edit, text.data(), length + 1), 0)));
    return text;
}

void InvalidateField(const Combo& c) {
    if (c.edit) return;
    const RECT field = FieldRect(c);
    InvalidateRect(c.hwnd, &field, FALSE);
}

// From WM_MEASUREITEM for owner-drawn combos, else a line of the font with a pixel above
// and below; the field adds its border and margins.
int FieldItemHeight(const Combo& c) { return c.ownerItemHeight > 0 ? c.ownerItemHeight : FontHeight(c.font) + 2; }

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
