// The combo box's messages: the CB_ messages, most of which the combo passes on to its
// list box, its text (the edit's, or the selected item's), and what its edit and list
// report to it.
#include <algorithm>
#include <string>

#include "user/combobox_internal.h"
#include "user/internal.h"
#include "zq/bounded.h"

namespace zq::user::combo {
namespace {

// A change of the items, after which the selection may have moved or gone.
LRESULT ChangeItems(Combo& c, UINT listMessage, WPARAM wParam, LPARAM lParam) {
    const HWND hwnd = c.hwnd;
    const LRESULT result = ToList(c, listMessage, wParam, lParam);
    if (Find(hwnd) != &c) return result;
    if (!c.dropped) c.shown = ListSelection(c);
    InvalidateField(c);
    return result;
}

}  // namespace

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

LRESULT TextLength(const Combo& c) {
    if (c.edit) return SendMessage(c.edit, WM_GETTEXTLENGTH, 0, 0);
    return static_cast<LRESULT>(ItemText(c, ListSelection(c)).size());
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
                const std::string text = EditText(c);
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

}  // namespace zq::user::combo
