// Keeping a top-level window on the screen, and WidgWindowResized, which does that.
#include "widgets/zqwidg.h"
#include "zqwidg/internal.h"

namespace zq::widg {

void KeepOnScreen(HWND hwnd) {
    if (!IsWindow(hwnd) || (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) || IsIconic(hwnd)) return;
    RECT r;
    GetWindowRect(hwnd, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    int left = r.left < 0 ? 0 : r.left;
    int top = r.top < 0 ? 0 : r.top;
    if (left + width > screenWidth) left = screenWidth - width;
    if (top + height > screenHeight) top = screenHeight - height;
    if (left != r.left || top != r.top)
        SetWindowPos(hwnd, HWND(), left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace zq::widg

void WidgWindowResized(HWND hwnd) { zq::widg::KeepOnScreen(hwnd); }
