// Drawing helpers (paint_util.h).
#include "zqwidg/paint_util.h"

namespace zq::widg {

void FillSolid(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    if (right <= left || bottom <= top) return;
    const HBRUSH brush = CreateSolidBrush(colour);
    RECT r{left, top, right, bottom};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void EdgeLines(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
    if (r.right - r.left < 1 || r.bottom - r.top < 1) return;
    FillSolid(dc, r.left, r.top, r.right - 1, r.top + 1, topLeft);
    FillSolid(dc, r.left, r.top, r.left + 1, r.bottom - 1, topLeft);
    FillSolid(dc, r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
    FillSolid(dc, r.right - 1, r.top, r.right, r.bottom, bottomRight);
}

HBRUSH ParentBrush(HWND control, HDC dc, int ctlType) {
    const LPARAM which = MAKELPARAM(static_cast<WORD>(control), ctlType);
    LRESULT answer = 0;
    if (const HWND parent = GetParent(control))
        answer = SendMessage(parent, WM_CTLCOLOR, static_cast<WPARAM>(dc), which);
    if (!answer) answer = DefWindowProc(control, WM_CTLCOLOR, static_cast<WPARAM>(dc), which);
    return HBRUSH(static_cast<WORD>(answer));
}

}  // namespace zq::widg
