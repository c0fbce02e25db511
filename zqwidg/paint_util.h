// Small drawing helpers of the library: solid rectangles by colour.
#pragma once

#include <windows.h>

namespace zq::widg {

void FillSolid(HDC dc, int left, int top, int right, int bottom, COLORREF colour);
inline void FillSolid(HDC dc, const RECT& r, COLORREF colour) { FillSolid(dc, r.left, r.top, r.right, r.bottom, colour); }

}  // namespace zq::widg
