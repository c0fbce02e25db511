// What the menu bar and the popups draw alike: the measuring DC, bitmap items and
// owner-drawn items.
#include "user/menu_internal.h"

namespace zq::user {

HDC MenuMeasureDC() {
    static HDC dc = [] {
        HDC made = CreateCompatibleDC(HDC());
        SelectObject(made, GetStockObject(SYSTEM_FONT));
        return made;
    }();
    return dc;
}

SIZE BitmapItemSize(const MenuItem& item) {
    BITMAP bm{};
    if (!GetObject(HBITMAP(static_cast<WORD>(item.data)), sizeof bm, &bm)) return {0, 0};
    return {bm.bmWidth, bm.bmHeight};
}

void DrawBitmapItem(HDC dc, const MenuItem& item, POINT at, bool inverted) {
    const SIZE size = BitmapItemSize(item);
    if (size.cx <= 0 || size.cy <= 0) return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, HBITMAP(static_cast<WORD>(item.data)));
    BitBlt(dc, at.x, at.y, size.cx, size.cy, source, 0, 0, inverted ? NOTSRCCOPY : SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
}

SIZE MeasureOwnerDrawnItem(HWND owner, const MenuItem& item) {
    MEASUREITEMSTRUCT mis{ODT_MENU, 0, item.id, 0, 0, item.data};
    SendMessage(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
    return {static_cast<int>(mis.itemWidth), static_cast<int>(mis.itemHeight)};
}

void DrawOwnerDrawnItem(HWND owner, HMENU menu, const MenuItem& item, HDC dc, const RECT& rect) {
    UINT state = 0;
    if (item.hilited()) state |= ODS_SELECTED;
    if (item.flags & MF_GRAYED) state |= ODS_GRAYED;
    if (item.flags & MF_DISABLED) state |= ODS_DISABLED;
    if (item.flags & MF_CHECKED) state |= ODS_CHECKED;
    // A menu's items name the menu where a control's name their window.
    DRAWITEMSTRUCT dis{ODT_MENU, 0, item.id, ODA_DRAWENTIRE, state, HWND(static_cast<WORD>(menu)), dc, rect,
                       item.data};
    SendMessage(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
}

}  // namespace zq::user
