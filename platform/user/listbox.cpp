// The "LISTBOX" class: its window procedure, the LB_* messages and the class registration.
//
// Indices travel in the 16-bit word parameter (or a word of lParam) and are read signed,
// so that -1 means "none" or "all" where the message says so. Notifications, colours and
// owner-draw messages go to the window given as parent at creation (for a popup list, the
// window that owns it), which is how a combo box hears of its drop-down list.
#include <unordered_set>

#include "kernel/module.h"
#include "user/builtin_classes.h"
#include "user/internal.h"
#include "user/listbox_internal.h"

namespace zq::user::listbox {
namespace {

std::unordered_set<const void*>& Live() {
    static std::unordered_set<const void*> live;
    return live;
}

int Index(WPARAM wParam) { return static_cast<short>(wParam); }
POINT PointOf(LPARAM lParam) { return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }

void Create(Window* w, const CREATESTRUCT* cs) {
    auto* lb = new ListBox(HandleOf(w), cs ? cs->hwndParent : HWND(), w->id);
    Live().insert(lb);
    w->controlData = lb;
    lb->hasVScroll = (w->style & WS_VSCROLL) != 0;
    lb->hasHScroll = (w->style & WS_HSCROLL) != 0;
    lb->sunkenFrame = HasOwnBorder(w);
    lb->redraw = !(w->style & LBS_NOREDRAW);
    lb->itemHeight = lb->FontHeight();
    if ((w->style & LBS_OWNERDRAWFIXED) && !(w->style & LBS_OWNERDRAWVARIABLE)) {
        lb->MeasureFixed();
        if (!lb->Alive()) return;
    }
    lb->UpdateScrollBar();
    if (lb->Alive()) lb->FitHeight();
}

void Destroy(Window* w) {
    auto* lb = static_cast<ListBox*>(w->controlData);
    Live().erase(lb);
    w->controlData = nullptr;
    delete lb;
}

// The size or the item height changed: the integral height, the scroll bars and the
// picture follow. A bar coming or going resizes the client area too, but is no reason
// to fit the height again.
void Relayout(ListBox& lb) {
    if (!lb.updatingBar) lb.FitHeight();
    if (!lb.Alive()) return;
    lb.UpdateScrollBar();
    if (lb.Alive()) lb.InvalidateAll();
}

LRESULT SetCurSel(ListBox& lb, int i) {
    if (lb.MultipleSel()) return LB_ERR;
    if (i != -1 && !lb.Valid(i)) return LB_ERR;
    lb.ChangeSelection([&] { lb.SelectOnly(i); });
    if (!lb.Alive()) return LB_ERR;
    lb.EnsureVisible(i);
    return i == -1 ? LB_ERR : i;
}

LRESULT SetSel(ListBox& lb, bool select, int i) {
    if (!lb.MultipleSel() || (i != -1 && !lb.Valid(i))) return LB_ERR;
    lb.ChangeSelection([&] {
        if (i == -1) lb.SelectRange(0, lb.Count() - 1, select);
        else lb.items[i].selected = select;
    });
    return LB_OKAY;
}

LRESULT GetSelItems(const ListBox& lb, int most, int* out) {
    if (!lb.MultipleSel()) return LB_ERR;
    if (!out) return 0;
    int n = 0;
    for (int i = 0; i < lb.Count() && n < most; ++i)
        if (lb.items[i].selected) out[n++] = i;
    return n;
}

LRESULT SetItemHeight(ListBox& lb, int i, int height) {
    if (height <= 0 || height > 255) return LB_ERR;
    if (lb.Variable()) {
        if (!lb.Valid(i)) return LB_ERR;
        lb.items[i].height = height;
    } else {
        lb.itemHeight = height;
    }
    Relayout(lb);
    return LB_OKAY;
}

LRESULT SetTabStops(ListBox& lb, int count, const int* stops) {
    if (!(lb.Style() & LBS_USETABSTOPS)) return FALSE;
    lb.tabStops.clear();
    if (stops)
        for (int k = 0; k < count; ++k) lb.tabStops.push_back(stops[k]);
    lb.InvalidateAll();
    return TRUE;
}

LRESULT SetCaretIndex(ListBox& lb, int i, bool partlyVisibleWillDo) {
    if (!lb.Valid(i)) return LB_ERR;
    lb.ChangeSelection([&] {
        if (lb.MultipleSel()) lb.caret = i;
        else lb.SelectOnly(i);
    });
    if (!lb.Alive()) return LB_ERR;
    const RECT r = lb.ItemRect(i);
    const bool partly = r.bottom > 0 && r.top < lb.ClientRect().bottom;
    if (!(partlyVisibleWillDo && partly)) lb.EnsureVisible(i);
    return LB_OKAY;
}

LRESULT ListMessage(ListBox& lb, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case LB_ADDSTRING: return lb.Add(lParam);
    case LB_INSERTSTRING: return lb.Insert(Index(wParam), lParam);
    case LB_DELETESTRING: return lb.Delete(Index(wParam));
    case LB_RESETCONTENT: lb.Reset(); return LB_OKAY;
    case LB_GETCOUNT: return lb.Count();
    case LB_GETTEXT: return lb.GetText(Index(wParam), reinterpret_cast<LPSTR>(lParam));
    case LB_GETTEXTLEN: return lb.TextLength(Index(wParam));
    case LB_GETITEMDATA:
        // 32 bits, as the caller reads them (all ones is LB_ERR there too).
        return lb.Valid(Index(wParam)) ? static_cast<LRESULT>(static_cast<LONG>(lb.items[Index(wParam)].data)) : LB_ERR;
    case LB_SETITEMDATA:
        if (!lb.Valid(Index(wParam))) return LB_ERR;
        lb.items[Index(wParam)].data = static_cast<DWORD>(lParam);
        if (!lb.HasStrings()) lb.InvalidateAll();
        return LB_OKAY;
    case LB_SETCURSEL: return SetCurSel(lb, Index(wParam));
    case LB_GETCURSEL:
        if (lb.MultipleSel()) return lb.caret;
        return lb.current >= 0 ? lb.current : LB_ERR;
    case LB_SETSEL: return SetSel(lb, wParam != 0, static_cast<short>(LOWORD(lParam)));
    case LB_GETSEL: return lb.Valid(Index(wParam)) ? (lb.IsSelected(Index(wParam)) ? 1 : 0) : LB_ERR;
    case LB_GETSELCOUNT: return lb.MultipleSel() ? lb.SelectedCount() : LB_ERR;
    case LB_GETSELITEMS: return GetSelItems(lb, wParam, reinterpret_cast<int*>(lParam));
    case LB_SELITEMRANGE:
        if (!lb.MultipleSel()) return LB_ERR;
        lb.ChangeSelection([&] { lb.SelectRange(LOWORD(lParam), HIWORD(lParam), wParam != 0); });
        return LB_OKAY;
    case LB_SELECTSTRING: {
        if (lb.MultipleSel()) return LB_ERR;
        const LRESULT found = lb.Find(Index(wParam), lParam, false);
        return found == LB_ERR ? LB_ERR : SetCurSel(lb, static_cast<int>(found));
    }
    case LB_FINDSTRING: return lb.Find(Index(wParam), lParam, false);
    case LB_FINDSTRINGEXACT: return lb.Find(Index(wParam), lParam, true);
    case LB_GETTOPINDEX: return lb.top;
    case LB_SETTOPINDEX:
        if (!lb.Valid(Index(wParam))) return LB_ERR;
        lb.SetTop(Index(wParam));
        return LB_OKAY;
    case LB_GETITEMRECT:
        if (!lb.Valid(Index(wParam)) || !lParam) return LB_ERR;
        *reinterpret_cast<RECT*>(lParam) = lb.ItemRect(Index(wParam));
        return LB_OKAY;
    case LB_SETITEMHEIGHT: return SetItemHeight(lb, Index(wParam), LOWORD(lParam));
    case LB_GETITEMHEIGHT:
        if (lb.Variable() && !lb.Valid(Index(wParam))) return LB_ERR;
        return lb.HeightOf(Index(wParam));
    case LB_SETCARETINDEX: return SetCaretIndex(lb, Index(wParam), LOWORD(lParam) != 0);
    case LB_GETCARETINDEX: return lb.caret;
    case LB_SETTABSTOPS: return SetTabStops(lb, wParam, reinterpret_cast<const int*>(lParam));
    case LB_SETHORIZONTALEXTENT:
        lb.horizontalExtent = wParam;
        lb.UpdateScrollBar();
        if (lb.Alive()) lb.InvalidateAll();
        return 0;
    case LB_GETHORIZONTALEXTENT: return lb.horizontalExtent;
    case LB_SETCOLUMNWIDTH: return 0;  // multiple columns are not kept
    case LB_DIR: return AddDirectory(lb, wParam, reinterpret_cast<LPCSTR>(lParam));
    default: return LB_ERR;
    }
}

bool IsListMessage(UINT message) { return message >= LB_ADDSTRING && message <= LB_FINDSTRINGEXACT; }

}  // namespace

