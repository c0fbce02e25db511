// The menu bar inside a window's frame: where its items lie, which one a point falls on,
// and drawing them (the frame draws the bar through g_drawMenuBar).
//
// The bar is one line: items that do not fit are cut off at its right end, there is no
// wrapping onto a second line. MF_MENUBREAK and MF_MENUBARBREAK are not looked at.
#include <algorithm>
#include <cstdint>

#include "user/draw3d.h"
#include "user/internal.h"
#include "user/menu_internal.h"
#include "user/metrics.h"

namespace zq::user {
namespace {

constexpr int kItemPadding = 8;  // on each side of an item's text

int ItemWidth(HWND owner, const MenuItem& item) {
    if (item.separator()) return kItemPadding;
    if (item.flags & MF_OWNERDRAW) return MeasureOwnerDrawnItem(owner, item).cx;
    if (item.flags & MF_BITMAP) return BitmapItemSize(item).cx + 2 * kItemPadding;
    const std::string_view label = item.label();
    RECT r{0, 0, 0, 0};
    DrawText(MenuMeasureDC(), label.data(), static_cast<int>(label.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    return r.right - r.left + 2 * kItemPadding;
}

// Owner-drawn items are measured by their owner, whose procedure may edit or destroy the
// menu meanwhile: the rectangles go to the menu only if it is still as it was.
void Layout(HWND owner, HMENU menu, const RECT& area) {
    std::vector<int> widths;
    size_t help = SIZE_MAX;
    if (const Menu* bar = FindMenu(menu)) {
        const std::vector<MenuItem> items = bar->items;
        for (size_t i = 0; i < items.size(); ++i) {
            widths.push_back(ItemWidth(owner, items[i]));
            // MF_HELP puts its item and those after it against the right end.
            if ((items[i].flags & MF_HELP) && help == SIZE_MAX) help = i;
        }
    }
    Menu* bar = FindMenu(menu);
    if (!bar || bar->items.size() != widths.size()) return;
    int x = area.left;
    for (size_t i = 0; i < widths.size(); ++i) {
        if (i == help) {
            int rest = 0;
            for (size_t j = i; j < widths.size(); ++j) rest += widths[j];
            x = std::max(x, static_cast<int>(area.right) - rest);
        }
        bar->items[i].rect = {x, area.top, x + widths[i], area.bottom};
        x += widths[i];
    }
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
    const SIZE frame = metrics::FrameSize(w->style, w->exStyle);
    const int top = frame.cy + metrics::CaptionRows(w->style);
    const RECT r{frame.cx, top, w->width() - frame.cx, top + metrics::kCyMenu - metrics::kCyBorder};
    // A window too small for its frame has no room for the bar.
    if (r.right <= r.left || r.bottom > w->height() - frame.cy) return {};
    return r;
}

void LayoutMenuBar(Window* w) { Layout(HandleOf(w), w->menu, MenuBarArea(w)); }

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

void InstallMenuBarDrawing() { g_drawMenuBar = DrawBar; }

}  // namespace zq::user
