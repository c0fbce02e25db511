// Control faces and borders in the Windows 3.1 look with three-dimensional dialogs.
#include "user/draw3d.h"

#include <algorithm>
#include <array>

namespace zq::user {
namespace {

void HLine(HDC dc, int x0, int x1, int y, COLORREF c) {
    for (int x = x0; x < x1; ++x) SetPixel(dc, x, y, c);
}
void VLine(HDC dc, int x, int y0, int y1, COLORREF c) {
    for (int y = y0; y < y1; ++y) SetPixel(dc, x, y, c);
}

}  // namespace

HBRUSH SysColorBrush(int colorIndex) {
    static std::array<HBRUSH, COLOR_ENDCOLORS + 1> brushes{};
    static std::array<COLORREF, COLOR_ENDCOLORS + 1> made{};
    if (colorIndex < 0 || colorIndex > COLOR_ENDCOLORS) return HBRUSH(GetStockObject(WHITE_BRUSH));
    COLORREF c = GetSysColor(colorIndex);
    // A colour changed by SetSysColors gets a new brush; the old one may still be selected.
    if (!brushes[colorIndex] || made[colorIndex] != c) {
        brushes[colorIndex] = CreateSolidBrush(c);
        made[colorIndex] = c;
    }
    return brushes[colorIndex];
}

HBRUSH ParentControlBrush(HWND control, HDC dc, int ctlType) {
    const LPARAM which = MAKELPARAM(static_cast<WORD>(control), ctlType);
    LRESULT answer = 0;
    if (const HWND parent = GetParent(control))
        answer = SendMessage(parent, WM_CTLCOLOR, static_cast<WPARAM>(dc), which);
    if (!answer) answer = DefWindowProc(control, WM_CTLCOLOR, static_cast<WPARAM>(dc), which);
    return HBRUSH(static_cast<WORD>(answer));
}

void DrawEdgeLines(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
    if (r.right - r.left < 1 || r.bottom - r.top < 1) return;
    HLine(dc, r.left, r.right - 1, r.top, topLeft);
    VLine(dc, r.left, r.top, r.bottom - 1, topLeft);
    HLine(dc, r.left, r.right, r.bottom - 1, bottomRight);
    VLine(dc, r.right - 1, r.top, r.bottom - 1, bottomRight);
}

RECT DrawSunkenBorder(HDC dc, const RECT& r) {
    DrawEdgeLines(dc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    RECT inner = r;
    InflateRect(&inner, -1, -1);
    DrawEdgeLines(dc, inner, RGB(0, 0, 0), GetSysColor(COLOR_BTNFACE));
    InflateRect(&inner, -1, -1);
    return inner;
}

RECT DrawRaisedBorder(HDC dc, const RECT& r) {
    DrawEdgeLines(dc, r, GetSysColor(COLOR_BTNHIGHLIGHT), RGB(0, 0, 0));
    RECT inner = r;
    InflateRect(&inner, -1, -1);
    DrawEdgeLines(dc, inner, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNSHADOW));
    InflateRect(&inner, -1, -1);
    return inner;
}

RECT DrawPushButtonFace(HDC dc, const RECT& r, bool pressed, bool isDefault) {
    const COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
    RECT face = r;
    // The outline: corners left out, as the 3.1 buttons have them.
    int thickness = isDefault ? 2 : 1;
    for (int i = 0; i < thickness; ++i) {
        HLine(dc, face.left + 1, face.right - 1, face.top, black);
        HLine(dc, face.left + 1, face.right - 1, face.bottom - 1, black);
        VLine(dc, face.left, face.top + 1, face.bottom - 1, black);
        VLine(dc, face.right - 1, face.top + 1, face.bottom - 1, black);
        InflateRect(&face, -1, -1);
        // The inner outline of a default button is complete.
        if (i == 0 && isDefault) {
            HLine(dc, face.left, face.right, face.top, black);
            HLine(dc, face.left, face.right, face.bottom - 1, black);
            VLine(dc, face.left, face.top, face.bottom, black);
            VLine(dc, face.right - 1, face.top, face.bottom, black);
            InflateRect(&face, -1, -1);
            break;
        }
    }
    FillRect(dc, &face, SysColorBrush(COLOR_BTNFACE));
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
    if (pressed) {
        HLine(dc, face.left, face.right, face.top, shadow);
        VLine(dc, face.left, face.top, face.bottom, shadow);
        // The raised inside moved by exactly one pixel, so that a centred caption moves by one.
        RECT inside{face.left + 2, face.top + 2, face.right - 1, face.bottom - 1};
        return inside;
    }
    // Raised: a white line top and left, a two-pixel shadow bottom and right.
    HLine(dc, face.left, face.right - 1, face.top, light);
    VLine(dc, face.left, face.top, face.bottom - 1, light);
    HLine(dc, face.left, face.right, face.bottom - 1, shadow);
    HLine(dc, face.left + 1, face.right, face.bottom - 2, shadow);
    VLine(dc, face.right - 1, face.top, face.bottom, shadow);
    VLine(dc, face.right - 2, face.top + 1, face.bottom, shadow);
    RECT inside{face.left + 1, face.top + 1, face.right - 2, face.bottom - 2};
    return inside;
}

RECT DrawOutlinedBox(HDC dc, const RECT& r, bool pressed) {
    if (IsRectEmpty(&r)) return r;
    FrameRect(dc, &r, SysColorBrush(COLOR_WINDOWFRAME));
    RECT face = r;
    InflateRect(&face, -1, -1);
    if (IsRectEmpty(&face)) return face;
    FillRect(dc, &face, SysColorBrush(COLOR_BTNFACE));
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
    if (pressed) {
        HLine(dc, face.left, face.right, face.top, shadow);
        VLine(dc, face.left, face.top, face.bottom, shadow);
        return face;
    }
    const int depth = std::min(face.right - face.left, face.bottom - face.top) >= 10 ? 2 : 1;
    HLine(dc, face.left, face.right - 1, face.top, light);
    VLine(dc, face.left, face.top, face.bottom - 1, light);
    for (int i = 0; i < depth; ++i) {
        HLine(dc, face.left + i, face.right - i, face.bottom - 1 - i, shadow);
        VLine(dc, face.right - 1 - i, face.top + i, face.bottom - i, shadow);
    }
    return face;
}

void DrawArrow(HDC dc, const RECT& r, ArrowDirection direction, bool enabled) {
    const int width = r.right - r.left, height = r.bottom - r.top;
    const bool vertical = direction == ArrowDirection::Up || direction == ArrowDirection::Down;
    // The arrow's length across: odd, about half the smaller side.
    int across = ((vertical ? width : height) / 2) | 1;
    if (across < 3) across = 3;
    const int depth = across / 2 + 1;
    const int cx = r.left + width / 2, cy = r.top + height / 2;
    auto draw = [&](int offset, COLORREF c) {
        for (int i = 0; i < depth; ++i) {
            int half = across / 2 - i;  // the row nearest the base is the widest
            switch (direction) {
                case ArrowDirection::Up: HLine(dc, cx - half + offset, cx + half + 1 + offset, cy + depth / 2 - i + offset, c); break;
                case ArrowDirection::Down: HLine(dc, cx - half + offset, cx + half + 1 + offset, cy - depth / 2 + i + offset, c); break;
                case ArrowDirection::Left: VLine(dc, cx + depth / 2 - i + offset, cy - half + offset, cy + half + 1 + offset, c); break;
                case ArrowDirection::Right: VLine(dc, cx - depth / 2 + i + offset, cy - half + offset, cy + half + 1 + offset, c); break;
            }
        }
    };
    if (enabled) {
        draw(0, GetSysColor(COLOR_BTNTEXT));
    } else {
        draw(1, GetSysColor(COLOR_BTNHIGHLIGHT));
        draw(0, GetSysColor(COLOR_GRAYTEXT));
    }
}

}  // namespace zq::user
