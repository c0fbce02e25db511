// The level meter "zq_vu_h": a sunken black strip of segments lit from the left, green,
// yellow and red, like the peak meter of a tape deck. VUM_SETLEVEL sets the level; it
// repaints only when the number of lit segments changes.
#include "zqwidg/vu_meter.h"

#include "user/draw3d.h"
#include "widgets/zqwidg.h"
#include "zqwidg/paint_util.h"

namespace zq::widg {
namespace {

constexpr int kVuLevel = 0;  // extra window word
constexpr int kVuExtraBytes = 2;

int InnerWidth(HWND meter) {
    RECT r;
    GetClientRect(meter, &r);
    return r.right - 2;
}

void PaintMeter(HWND meter) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(meter, &ps);
    RECT r;
    GetClientRect(meter, &r);
    user::DrawEdgeLines(dc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    InflateRect(&r, -1, -1);
    FillSolid(dc, r, RGB(0, 0, 0));
    const int n = VuSegmentCount(r.right - r.left);
    const int lit = VuLitSegments(GetWindowWord(meter, kVuLevel), n);
    // Leftover pixels go to the gap at the left, so the segments end at the right edge.
    const int width = r.right - r.left;
    const int start = r.left + 1 + (width - (n * kVuSegmentPitch + 1));
    for (int i = 0; i < n; ++i) {
        const int x = start + i * kVuSegmentPitch;
        FillSolid(dc, x, r.top + 1, x + kVuSegmentPitch - 1, r.bottom - 1, VuSegmentColour(i, n, i < lit));
    }
    EndPaint(meter, &ps);
}

LRESULT OnSetLevel(HWND meter, WPARAM level) {
    const int clamped = level > 255 ? 255 : level;
    const int old = GetWindowWord(meter, kVuLevel);
    if (old == clamped) return 0;
    SetWindowWord(meter, kVuLevel, static_cast<WORD>(clamped));
    const int n = VuSegmentCount(InnerWidth(meter));
    if (VuLitSegments(old, n) != VuLitSegments(clamped, n)) InvalidateRect(meter, nullptr, FALSE);
    return 0;
}

LRESULT CALLBACK VuProc(HWND meter, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: SetWindowWord(meter, kVuLevel, 0); return 0;
    case VUM_SETLEVEL: return OnSetLevel(meter, wParam);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: PaintMeter(meter); return 0;
    default: return DefWindowProc(meter, message, wParam, lParam);
    }
}

}  // namespace

int VuSegmentCount(int innerWidth) { return innerWidth < kVuSegmentPitch ? 0 : (innerWidth - 1) / kVuSegmentPitch; }

int VuLitSegments(int level, int segments) {
    if (level <= 0 || segments <= 0) return 0;
    if (level >= 255) return segments;
    return (level * segments + 127) / 255;
}

COLORREF VuSegmentColour(int i, int n, bool lit) {
    const int percent = n > 0 ? (i * 100) / n : 0;
    if (percent >= 85) return lit ? RGB(255, 0, 0) : RGB(96, 0, 0);
    if (percent >= 70) return lit ? RGB(255, 255, 0) : RGB(96, 96, 0);
    return lit ? RGB(0, 255, 0) : RGB(0, 80, 0);
}

bool RegisterVuClass(HINSTANCE instance) {
    WNDCLASS existing;
    if (GetClassInfo(instance, ZQWIDG_VU_H, &existing)) return true;
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = VuProc;
    wc.cbWndExtra = kVuExtraBytes;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.lpszClassName = ZQWIDG_VU_H;
    return RegisterClass(&wc) != 0;
}

}  // namespace zq::widg
