// Small drawing helpers of the library: solid rectangles and 1-pixel lines by colour.
#pragma once

#include <windows.h>

namespace zq::widg {

void FillSolid(HDC dc, int left, int top, int right, int bottom, COLORREF colour);
inline void FillSolid(HDC dc, const RECT& r, COLORREF colour) { FillSolid(dc, r.left, r.top, r.right, r.bottom, colour); }
// A frame one pixel wide: top and left in one colour, bottom and right in another.
void EdgeLines(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight);
// The brush the parent gives for a control of that WM_CTLCOLOR type.
HBRUSH ParentBrush(HWND control, HDC dc, int ctlType);

}  // namespace zq::widg