ListBox::ListBox(HWND hwnd_, HWND owner_, UINT id_) : hwnd(hwnd_), owner(owner_), id(id_) {}

bool ListBox::Alive() const {
    const Window* w = FindWin(hwnd);
    return w && w->controlData == this;
}

void ListBox::Notify(int code) {
    // LBS_NOTIFY asks for what the user does to the items; the focus coming and going
    // and running out of room are reported to every owner.
    const bool always = code == LBN_ERRSPACE || code == LBN_SETFOCUS || code == LBN_KILLFOCUS;
    if (!always && !(Style() & LBS_NOTIFY)) return;
    if (owner) SendMessage(owner, WM_COMMAND, static_cast<WPARAM>(id), MAKELONG(hwnd, code));
}

ListBox* Of(HWND hwnd) {
    const Window* w = FindWin(hwnd);
    return w && Live().count(w->controlData) ? static_cast<ListBox*>(w->controlData) : nullptr;
}

bool HasSunkenFrame(const Window* w) {
    return w && Live().count(w->controlData) && static_cast<const ListBox*>(w->controlData)->sunkenFrame;
}

void UsePlainFrame(HWND hwnd) {
    ListBox* lb = Of(hwnd);
    if (!lb || !lb->sunkenFrame) return;
    lb->sunkenFrame = false;
    SetWindowPos(hwnd, HWND(), 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace zq::user::listbox

namespace zq::user {

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace listbox;
    Window* w = FindWin(hwnd);
    if (!w) return 0;
    if (message == WM_CREATE) {
        if (!Of(hwnd)) Create(w, reinterpret_cast<const CREATESTRUCT*>(lParam));
        return 0;
    }
    ListBox* lb = Of(hwnd);
    // The frame depends on the style, and is there before WM_CREATE.
    if (lb ? lb->sunkenFrame : HasOwnBorder(w)) switch (message) {
        case WM_NCCALCSIZE:
            if (auto* rect = reinterpret_cast<RECT*>(lParam)) CalcClient(w, *rect);
            return 0;
        case WM_NCPAINT: PaintFrame(w); return 0;
        case WM_NCHITTEST: return HitTest(w, PointOf(lParam));
        default: break;
        }
    if (!lb) return IsListMessage(message) ? LB_ERR : DefWindowProc(hwnd, message, wParam, lParam);
    if (IsListMessage(message)) return ListMessage(*lb, message, wParam, lParam);
    switch (message) {
    case WM_DESTROY:
        lb->CancelTracking();
        lb->SendDeleteItems();
        return 0;
    case WM_NCDESTROY:
        Destroy(w);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_ERASEBKGND: return 1;  // the paint covers everything
    case WM_PAINT: lb->Paint(); return 0;
    case WM_SIZE: Relayout(*lb); return 0;
    case WM_SETFONT:
        lb->font = HFONT(wParam);
        if (!lb->OwnerDraw()) lb->itemHeight = lb->FontHeight();
        Relayout(*lb);
        if (lb->Alive() && LOWORD(lParam)) UpdateWindow(hwnd);
        return 0;
    case WM_GETFONT: return static_cast<LRESULT>(static_cast<WORD>(lb->font));
    case WM_SETREDRAW:
        lb->redraw = wParam != 0;
        if (lb->redraw) {
            lb->UpdateScrollBar();
            lb->InvalidateAll();
        }
        return 0;
    case WM_ENABLE: lb->InvalidateAll(); return 0;
    case WM_SETFOCUS: lb->SetFocused(true); return 0;
    case WM_KILLFOCUS: lb->SetFocused(false); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN: lb->MouseDown(PointOf(lParam), wParam, false); return 0;
    case WM_LBUTTONDBLCLK: lb->MouseDown(PointOf(lParam), wParam, true); return 0;
    case WM_MOUSEMOVE: lb->MouseMove(PointOf(lParam)); return 0;
    case WM_LBUTTONUP: lb->MouseUp(); return 0;
    case WM_TIMER:
        if (wParam == kAutoScrollTimer) lb->AutoScroll();
        return 0;
    case WM_CANCELMODE: lb->CancelTracking(); return 0;
    case WM_KEYDOWN: lb->KeyDown(wParam); return 0;
    case WM_CHAR: lb->Char(wParam); return 0;
    case WM_VSCROLL: lb->Scrolled(wParam, static_cast<short>(LOWORD(lParam))); return 0;
    case WM_HSCROLL: lb->ScrolledSideways(wParam, static_cast<short>(LOWORD(lParam))); return 0;
    default: break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void RegisterListBoxClass() {
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = ListBoxProc;
    wc.cbWndExtra = sizeof(void*);
    wc.hInstance = kernel::ProgramInstance();
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.lpszClassName = "LISTBOX";
    RegisterClass(&wc);
}

}  // namespace zq::user
