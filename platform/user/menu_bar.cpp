// The menu bar inside a window's frame: how its items are laid out in rows, how many rows
// the frame leaves it, which item a point falls on, and drawing them (the frame draws
// the bar through g_drawMenuBar and asks its height through g_menuBarHeight).
//
// As in Windows, the bar is measured when the frame is (WM_NCCALCSIZE: SetMenu, a new
// size, DrawMenuBar): edits between keep the rows the client area was made for, and an
// item that no longer fits in them is cut off until the program calls DrawMenuBar.
#include <algorithm>
#include <cstdint>
#include <numeric>

#include "user/draw3d.h"
#include "user/internal.h"
#include "user/menu_internal.h"
#include "user/metrics.h"

namespace zq::user {
namespace {

constexpr int kItemPadding = 8;  // on each side of an item's text
constexpr UINT kBreaks = MF_MENUBREAK | MF_MENUBARBREAK;

int ItemWidth(HWND owner, const MenuItem& item) {
    if (item.separator()) return kItemPadding;
    if (item.flags & MF_OWNERDRAW) return MeasureOwnerDrawnItem(owner, item).cx;
    if (item.flags & MF_BITMAP) return BitmapItemSize(item).cx + 2 * kItemPadding;
    const std::string_view label = item.label();
    RECT r{0, 0, 0, 0};
    DrawText(MenuMeasureDC(), label.data(), static_cast<int>(label.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    return r.right - r.left + 2 * kItemPadding;
}

bool SameLine(const RECT& a, const RECT& b) { return a.left == b.left && a.top == b.top && a.right == b.right; }

// Lays the bar out along an area (only its left, top and right count) and gives the rows
// it takes. Owner-drawn items are measured by their owner, whose procedure may edit or
// destroy the menu meanwhile: the rectangles go to the menu only if it is still as it was.
int Layout(HWND owner, HMENU menu, const RECT& area) {
    Menu* bar = FindMenu(menu);
    if (!bar) return 1;
    if (bar->laidOutEdits == bar->edits && SameLine(bar->laidOutIn, area)) return bar->laidOutRows;
    const unsigned edits = bar->edits;
    const std::vector<MenuItem> items = bar->items;
    std::vector<int> widths;
    for (const MenuItem& item : items) widths.push_back(ItemWidth(owner, item));
    bar = FindMenu(menu);
    if (!bar || bar->edits != edits) return 1;  // edited meanwhile: laid out when next asked

    const auto help = std::find_if(items.begin(), items.end(), [](const MenuItem& i) { return i.flags & MF_HELP; });
    const size_t helpAt = static_cast<size_t>(help - items.begin());
    int x = area.left, row = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        const bool first = x == area.left;
        bool wrap = !first && (items[i].flags & kBreaks);
        if (i == helpAt) {
            // The help item and those after it go against the right end, on a row of
            // their own when they do not fit beside the others.
            const int rest = std::accumulate(widths.begin() + static_cast<std::ptrdiff_t>(i), widths.end(), 0);
            if (!first && x + rest > area.right) wrap = true;
            if (wrap) {
                ++row;
                x = area.left;
            }
            x = std::max(x, static_cast<int>(area.right) - rest);
        } else {
            // An item wider than the whole row stands alone on it, cut off.
            if (!first && x + widths[i] > area.right) wrap = true;
            if (wrap) {
                ++row;
                x = area.left;
            }
        }
        const int top = area.top + row * metrics::kCyMenu;
        bar->items[i].rect = {x, top, x + widths[i], top + metrics::kCyMenu - metrics::kCyBorder};
        x += widths[i];
    }
    bar->laidOutEdits = edits;
    bar->laidOutIn = area;
    bar->laidOutRows = row + 1;
    return row + 1;
}

// The bar's area for a window as wide as `width`, before the rows are known: its left,
// top and right.
RECT LineFor(const Window* w, int width) {
    const SIZE frame = metrics::FrameSize(w->style, w->exStyle);
    const int top = frame.cy + metrics::CaptionRows(w->style);
    return {frame.cx, top, width - frame.cx, top};
}

// How many rows the window's bar takes at a width; 1 when it is too narrow for any.
int RowsAt(const Window* w, int width) {
    const RECT line = LineFor(w, width);
    return line.right > line.left ? Layout(HandleOf(w), w->menu, line) : 1;
}

// g_menuBarHeight: the frame's question, when it measures (WM_NCCALCSIZE) and when it
// draws or hit-tests with the rows it measured.
int BarHeight(const Window* w, int width, bool measure) {
    const HMENU menu = w->menu;
    const Menu* bar = FindMenu(menu);
    if (!bar) return metrics::kCyMenu;
    int rows = bar->barRows;
    if (measure || rows <= 0) {
        rows = RowsAt(w, width);
        if (Menu* still = FindMenu(menu)) still->barRows = rows;
    }
    return rows * metrics::kCyMenu;
}

void DrawItem(HDC dc, HWND owner, HMENU menu, const MenuItem& item, const RECT& area) {
    RECT r{};
    if (item.separator() || !IntersectRect(&r, &item.rect, &area)) return;
    const bool hilited = item.hilited();
    FillRect(dc, &r, SysColorBrush(hilited ? COLOR_HIGHLIGHT : COLOR_MENU));
    if (item.flags & MF_OWNERDRAW) {
        DrawOwnerDrawnItem(owner, menu, item, dc, item.rect);
        return;
    }
    if (item.flags & MF_BITMAP) {
        const SIZE size = BitmapItemSize(item);
        DrawBitmapItem(dc, item, {r.left + kItemPadding, (r.top + r.bottom - size.cy) / 2}, hilited);
        return;
    }
    SetTextColor(dc, GetSysColor(!item.enabled() ? COLOR_GRAYTEXT : hilited ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    const std::string_view label = item.label();
    RECT text = item.rect;
    DrawText(dc, label.data(), static_cast<int>(label.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void DrawBar(Window* w, HDC dc, const RECT& area) {
    const HWND owner = HandleOf(w);
    const HMENU menu = w->menu;
    Layout(owner, menu, area);
    const Menu* bar = FindMenu(menu);
    if (!bar) return;
    // A procedure may edit the bar while drawing an owner-drawn item: work on a copy.
    const std::vector<MenuItem> items = bar->items;
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = GetTextColor(dc);
    for (const MenuItem& item : items) DrawItem(dc, owner, menu, item, area);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

}  // namespace

RECT MenuBarArea(const Window* w) {
    if (!w || w->child() || !w->menu || (w->style & WS_MINIMIZE)) return {};
    RECT r = LineFor(w, w->width());
    // What the frame left the bar, inside the frame, without the line below it.
    const int inner = w->height() - metrics::FrameSize(w->style, w->exStyle).cy;
    r.bottom = std::min(r.top + BarHeight(w, w->width(), false), inner) - metrics::kCyBorder;
    if (r.right <= r.left || r.bottom <= r.top) return {};
    return r;
}

void LayoutMenuBar(Window* w) { Layout(HandleOf(w), w->menu, MenuBarArea(w)); }

bool MenuBarRowsChanged(Window* w) {
    const Menu* bar = FindMenu(w->menu);
    if (!bar || (w->style & WS_MINIMIZE)) return false;
    const HMENU menu = w->menu;
    const int rows = RowsAt(w, w->width());
    bar = FindMenu(menu);
    return bar && rows != bar->barRows;
}

int MenuBarItemAt(Window* w, POINT screen) {
    const RECT area = MenuBarArea(w);
    if (IsRectEmpty(&area)) return -1;
    const RECT onScreen = WindowRectOnScreen(w);
    const POINT p{screen.x - onScreen.left, screen.y - onScreen.top};
    if (!PtInRect(&area, p)) return -1;
    const HMENU menu = w->menu;
    Layout(HandleOf(w), menu, area);
    const Menu* bar = FindMenu(menu);
    if (!bar) return -1;
    for (size_t i = 0; i < bar->items.size(); ++i)
        if (!bar->items[i].separator() && PtInRect(&bar->items[i].rect, p)) return static_cast<int>(i);
    return -1;
}

void RedrawMenuBar(Window* w) {
    const RECT area = MenuBarArea(w);
    if (IsRectEmpty(&area) || !IsShownOnScreen(w)) return;
    const HWND hwnd = HandleOf(w);
    HDC dc = GetWindowDC(hwnd);
    if (!dc) return;
    FillRect(dc, &area, SysColorBrush(COLOR_MENU));
    DrawBar(w, dc, area);
    ReleaseDC(hwnd, dc);
}

void InstallMenuBarDrawing() {
    g_drawMenuBar = DrawBar;
    g_menuBarHeight = BarHeight;
}

}  // namespace zq::user
