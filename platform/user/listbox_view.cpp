// What a list box shows: item heights and rectangles, the integral height, painting
// (owner-drawn items through WM_DRAWITEM), and the sunken three-dimensional border of a
// list box with WS_BORDER.
#include <algorithm>

#include "user/draw3d.h"
#include "user/internal.h"
#include "user/listbox_internal.h"
#include "user/metrics.h"

namespace zq::user::listbox {
namespace {

constexpr int kTextIndent = 2;  // pixels between an item's left edge and its text
constexpr int kDefaultTabStop = 32;  // dialog units
constexpr int kBorder = 2;

struct Colours {
    HBRUSH brush;
    COLORREF text;
};

// The owner's colours for the list box (WM_CTLCOLOR), DefWindowProc's when it gives none.
Colours AskColours(const ListBox& lb, HDC dc) {
    const LPARAM which = MAKELONG(lb.hwnd, CTLCOLOR_LISTBOX);
    LRESULT answer = lb.owner ? SendMessage(lb.owner, WM_CTLCOLOR, static_cast<WPARAM>(dc), which) : 0;
    if (!answer && lb.owner) answer = DefWindowProc(lb.owner, WM_CTLCOLOR, static_cast<WPARAM>(dc), which);
    HBRUSH brush(static_cast<WORD>(answer));
    if (!brush) {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        brush = SysColorBrush(COLOR_WINDOW);
    }
    return {brush, GetTextColor(dc)};
}

HGDIOBJ FontObject(const ListBox& lb) { return lb.font ? HGDIOBJ(lb.font) : GetStockObject(SYSTEM_FONT); }

TEXTMETRIC MetricsOf(const ListBox& lb) {
    TEXTMETRIC tm{};
    HDC dc = GetDC(HWND());
    HGDIOBJ old = SelectObject(dc, FontObject(lb));
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(HWND(), dc);
    return tm;
}

// The tab stops in pixels: dialog units are quarters of the font's average width.
std::vector<int> TabStopsInPixels(const ListBox& lb, int averageWidth) {
    std::vector<int> out;
    const std::vector<int> units = lb.tabStops.empty() ? std::vector<int>{kDefaultTabStop} : lb.tabStops;
    for (int u : units) out.push_back(u * averageWidth / 4);
    return out;
}

void DrawItem(ListBox& lb, HDC dc, int i, UINT action, const Colours& colours) {
    const RECT r = lb.ItemRect(i);
    // Scrolled sideways, the item is as wide as the extent and begins left of the list.
    const int x = r.left - lb.left;
    const bool selected = lb.IsSelected(i);
    const bool focus = lb.focused && lb.caret == i;
    const bool disabled = !IsWindowEnabled(lb.hwnd);
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    if (lb.OwnerDraw()) {
        UINT state = (selected ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0) | (disabled ? ODS_DISABLED : 0);
        const RECT whole{x, r.top, std::max<int>(r.right, lb.horizontalExtent) - lb.left, r.bottom};
        DRAWITEMSTRUCT dis{ODT_LISTBOX, lb.id, static_cast<UINT>(i), action, state, lb.hwnd, dc, whole, lb.items[i].data};
        SendMessage(lb.owner, WM_DRAWITEM, static_cast<WPARAM>(lb.id), reinterpret_cast<LPARAM>(&dis));
        RestoreDC(dc, saved);
        return;
    }
    FillRect(dc, &r, selected ? SysColorBrush(COLOR_HIGHLIGHT) : colours.brush);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : disabled ? GetSysColor(COLOR_GRAYTEXT) : colours.text);
    const std::string& text = lb.items[i].text;
    if (lb.Style() & LBS_USETABSTOPS) {
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        DrawTabbed(dc, x + kTextIndent, r.top, text, TabStopsInPixels(lb, tm.tmAveCharWidth), tm.tmAveCharWidth);
    } else {
        TextOut(dc, x + kTextIndent, r.top, text.c_str(), static_cast<int>(text.size()));
    }
    if (focus) DrawFocusRect(dc, &r);
    RestoreDC(dc, saved);
}

bool CanDraw(const ListBox& lb) {
    const Window* w = FindWin(lb.hwnd);
    return lb.redraw && w && IsShownOnScreen(w);
}

}  // namespace

