// Painting a slider in the Windows 3.1 manner: a black slot with a sunken edge, scale
// marks beside it, and a raised button-face knob with a black line across its middle.
// The whole slider is drawn into a bitmap first and copied in one piece, so a knob that
// follows the pointer never flickers.
#include "user/draw3d.h"
#include "widgets/zqwidg.h"
#include "zqwidg/paint_util.h"
#include "zqwidg/slider.h"

namespace zq::widg {
namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

void DrawGroove(HDC dc, const SliderGeometry& g, bool enabled) {
    RECT r = GrooveRect(g);
    user::DrawEdgeLines(dc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    InflateRect(&r, -1, -1);
    FillSolid(dc, r, enabled ? kBlack : GetSysColor(COLOR_BTNSHADOW));
}

// Marks on both sides of the knob's way, where there is room for them.
void DrawScale(HDC dc, const SliderGeometry& g, int marks, COLORREF colour) {
    if (marks <= 0) return;
    const bool vertical = g.axis == Axis::Vertical;
    const int across = vertical ? g.width : g.height;
    const int room = (across - g.knobBreadth) / 2 - 2;
    if (room < 2) return;
    const int length = room < 5 ? room : 5;
    const int nearSide = (across - g.knobBreadth) / 2 - 2 - length;
    const int farSide = (across + g.knobBreadth) / 2 + 2;
    for (int k = 0; k < marks; ++k) {
        const int position = marks == 1 ? 0 : k * kMaxPosition / (marks - 1);
        const int at = KnobCentre(g, position);
        for (int side : {nearSide, farSide}) {
            if (vertical) FillSolid(dc, side, at, side + length, at + 1, colour);
            else FillSolid(dc, at, side, at + 1, side + length, colour);
        }
    }
}

void DrawKnob(HDC dc, const SliderGeometry& g, int position, bool enabled) {
    RECT r = KnobRect(g, position);
    // The black outline, its corners left out as on a 3.1 push button.
    FillSolid(dc, r.left + 1, r.top, r.right - 1, r.top + 1, kBlack);
    FillSolid(dc, r.left + 1, r.bottom - 1, r.right - 1, r.bottom, kBlack);
    FillSolid(dc, r.left, r.top + 1, r.left + 1, r.bottom - 1, kBlack);
    FillSolid(dc, r.right - 1, r.top + 1, r.right, r.bottom - 1, kBlack);
    InflateRect(&r, -1, -1);
    FillSolid(dc, r, GetSysColor(COLOR_BTNFACE));
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    user::DrawEdgeLines(dc, r, light, shadow);
    // Two shadow lines at the bottom and right when the knob is big enough.
    if (r.right - r.left > 6 && r.bottom - r.top > 6) {
        RECT inner = r;
        InflateRect(&inner, -1, -1);
        FillSolid(dc, inner.left, inner.bottom - 1, inner.right, inner.bottom, shadow);
        FillSolid(dc, inner.right - 1, inner.top, inner.right, inner.bottom, shadow);
    }
    // The line across the middle marks the knob's exact place.
    const COLORREF line = enabled ? kBlack : shadow;
    if (g.axis == Axis::Vertical) {
        const int y = (r.top + r.bottom) / 2 - 1;
        FillSolid(dc, r.left + 2, y, r.right - 3, y + 1, line);
        FillSolid(dc, r.left + 2, y + 1, r.right - 3, y + 2, light);
    } else {
        const int x = (r.left + r.right) / 2 - 1;
        FillSolid(dc, x, r.top + 2, x + 1, r.bottom - 3, line);
        FillSolid(dc, x + 1, r.top + 2, x + 2, r.bottom - 3, light);
    }
}

}  // namespace

void PaintSlider(HWND slider) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(slider, &ps);
    const SliderGeometry g = GeometryOf(slider);
    const HDC mem = CreateCompatibleDC(dc);
    const HBITMAP bitmap = CreateCompatibleBitmap(dc, g.width > 0 ? g.width : 1, g.height > 0 ? g.height : 1);
    const HGDIOBJ oldBitmap = SelectObject(mem, bitmap);

    RECT client{0, 0, g.width, g.height};
    FillRect(mem, &client, user::ParentControlBrush(slider, mem, CTLCOLOR_BTN));
    const bool enabled = IsWindowEnabled(slider);
    DrawGroove(mem, g, enabled);
    DrawScale(mem, g, GetWindowWord(slider, kSliderScale), enabled ? kBlack : GetSysColor(COLOR_BTNSHADOW));
    DrawKnob(mem, g, PositionOf(slider), enabled);
    if (GetFocus() == slider) DrawFocusRect(mem, &client);

    BitBlt(dc, 0, 0, g.width, g.height, mem, 0, 0, SRCCOPY);
    SelectObject(mem, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(mem);
    EndPaint(slider, &ps);
}

}  // namespace zq::widg
