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

}  // namespace zq::widg