DWORD ListBox::Style() const {
    const Window* w = FindWin(hwnd);
    return w ? w->style : 0;
}

int ListBox::HeightOf(int i) const { return Variable() && Valid(i) ? items[i].height : itemHeight; }

RECT ListBox::ClientRect() const {
    RECT r{};
    GetClientRect(hwnd, &r);
    return r;
}

RECT ListBox::ItemRect(int i) const {
    RECT r{0, 0, ClientRect().right, 0};
    if (!Variable()) {
        r.top = (i - top) * itemHeight;
    } else if (i >= top) {
        for (int k = top; k < i; ++k) r.top += HeightOf(k);
    } else {
        for (int k = i; k < top; ++k) r.top -= HeightOf(k);
    }
    r.bottom = r.top + HeightOf(i);
    return r;
}

int ListBox::ItemAt(POINT client) const {
    if (items.empty()) return -1;
    if (client.y < 0) return std::max(0, top - 1);
    int y = 0;
    for (int k = top; k < Count(); ++k) {
        y += HeightOf(k);
        if (client.y < y) return k;
    }
    return Count() - 1;
}

int ListBox::PageSize() const {
    const int height = ClientRect().bottom;
    if (!Variable()) return std::max(1, height / std::max(1, itemHeight));
    int n = 0;
    for (int k = top, y = 0; k < Count() && y + HeightOf(k) <= height; ++k, ++n) y += HeightOf(k);
    return std::max(1, n);
}

int ListBox::LastVisible() const { return std::min(Count() - 1, top + PageSize() - 1); }

int ListBox::MaxTop() const {
    const int height = ClientRect().bottom;
    if (!Variable()) return std::max(0, Count() - std::max(1, height / std::max(1, itemHeight)));
    int t = Count(), y = 0;
    while (t > 0 && y + HeightOf(t - 1) <= height) y += HeightOf(--t);
    return std::min(t, std::max(0, Count() - 1));
}

void ListBox::FitHeight() {
    Window* w = FindWin(hwnd);
    if (!w || fitting || Variable() || (Style() & LBS_NOINTEGRALHEIGHT) || itemHeight <= 0) return;
    const int height = w->clientHeight();
    const int extra = height % itemHeight;
    if (height < itemHeight || extra == 0) return;
    fitting = true;
    SetWindowPos(hwnd, HWND(), 0, 0, w->width(), w->height() - extra, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (Alive()) fitting = false;
}

int ListBox::FontHeight() const {
    const TEXTMETRIC tm = MetricsOf(*this);
    return tm.tmHeight > 0 ? tm.tmHeight : 16;
}

int ListBox::AverageCharWidth() const { return std::max(1, static_cast<int>(MetricsOf(*this).tmAveCharWidth)); }

void ListBox::MeasureFixed() {
    MEASUREITEMSTRUCT mis{ODT_LISTBOX, id, 0, static_cast<UINT>(ClientRect().right), static_cast<UINT>(FontHeight()), 0};
    SendMessage(owner, WM_MEASUREITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&mis));
    if (Alive()) itemHeight = std::max(1, static_cast<int>(mis.itemHeight));
}

int ListBox::MeasureVariable(int index, DWORD data) const {
    MEASUREITEMSTRUCT mis{ODT_LISTBOX, id, static_cast<UINT>(index), static_cast<UINT>(ClientRect().right),
                          static_cast<UINT>(itemHeight), data};
    SendMessage(owner, WM_MEASUREITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&mis));
    return std::max(1, static_cast<int>(mis.itemHeight));
}

