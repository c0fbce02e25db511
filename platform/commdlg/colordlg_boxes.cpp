// The colour dialog's boxes: the 48 basic colours and the 16 custom colours, each grid a
// control of the dialog's template that the dialog draws and answers for. A box is a
// sunken swatch; the chosen one has a black frame, and the dotted focus rectangle shows
// around it while its grid has the focus. Clicks and the arrow keys choose.
#include <algorithm>

#include "commdlg/colordlg_internal.h"
#include "user/draw3d.h"

namespace zq::commdlg {

const COLORREF kBasicColors[kBasicColumns * kBasicRows] = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),
    RGB(128, 255, 255), RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255),
    RGB(255, 0, 0),     RGB(255, 255, 0),   RGB(128, 255, 0),   RGB(0, 255, 64),
    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192), RGB(255, 0, 255),
    RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
    RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),
    RGB(128, 0, 0),     RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),
    RGB(0, 0, 255),     RGB(0, 0, 160),     RGB(128, 0, 128),   RGB(128, 0, 255),
    RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),      RGB(0, 64, 64),
    RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128),
    RGB(64, 128, 128),  RGB(192, 192, 192), RGB(64, 0, 64),     RGB(255, 255, 255),
};

namespace {

// Room around each swatch for the frame of the chosen box and the focus rectangle.
constexpr int kBoxMargin = 3;

bool IsBasic(HWND grid) { return GetDlgCtrlID(grid) == COLOR_BOX1; }
int RowsOf(HWND grid) { return IsBasic(grid) ? kBasicRows : kCustomRows; }

RECT CellRect(HWND grid, int rows, int index) {
    RECT client{};
    GetClientRect(grid, &client);
    const int column = index % kBasicColumns, row = index / kBasicColumns;
    return {client.right * column / kBasicColumns, client.bottom * row / rows,
            client.right * (column + 1) / kBasicColumns, client.bottom * (row + 1) / rows};
}

// A swatch with its border, inside its cell.
RECT BoxRect(HWND grid, int rows, int index) {
    RECT r = CellRect(grid, rows, index);
    InflateRect(&r, -kBoxMargin, -kBoxMargin);
    return r;
}

// The box at a point of the grid's client area, -1 when outside every cell.
int BoxAt(HWND grid, int rows, POINT p) {
    for (int i = 0; i < kBasicColumns * rows; ++i) {
        const RECT r = CellRect(grid, rows, i);
        if (PtInRect(&r, p)) return i;
    }
    return -1;
}

COLORREF ColourOf(const ColorDialog& d, HWND grid, int index) {
    return IsBasic(grid) ? kBasicColors[index] : d.custom[static_cast<size_t>(index)];
}

int ChosenOf(const ColorDialog& d, HWND grid) { return IsBasic(grid) ? d.basicChosen : d.customChosen; }

void Paint(ColorDialog& d, HWND grid) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(grid, &ps);
    RECT client{};
    GetClientRect(grid, &client);
    FillRect(dc, &client, user::ParentControlBrush(grid, dc, CTLCOLOR_STATIC));
    const int rows = RowsOf(grid);
    for (int i = 0; i < kBasicColumns * rows; ++i) {
        const RECT inside = user::DrawSunkenBorder(dc, BoxRect(grid, rows, i));
        const HBRUSH brush = CreateSolidBrush(ColourOf(d, grid, i));
        FillRect(dc, &inside, brush);
        DeleteObject(brush);
    }
    const int chosen = ChosenOf(d, grid);
    if (chosen >= 0) {
        RECT frame = BoxRect(grid, rows, chosen);
        for (int ring = 0; ring < 2; ++ring) {
            InflateRect(&frame, 1, 1);
            FrameRect(dc, &frame, HBRUSH(GetStockObject(BLACK_BRUSH)));
        }
    }
    if (GetFocus() == grid) {
        RECT focus = CellRect(grid, rows, std::max(chosen, 0));
        DrawFocusRect(dc, &focus);
    }
    EndPaint(grid, &ps);
}

void Choose(ColorDialog& d, HWND grid, int index) {
    if (IsBasic(grid)) ChooseBasic(d, index);
    else ChooseCustom(d, index);
}

// The arrows move within the grid: left and right along a row and on into the next,
// up and down within a column.
void OnKey(ColorDialog& d, HWND grid, UINT key) {
    const int count = kBasicColumns * RowsOf(grid);
    const int at = std::max(ChosenOf(d, grid), 0);
    int next = at;
    switch (key) {
    case VK_LEFT: next = at - 1; break;
    case VK_RIGHT: next = at + 1; break;
    case VK_UP: next = at - kBasicColumns; break;
    case VK_DOWN: next = at + kBasicColumns; break;
    case VK_HOME: next = 0; break;
    case VK_END: next = count - 1; break;
    default: return;
    }
    if (next >= 0 && next < count) Choose(d, grid, next);
}

}  // namespace

LRESULT CALLBACK ColorBoxesProc(HWND grid, UINT message, WPARAM wParam, LPARAM lParam) {
    ColorDialog* d = ColorDialogOf(grid);
    if (!d) return DefWindowProc(grid, message, wParam, lParam);
    const WNDPROC original = IsBasic(grid) ? d->boxesProc : d->customProc;
    switch (message) {
    case WM_NCHITTEST: return HTCLIENT;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: Paint(*d, grid); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(grid, nullptr, FALSE); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        SetFocus(grid);
        const int index = BoxAt(grid, RowsOf(grid), {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        if (index >= 0 && ColorDialogOf(grid) == d) Choose(*d, grid, index);
        return 0;
    }
    case WM_KEYDOWN: OnKey(*d, grid, wParam); return 0;
    default: return original ? CallWindowProc(original, grid, message, wParam, lParam)
                             : DefWindowProc(grid, message, wParam, lParam);
    }
}

}  // namespace zq::commdlg
