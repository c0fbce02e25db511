// The owner's side of a call on one of its windows or menus: the public API's call itself.
#include "x11/foreign_calls.h"

namespace zq::x11 {

LONG ExecuteCall(const user::ForeignCall& c) {
    using user::ForeignOp;
    const HWND w = HWND(c.target);
    const HMENU m = HMENU(c.target);
    const LONG* a = c.args;
    const auto u = [&](int i) { return static_cast<UINT>(a[i]); };
    switch (c.op) {
    case ForeignOp::IsWindow: return IsWindow(w);
    case ForeignOp::IsWindowVisible: return IsWindowVisible(w);
    case ForeignOp::IsWindowEnabled: return IsWindowEnabled(w);
    case ForeignOp::IsIconic: return IsIconic(w);
    case ForeignOp::GetWindowRect: GetWindowRect(w, c.rectOut); return 1;
    case ForeignOp::GetClientRect: GetClientRect(w, c.rectOut); return 1;
    case ForeignOp::GetWindowWord: return GetWindowWord(w, a[0]);
    case ForeignOp::GetWindowLong: return GetWindowLong(w, a[0]);
    case ForeignOp::GetClassName: return GetClassName(w, c.textOut, c.textOutSize);
    case ForeignOp::GetParent: return static_cast<WORD>(GetParent(w));
    case ForeignOp::GetDlgItem: return static_cast<WORD>(GetDlgItem(w, a[0]));
    case ForeignOp::GetDlgCtrlID: return GetDlgCtrlID(w);
    case ForeignOp::GetWindow: return static_cast<WORD>(GetWindow(w, u(0)));
    case ForeignOp::GetLastActivePopup: return static_cast<WORD>(GetLastActivePopup(w));
    case ForeignOp::BringWindowToTop: return BringWindowToTop(w);
    case ForeignOp::SetActiveWindow: return static_cast<WORD>(SetActiveWindow(w));
    case ForeignOp::SetWindowPos:
        return SetWindowPos(w, HWND(static_cast<WORD>(a[0])), a[1], a[2], a[3], a[4], u(5));
    case ForeignOp::MoveWindow: return MoveWindow(w, a[0], a[1], a[2], a[3], a[4]);
    case ForeignOp::ShowWindow: return ShowWindow(w, a[0]);
    case ForeignOp::EnableWindow: return EnableWindow(w, a[0]);
    case ForeignOp::InvalidateRect: InvalidateRect(w, c.rectIn, a[0]); return 1;
    case ForeignOp::UpdateWindow: UpdateWindow(w); return 1;
    case ForeignOp::DrawMenuBar: DrawMenuBar(w); return 1;
    case ForeignOp::ClientOriginOnScreen: {
        POINT origin{0, 0};
        ClientToScreen(w, &origin);
        *c.rectOut = {origin.x, origin.y, origin.x, origin.y};
        return 1;
    }
    case ForeignOp::IsMenu: return IsMenu(m);
    case ForeignOp::CheckMenuItem: return CheckMenuItem(m, u(0), u(1));
    case ForeignOp::EnableMenuItem: return EnableMenuItem(m, u(0), u(1));
    case ForeignOp::DeleteMenu: return DeleteMenu(m, u(0), u(1));
    case ForeignOp::RemoveMenu: return RemoveMenu(m, u(0), u(1));
    case ForeignOp::AppendMenu: return AppendMenu(m, u(0), u(1), c.textIn);
    case ForeignOp::InsertMenu: return InsertMenu(m, u(0), u(1), u(2), c.textIn);
    case ForeignOp::ModifyMenu: return ModifyMenu(m, u(0), u(1), u(2), c.textIn);
    case ForeignOp::GetSubMenu: return static_cast<WORD>(GetSubMenu(m, a[0]));
    case ForeignOp::GetMenuItemCount: return GetMenuItemCount(m);
    case ForeignOp::GetMenuItemID: return static_cast<LONG>(GetMenuItemID(m, a[0]));
    case ForeignOp::GetMenuState: return static_cast<LONG>(GetMenuState(m, u(0), u(1)));
    case ForeignOp::GetMenuString: return GetMenuString(m, u(0), c.textOut, c.textOutSize, u(1));
    case ForeignOp::Last: break;
    }
    return 0;
}

}  // namespace zq::x11