void ListBox::InvalidateAll() {
    if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

void ListBox::Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) {
        EndPaint(hwnd, &ps);
        return;
    }
    const Colours colours = AskColours(*this, dc);
    HGDIOBJ oldFont = SelectObject(dc, FontObject(*this));
    const RECT client = ClientRect();
    int y = client.top;
    for (int i = top; i < Count() && y < client.bottom && Alive(); ++i) {
        const RECT r = ItemRect(i);
        RECT meet;
        if (IntersectRect(&meet, &r, &ps.rcPaint)) DrawItem(*this, dc, i, ODA_DRAWENTIRE, colours);
        y = r.bottom;
    }
    if (Alive()) {
        const RECT rest{client.left, y, client.right, client.bottom};
        if (!IsRectEmpty(&rest)) FillRect(dc, &rest, colours.brush);
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

void ListBox::DrawNow(int i, UINT action) {
    if (!Valid(i) || !CanDraw(*this)) return;
    const RECT r = ItemRect(i);
    if (r.bottom <= 0 || r.top >= ClientRect().bottom) return;
    HDC dc = GetDC(hwnd);
    if (!dc) return;
    const Colours colours = AskColours(*this, dc);
    HGDIOBJ oldFont = SelectObject(dc, FontObject(*this));
    if (Alive() && Valid(i)) DrawItem(*this, dc, i, action, colours);
    SelectObject(dc, oldFont);
    ReleaseDC(hwnd, dc);
}

// ---- tabs

void DrawTabbed(HDC dc, int x, int y, const std::string& text, const std::vector<int>& stops, int averageWidth) {
    int at = x;
    size_t start = 0;
    for (;;) {
        const size_t tab = text.find('\t', start);
        const size_t end = tab == std::string::npos ? text.size() : tab;
        const int count = static_cast<int>(end - start);
        if (count > 0) {
            TextOut(dc, at, y, text.data() + start, count);
            SIZE size{};
            GetTextExtentPoint(dc, text.data() + start, count, &size);
            at += size.cx;
        }
        if (tab == std::string::npos) return;
        // One stop is an interval; a list ends in single steps of the average width.
        const int offset = at - x;
        int next = offset + std::max(1, averageWidth);
        if (stops.size() == 1 && stops[0] > 0) {
            next = (offset / stops[0] + 1) * stops[0];
        } else {
            auto it = std::upper_bound(stops.begin(), stops.end(), offset);
            if (it != stops.end()) next = *it;
        }
        at = x + next;
        start = tab + 1;
    }
}

// ---- the three-dimensional border

bool HasOwnBorder(const Window* w) { return w && (w->style & WS_BORDER); }

void CalcClient(const Window* w, RECT& rect) {
    const auto inset = [](int& low, int& high, int by) {
        low = std::min(low + by, high);
        high = std::max(high - by, low);
    };
    inset(rect.left, rect.right, kBorder);
    inset(rect.top, rect.bottom, kBorder);
    if (w->style & WS_VSCROLL) rect.right = std::max(rect.left, rect.right - metrics::kCxVScroll);
    if (w->style & WS_HSCROLL) rect.bottom = std::max(rect.top, rect.bottom - metrics::kCyHScroll);
}

void PaintFrame(Window* w) {
    const HWND hwnd = HandleOf(w);
    HDC dc = GetWindowDC(hwnd);
    if (!dc) return;
    const RECT vertical = ScrollBarArea(w, true), horizontal = ScrollBarArea(w, false);
    DrawScrollBar(w, dc, vertical, true);
    DrawScrollBar(w, dc, horizontal, false);
    if (!IsRectEmpty(&vertical) && !IsRectEmpty(&horizontal)) {
        const RECT corner{vertical.left, horizontal.top, vertical.right, horizontal.bottom};
        FillRect(dc, &corner, SysColorBrush(COLOR_BTNFACE));
    }
    DrawSunkenBorder(dc, RECT{0, 0, w->width(), w->height()});
    ReleaseDC(hwnd, dc);
}

int HitTest(Window* w, POINT screen) {
    const RECT onScreen = WindowRectOnScreen(w);
    if (!PtInRect(&onScreen, screen)) return HTNOWHERE;
    const POINT p{screen.x - onScreen.left, screen.y - onScreen.top};
    RECT client = w->clientRect;
    OffsetRect(&client, -w->windowRect.left, -w->windowRect.top);
    const RECT vertical = ScrollBarArea(w, true), horizontal = ScrollBarArea(w, false);
    if (PtInRect(&client, p)) return HTCLIENT;
    if (PtInRect(&vertical, p)) return HTVSCROLL;
    if (PtInRect(&horizontal, p)) return HTHSCROLL;
    return HTBORDER;
}

}  // namespace zq::user::listbox
