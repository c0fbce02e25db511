// The colour dialog's mixing controls. The field shows every hue from left to right and
// every saturation from full at the top to grey at the bottom, at middle luminosity, with
// a cross at the colour; the bar beside it shows the colour's hue and saturation from
// white at the top to black at the bottom, with an arrow at the colour's luminosity; the
// sample shows the colour. Pressing or dragging the mouse in the field or the bar mixes.
#include <algorithm>

#include "commdlg/colordlg_internal.h"
#include "user/draw3d.h"

namespace zq::commdlg {
namespace {

constexpr int kBorder = 2;        // the sunken border of the field, the bar and the sample
constexpr int kBarWidth = 14;     // the luminosity bar; the arrow is drawn right of it
constexpr int kArrowWidth = 5;    // the arrow, pointing left at the bar
constexpr int kCrossArm = 5, kCrossGap = 3;

// The field's inside its border.
RECT Inside(HWND field) {
    RECT r{};
    GetClientRect(field, &r);
    InflateRect(&r, -kBorder, -kBorder);
    return r;
}

// The bar leaves room above and below it for half of the arrow.
RECT BarRect(HWND bar) {
    RECT r{};
    GetClientRect(bar, &r);
    r.right = std::min<int>(r.right, kBarWidth);
    r.top += kArrowWidth - kBorder;
    r.bottom -= kArrowWidth - kBorder;
    return r;
}

int Span(int low, int high) { return std::max(high - low - 1, 1); }

// The hue and saturation at a point of the field's inside `r`.
Hls ColourIn(const RECT& r, POINT p, int lum) {
    const int x = std::clamp<int>(p.x - r.left, 0, Span(r.left, r.right));
    const int y = std::clamp<int>(p.y - r.top, 0, Span(r.top, r.bottom));
    const int hue = (x * (kHlsMax - 1) + Span(r.left, r.right) / 2) / Span(r.left, r.right);
    const int sat = kHlsMax - (y * kHlsMax + Span(r.top, r.bottom) / 2) / Span(r.top, r.bottom);
    return {hue, lum, sat};
}

POINT PointOf(LPARAM lParam) { return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }

uint32_t Pixel(COLORREF c) { return uint32_t{GetRValue(c)} << 16 | uint32_t{GetGValue(c)} << 8 | GetBValue(c); }

void Blit(HDC dc, const RECT& at, const std::vector<uint32_t>& pixels) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = at.right - at.left;
    info.bmiHeader.biHeight = -(at.bottom - at.top);  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, at.left, at.top, at.right - at.left, at.bottom - at.top, 0, 0, 0,
                      static_cast<UINT>(at.bottom - at.top), pixels.data(), &info, DIB_RGB_COLORS);
}

void FillColour(HDC dc, const RECT& r, COLORREF colour) {
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// Where the cross in the field and the arrow of the bar stand for a colour, and back.
POINT FieldPoint(HWND field, const Hls& hls) {
    const RECT r = Inside(field);
    return {r.left + (hls.hue * Span(r.left, r.right) + (kHlsMax - 1) / 2) / (kHlsMax - 1),
            r.top + ((kHlsMax - hls.sat) * Span(r.top, r.bottom) + kHlsMax / 2) / kHlsMax};
}

Hls FieldColour(HWND field, POINT p, int lum) { return ColourIn(Inside(field), p, lum); }

int LumAt(HWND bar, int y) {
    RECT r = BarRect(bar);
    InflateRect(&r, -kBorder, -kBorder);
    const int from = std::clamp<int>(y - r.top, 0, Span(r.top, r.bottom));
    return kHlsMax - (from * kHlsMax + Span(r.top, r.bottom) / 2) / Span(r.top, r.bottom);
}

int LumY(HWND bar, int lum) {
    RECT r = BarRect(bar);
    InflateRect(&r, -kBorder, -kBorder);
    return r.top + ((kHlsMax - lum) * Span(r.top, r.bottom) + kHlsMax / 2) / kHlsMax;
}

void PaintField(ColorDialog& d, HWND field) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(field, &ps);
    RECT client{};
    GetClientRect(field, &client);
    const RECT inside = user::DrawSunkenBorder(dc, client);
    const SIZE size{inside.right - inside.left, inside.bottom - inside.top};
    if (size.cx > 0 && size.cy > 0) {
        if (size.cx != d.fieldSize.cx || size.cy != d.fieldSize.cy) {
            d.fieldSize = size;
            d.fieldPixels.assign(static_cast<size_t>(size.cx) * size.cy, 0);
            for (int y = 0; y < size.cy; ++y)
                for (int x = 0; x < size.cx; ++x) {
                    const Hls hls = ColourIn(inside, {inside.left + x, inside.top + y}, kHlsMax / 2);
                    d.fieldPixels[static_cast<size_t>(y) * size.cx + x] = Pixel(HlsToRgb(hls));
                }
        }
        Blit(dc, inside, d.fieldPixels);
        // The cross: four arms around a gap, kept within the field.
        const POINT at = FieldPoint(field, d.hls);
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);
        const HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
        const RECT arms[] = {
            {at.x - kCrossGap - kCrossArm, at.y - 1, at.x - kCrossGap, at.y + 1},
            {at.x + kCrossGap + 1, at.y - 1, at.x + kCrossGap + 1 + kCrossArm, at.y + 1},
            {at.x - 1, at.y - kCrossGap - kCrossArm, at.x + 1, at.y - kCrossGap},
            {at.x - 1, at.y + kCrossGap + 1, at.x + 1, at.y + kCrossGap + 1 + kCrossArm},
        };
        for (const RECT& arm : arms) FillRect(dc, &arm, black);
        RestoreDC(dc, saved);
    }
    EndPaint(field, &ps);
}

