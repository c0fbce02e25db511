// The popup-menu windows ("#32768"): their layout, their drawing in the 3.1 look (a
// black border, no shadow, a left margin for the check mark, accelerator texts in a
// column of their own after the widest item text, an arrow on items that open a submenu) and the item under a point.
//
// MF_MENUBREAK and MF_MENUBARBREAK begin a new column (the latter after a line); the
// keys still step through the items in their order, column after column.
#include <algorithm>

#include "kernel/module.h"
#include "user/builtin_classes.h"
#include "user/draw3d.h"
#include "user/menu_internal.h"

namespace zq::user {
namespace {

constexpr const char* kClassName = "#32768";
// The window's extra words: the menu it shows, and the window its items belong to.
constexpr int kMenuWord = 0;
constexpr int kOwnerWord = 2;

constexpr int kTextLeft = kCheckMarkWidth + 2;  // the check mark's margin
constexpr int kRightMargin = 14;                 // room for a submenu's arrow
constexpr int kAcceleratorGap = 16;              // at least between an item and its accelerator
constexpr int kSeparatorHeight = 8;
constexpr int kColumnLine = 1;  // the line before a column that MF_MENUBARBREAK begins

int TextWidth(std::string_view text, UINT format) {
    RECT r{0, 0, 0, 0};
    DrawText(MenuMeasureDC(), text.data(), static_cast<int>(text.size()), &r, format | DT_CALCRECT | DT_SINGLELINE);
    return r.right - r.left;
}

int TextItemHeight() {
    TEXTMETRIC tm{};
    GetTextMetrics(MenuMeasureDC(), &tm);
    return std::max<int>(tm.tmHeight + 2, kCheckMarkHeight);
}

// The 3.1 check mark: a bold tick, seven pixels square.
constexpr const char* kCheckMark[] = {
    "......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#....",
};

void DrawCheckMark(HDC dc, int left, int centreY, COLORREF colour) {
    const int top = centreY - 3;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            if (kCheckMark[y][x] == '#') SetPixel(dc, left + x, top + y, colour);
}

// A small triangle pointing right: a submenu opens there.
void DrawSubmenuArrow(HDC dc, int left, int centreY, COLORREF colour) {
    for (int i = 0; i < 4; ++i)
        for (int y = centreY - (3 - i); y <= centreY + (3 - i); ++y) SetPixel(dc, left + i, y, colour);
}

void DrawItem(HDC dc, HWND owner, HMENU menu, const MenuItem& item) {
    const RECT& r = item.rect;
    const bool hilited = item.hilited() && !item.separator();
    FillRect(dc, &r, SysColorBrush(hilited ? COLOR_HIGHLIGHT : COLOR_MENU));
    if (item.separator()) {
        const int y = (r.top + r.bottom) / 2;
        const RECT line{r.left, y, r.right, y + 1};
        FillRect(dc, &line, SysColorBrush(COLOR_MENUTEXT));
        return;
    }
    if (item.flags & MF_OWNERDRAW) {
        DrawOwnerDrawnItem(owner, menu, item, dc, r);
        return;
    }
    const COLORREF colour =
        GetSysColor(!item.enabled() ? COLOR_GRAYTEXT : hilited ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    const int centreY = (r.top + r.bottom) / 2;
    if (item.flags & MF_CHECKED) DrawCheckMark(dc, r.left + (kCheckMarkWidth - 7) / 2 + 1, centreY, colour);
    if (item.popup()) DrawSubmenuArrow(dc, r.right - kRightMargin + 5, centreY, colour);
    if (item.flags & MF_BITMAP) {
        DrawBitmapItem(dc, item, {r.left + kTextLeft, r.top}, hilited);
        return;
    }
    SetTextColor(dc, colour);
    const std::string_view label = item.label(), accelerator = item.accelerator();
    RECT text{r.left + kTextLeft, r.top, r.right - kRightMargin, r.bottom};
    DrawText(dc, label.data(), static_cast<int>(label.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (!accelerator.empty()) {
        text.left = r.left + item.acceleratorX;
        DrawText(dc, accelerator.data(), static_cast<int>(accelerator.size()), &text,
                 DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

void Paint(HWND popup) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(popup, &ps);
    const HMENU menu = PopupWindowMenu(popup);
    const HWND owner = HWND(GetWindowWord(popup, kOwnerWord));
    Menu* m = FindMenu(menu);
    if (dc && m) {
        // The menu may have been edited since it opened: lay it out as it is now.
        LayoutPopup(*m, owner);
        if ((m = FindMenu(menu))) {
            const std::vector<MenuItem> items = m->items;
            HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
            SetBkMode(dc, TRANSPARENT);
            RECT client;
            GetClientRect(popup, &client);
            for (size_t i = 0; i < items.size(); ++i) {
                DrawItem(dc, owner, menu, items[i]);
                if (i > 0 && (items[i].flags & MF_MENUBARBREAK)) {
                    const RECT line{items[i].rect.left - kColumnLine, 0, items[i].rect.left, client.bottom};
                    FillRect(dc, &line, SysColorBrush(COLOR_MENUTEXT));
                }
            }
            SelectObject(dc, oldFont);
        }
    }
    EndPaint(popup, &ps);
}

LRESULT PopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;  // a menu never takes the activation
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void RegisterMenuClass() {
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS | CS_SAVEBITS;
    wc.lpfnWndProc = PopupProc;
    wc.cbWndExtra = 4;
    wc.hInstance = kernel::ProgramInstance();
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.hbrBackground = HBRUSH(COLOR_MENU + 1);
    wc.lpszClassName = kClassName;
    RegisterClass(&wc);
}

SIZE LayoutPopup(Menu& menu, HWND owner) {
    const HMENU handle = MenuHandle(&menu);
    const std::vector<MenuItem> items = menu.items;
    const int textHeight = TextItemHeight();
    // An item with MF_MENUBREAK or MF_MENUBARBREAK begins a new column (the latter with a
    // line before it); each column is as wide as its widest item needs.
    struct Column {
        size_t first = 0;
        int labels = 0, accelerators = 0, others = 0, height = 0, x = 0, width = 0;
    };
    std::vector<Column> columns(1);
    std::vector<int> heights;
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        if (i > 0 && (item.flags & (MF_MENUBREAK | MF_MENUBARBREAK))) columns.push_back({i});
        Column& c = columns.back();
        int height = textHeight;
        if (item.separator()) {
            height = kSeparatorHeight;
        } else if (item.flags & MF_OWNERDRAW) {
            const SIZE size = MeasureOwnerDrawnItem(owner, item);
            c.others = std::max<int>(c.others, size.cx + kTextLeft);
            height = size.cy;
        } else if (item.flags & MF_BITMAP) {
            const SIZE size = BitmapItemSize(item);
            c.others = std::max<int>(c.others, size.cx + kTextLeft + kRightMargin);
            height = size.cy;
        } else {
            c.labels = std::max(c.labels, TextWidth(item.label(), 0));
            c.accelerators = std::max(c.accelerators, TextWidth(item.accelerator(), DT_NOPREFIX));
        }
        heights.push_back(height);
        c.height += height;
    }
    int x = 0, bottom = 0;
    for (Column& c : columns) {
        if (c.first > 0 && (items[c.first].flags & MF_MENUBARBREAK)) x += kColumnLine;
        c.x = x;
        c.width = std::max(kTextLeft + c.labels + (c.accelerators ? kAcceleratorGap + c.accelerators : 0) + kRightMargin,
                           c.others);
        x += c.width;
        bottom = std::max(bottom, c.height);
    }
    // WM_MEASUREITEM may have changed the menu: the rectangles fit only the menu measured.
    Menu* m = FindMenu(handle);
    if (m && m->items.size() == heights.size()) {
        size_t column = 0;
        int y = 0;
        for (size_t i = 0; i < heights.size(); ++i) {
            if (column + 1 < columns.size() && i == columns[column + 1].first) {
                ++column;
                y = 0;
            }
            const Column& c = columns[column];
            m->items[i].rect = {c.x, y, c.x + c.width, y + heights[i]};
            m->items[i].acceleratorX = kTextLeft + c.labels + kAcceleratorGap;
            y += heights[i];
        }
    }
    return {x, bottom};
}

HWND ShowPopupWindow(Menu& menu, HWND owner, POINT at, int alternative) {
    const HMENU handle = MenuHandle(&menu);
    const SIZE client = LayoutPopup(menu, owner);
    const int width = client.cx + 2, height = client.cy + 2;  // and the border
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    int x = at.x, y = at.y;
    if (x + width > screenWidth) x = alternative - width;
    x = std::clamp(x, 0, std::max(0, screenWidth - width));
    if (y + height > screenHeight) y = std::max(0, screenHeight - height);
    HWND popup = CreateWindowEx(WS_EX_TOPMOST, kClassName, "", WS_POPUP | WS_BORDER, x, y, width, height, owner,
                                HMENU(), kernel::ProgramInstance(), nullptr);
    if (!popup) return HWND();
    SetWindowWord(popup, kMenuWord, static_cast<WORD>(handle));
    SetWindowWord(popup, kOwnerWord, static_cast<WORD>(owner));
    ShowWindow(popup, SW_SHOWNA);
    return IsWindow(popup) ? popup : HWND();
}

HMENU PopupWindowMenu(HWND popup) {
    char name[16] = {};
    if (!GetClassName(popup, name, sizeof name) || std::string_view(name) != kClassName) return HMENU();
    return HMENU(GetWindowWord(popup, kMenuWord));
}

int PopupItemAt(HWND popup, POINT screen) {
    const Menu* m = FindMenu(PopupWindowMenu(popup));
    if (!m) return -1;
    POINT p = screen;
    ScreenToClient(popup, &p);
    for (size_t i = 0; i < m->items.size(); ++i)
        if (PtInRect(&m->items[i].rect, p)) return static_cast<int>(i);
    return -1;
}

}  // namespace zq::user
