// The sliders' window procedure: their messages, position and notifications.
#include <cstring>

#include "widgets/zqwidg.h"
#include "zqwidg/internal.h"
#include "zqwidg/slider.h"

namespace zq::widg {

Axis AxisOf(HWND slider) {
    char name[32] = "";
    GetClassName(slider, name, sizeof name);
    return lstrcmpi(name, ZQWIDG_SLIDER_H) == 0 ? Axis::Horizontal : Axis::Vertical;
}

SliderGeometry GeometryOf(HWND slider) {
    RECT r;
    GetClientRect(slider, &r);
    return ComputeSliderGeometry(AxisOf(slider), r.right, r.bottom);
}

int PositionOf(HWND slider) { return GetWindowWord(slider, kSliderPosition); }

bool SetPosition(HWND slider, int position) {
    const int clamped = ClampPosition(position);
    const int old = PositionOf(slider);
    if (clamped == old) return false;
    SetWindowWord(slider, kSliderPosition, static_cast<WORD>(clamped));
    // Only the old and the new knob (and the groove between them) change.
    const SliderGeometry g = GeometryOf(slider);
    RECT before = KnobRect(g, old), after = KnobRect(g, clamped), both;
    UnionRect(&both, &before, &after);
    InflateRect(&both, 1, 1);
    InvalidateRect(slider, &both, FALSE);
    return true;
}

void NotifyParent(HWND slider) {
    const HWND parent = GetParent(slider);
    if (!parent) return;
    SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(slider)),
                MAKELPARAM(slider, SLN_CHANGED));
}

namespace {

LRESULT OnCreate(HWND slider) {
    // A new slider stands at the bottom (vertical) or at the left (horizontal): 0.
    SetWindowWord(slider, kSliderPosition, 0);
    SetWindowWord(slider, kSliderScale, 0);
    SetWindowWord(slider, kSliderMode, kIdle);
    return 0;
}

LRESULT OnSetScale(HWND slider, WPARAM marks) {
    const WORD count = marks > SLM_MAXSCALE ? SLM_MAXSCALE : marks;
    if (GetWindowWord(slider, kSliderScale) != count) {
        SetWindowWord(slider, kSliderScale, count);
        InvalidateRect(slider, nullptr, FALSE);
    }
    return 0;
}

POINT PointOf(LPARAM lParam) {
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

LRESULT CALLBACK SliderProc(HWND slider, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate(slider);
    case SLM_SETPOS:
        // The word parameter is taken as signed: -5 gives 0, 300 gives 255.
        SetPosition(slider, static_cast<short>(wParam));
        return 0;
    case SLM_GETPOS: return MAKELRESULT(PositionOf(slider), 0);
    case SLM_SETSCALE: return OnSetScale(slider, wParam);
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_ERASEBKGND: return 1;  // the paint covers every pixel
    case WM_PAINT: PaintSlider(slider); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE: InvalidateRect(slider, nullptr, FALSE); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return SliderButtonDown(slider, PointOf(lParam));
    case WM_MOUSEMOVE: return SliderMouseMove(slider, PointOf(lParam));
    case WM_LBUTTONUP: return SliderButtonUp(slider);
    case WM_TIMER: return wParam == kPageTimer ? SliderPageTimer(slider) : 0;
    case WM_CANCELMODE: CancelSliderMode(slider); return 0;
    case WM_KEYDOWN: return SliderKeyDown(slider, wParam);
    case WM_DESTROY: CancelSliderMode(slider); return 0;
    default: return DefWindowProc(slider, message, wParam, lParam);
    }
}

}  // namespace

bool RegisterSliderClasses(HINSTANCE instance) {
    bool ok = true;
    for (const char* name : {ZQWIDG_SLIDER_V, ZQWIDG_SLIDER_H}) {
        WNDCLASS existing;
        if (GetClassInfo(instance, name, &existing)) continue;
        WNDCLASS wc{};
        wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
        wc.lpfnWndProc = SliderProc;
        wc.cbWndExtra = kSliderExtraBytes;
        wc.hInstance = instance;
        wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
        wc.lpszClassName = name;
        ok = RegisterClass(&wc) != 0 && ok;
    }
    return ok;
}

}  // namespace zq::widg