void PaintLumBar(ColorDialog& d, HWND bar) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(bar, &ps);
    RECT client{};
    GetClientRect(bar, &client);
    FillRect(dc, &client, user::ParentControlBrush(bar, dc, CTLCOLOR_STATIC));
    const RECT inside = user::DrawSunkenBorder(dc, BarRect(bar));
    for (int y = inside.top; y < inside.bottom; ++y) {
        const RECT row{inside.left, y, inside.right, y + 1};
        FillColour(dc, row, HlsToRgb({d.hls.hue, LumAt(bar, y), d.hls.sat}));
    }
    // The arrow: a black triangle pointing left, its tip beside the bar at the luminosity.
    const int tip = LumY(bar, d.hls.lum);
    const int left = BarRect(bar).right + 1;
    for (int i = 0; i < kArrowWidth; ++i) {
        const RECT column{left + i, tip - i, left + i + 1, tip + i + 1};
        FillRect(dc, &column, HBRUSH(GetStockObject(BLACK_BRUSH)));
    }
    EndPaint(bar, &ps);
}

void PaintSample(ColorDialog& d, HWND sample) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(sample, &ps);
    RECT client{};
    GetClientRect(sample, &client);
    const RECT inside = user::DrawSunkenBorder(dc, client);
    // "Color" on the left and "Solid" on the right: on this display every colour is solid.
    FillColour(dc, inside, d.rgb);
    EndPaint(sample, &ps);
}

// Pressing and dragging: the control keeps the mouse until the button comes up.
template <class Mix>
LRESULT Track(HWND control, UINT message, LPARAM lParam, Mix mix) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetCapture(control);
        mix(PointOf(lParam));
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == control) mix(PointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == control) ReleaseCapture();
        return 0;
    default: return 0;
    }
}

bool IsMouse(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_MOUSEMOVE ||
           message == WM_LBUTTONUP;
}

LRESULT Common(WNDPROC original, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCHITTEST: return HTCLIENT;
    case WM_ERASEBKGND: return TRUE;
    default: return original ? CallWindowProc(original, hwnd, message, wParam, lParam)
                             : DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

LRESULT CALLBACK ColorFieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
    ColorDialog* d = ColorDialogOf(field);
    if (!d) return DefWindowProc(field, message, wParam, lParam);
    if (message == WM_PAINT) {
        PaintField(*d, field);
        return 0;
    }
    if (IsMouse(message))
        return Track(field, message, lParam, [&](POINT p) {
            const Hls hls = FieldColour(field, p, d->hls.lum);
            d->basicChosen = -1;
            SetColour(*d, HlsToRgb(hls), hls);
        });
    return Common(d->fieldProc, field, message, wParam, lParam);
}

LRESULT CALLBACK LumBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
    ColorDialog* d = ColorDialogOf(bar);
    if (!d) return DefWindowProc(bar, message, wParam, lParam);
    if (message == WM_PAINT) {
        PaintLumBar(*d, bar);
        return 0;
    }
    if (IsMouse(message))
        return Track(bar, message, lParam, [&](POINT p) {
            const Hls hls{d->hls.hue, LumAt(bar, p.y), d->hls.sat};
            d->basicChosen = -1;
            SetColour(*d, HlsToRgb(hls), hls);
        });
    return Common(d->lumProc, bar, message, wParam, lParam);
}

LRESULT CALLBACK SampleProc(HWND sample, UINT message, WPARAM wParam, LPARAM lParam) {
    ColorDialog* d = ColorDialogOf(sample);
    if (!d) return DefWindowProc(sample, message, wParam, lParam);
    if (message == WM_PAINT) {
        PaintSample(*d, sample);
        return 0;
    }
    return Common(d->sampleProc, sample, message, wParam, lParam);
}

}  // namespace zq::commdlg
