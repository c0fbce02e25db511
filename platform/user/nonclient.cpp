// The non-client area: where frame, caption, menu bar and scroll bars lie, how they are
// drawn, and which part a point falls on.
#include <algorithm>

#include "user/internal.h"
#include "user/metrics.h"

namespace zq::user {

void (*g_drawMenuBar)(Window* w, HDC windowDC, const RECT& area) = nullptr;
void (*g_drawScrollBar)(Window* w, HDC windowDC, const RECT& area, bool vertical) = nullptr;
int (*g_menuBarHeight)(const Window* w, int width, bool measure) = nullptr;

namespace {

using namespace metrics;

// The parts of a window in window coordinates. Rectangles of absent parts are empty;
// nothing reaches outside the frame, however small the window.
struct Layout {
    SIZE frame{};
    RECT inner{};    // inside the frame
    RECT caption{};  // its last row is the line below it
    RECT sysBox{};   // the system menu box, its right column the line beside it
    RECT minBox{};
    RECT maxBox{};
    RECT menuBar{};  // its last row is the line below it
    RECT client{};
    RECT vscroll{};
    RECT hscroll{};
    RECT corner{};  // between the two scroll bars
};

bool HasMenuBar(const Window* w) { return !w->child() && w->menu; }

// The bar may take more than one row: the menu module says how many at a width.
int MenuBarHeight(const Window* w, int width, bool measure) {
    if (!HasMenuBar(w)) return 0;
    return g_menuBarHeight ? g_menuBarHeight(w, width, measure) : kCyMenu;
}

Layout LayoutOf(DWORD style, DWORD exStyle, int menuHeight, int width, int height) {
    Layout l;
    l.frame = FrameSize(style, exStyle);
    const int left = std::min(l.frame.cx, width / 2), top = std::min(l.frame.cy, height / 2);
    l.inner = {left, top, std::max(left, width - l.frame.cx), std::max(top, height - l.frame.cy)};
    auto rows = [&](int from, int count) {
        const int y0 = std::clamp(from, l.inner.top, l.inner.bottom);
        const int y1 = std::clamp(from + count, l.inner.top, l.inner.bottom);
        return RECT{l.inner.left, y0, l.inner.right, y1};
    };
    int y = l.inner.top;
    if (HasCaption(style)) {
        l.caption = rows(y, CaptionRows(style));
        y += CaptionRows(style);
        const RECT bar{l.caption.left, l.caption.top, l.caption.right, std::max(l.caption.top, l.caption.bottom - 1)};
        auto box = [&](int x0, int x1) {
            return RECT{std::clamp(x0, bar.left, bar.right), bar.top, std::clamp(x1, bar.left, bar.right), bar.bottom};
        };
        if (style & WS_SYSMENU) l.sysBox = box(bar.left, bar.left + kCxSize);
        int right = bar.right;
        if (style & WS_MAXIMIZEBOX) {
            l.maxBox = box(right - kCxSize, right);
            right -= kCxSize;
        }
        if (style & WS_MINIMIZEBOX) l.minBox = box(right - kCxSize, right);
    }
    if (menuHeight > 0) {
        l.menuBar = rows(y, menuHeight);
        y += menuHeight;
    }
    l.client = rows(y, l.inner.bottom - y);
    if (style & WS_VSCROLL) {
        const int x = std::max(l.client.left, l.client.right - kCxVScroll);
        l.vscroll = {x, l.client.top, l.client.right, l.client.bottom};
        l.client.right = x;
    }
    if (style & WS_HSCROLL) {
        const int yh = std::max(l.client.top, l.client.bottom - kCyHScroll);
        l.hscroll = {l.client.left, yh, l.client.right, l.client.bottom};
        if (style & WS_VSCROLL) {
            l.corner = {l.vscroll.left, yh, l.vscroll.right, l.vscroll.bottom};
            l.vscroll.bottom = yh;
        }
        l.client.bottom = yh;
    }
    return l;
}

Layout LayoutOf(const Window* w) {
    return LayoutOf(w->style, w->exStyle, MenuBarHeight(w, w->width(), false), w->width(), w->height());
}

bool Inside(const RECT& r, POINT p) { return PtInRect(&r, p) != FALSE; }

// ---- drawing

void Fill(HDC dc, const RECT& r, int color) {
    if (IsRectEmpty(&r)) return;
    HBRUSH brush = CreateSolidBrush(GetSysColor(color));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void Outline(HDC dc, const RECT& r, int color) {
    if (IsRectEmpty(&r)) return;
    HBRUSH brush = CreateSolidBrush(GetSysColor(color));
    FrameRect(dc, &r, brush);
    DeleteObject(brush);
}

// Fills the band between `outer` and `outer` inset by `thickness`, leaving the inside alone.
void FillBand(HDC dc, const RECT& outer, int thickness, int color) {
    const RECT in{outer.left + thickness, outer.top + thickness, outer.right - thickness, outer.bottom - thickness};
    if (in.left >= in.right || in.top >= in.bottom) {
        Fill(dc, outer, color);
        return;
    }
    Fill(dc, {outer.left, outer.top, outer.right, in.top}, color);
    Fill(dc, {outer.left, in.bottom, outer.right, outer.bottom}, color);
    Fill(dc, {outer.left, in.top, in.left, in.bottom}, color);
    Fill(dc, {in.right, in.top, outer.right, in.bottom}, color);
}

// A sizing frame: the outer and inner lines, the border colour between them, and the
// marks where the corner zones (SM_CYCAPTION long, as the hit test has them) end.
void DrawThickFrame(HDC dc, const Layout& l, int width, int height, bool active) {
    const RECT whole{0, 0, width, height};
    const RECT band{1, 1, width - 1, height - 1};
    FillBand(dc, band, l.frame.cx - 2, active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
    Outline(dc, whole, COLOR_WINDOWFRAME);
    Outline(dc, {l.frame.cx - 1, l.frame.cy - 1, width - l.frame.cx + 1, height - l.frame.cy + 1}, COLOR_WINDOWFRAME);
    const int c = kCyCaption;
    if (width <= 2 * c || height <= 2 * c) return;
    for (int x : {c - 1, width - c}) {
        Fill(dc, {x, 1, x + 1, l.frame.cy - 1}, COLOR_WINDOWFRAME);
        Fill(dc, {x, height - l.frame.cy + 1, x + 1, height - 1}, COLOR_WINDOWFRAME);
    }
    for (int y : {c - 1, height - c}) {
        Fill(dc, {1, y, l.frame.cx - 1, y + 1}, COLOR_WINDOWFRAME);
        Fill(dc, {width - l.frame.cx + 1, y, width - 1, y + 1}, COLOR_WINDOWFRAME);
    }
}

// A dialog frame: a thick band in the caption colour between two lines.
void DrawDialogFrame(HDC dc, const Layout& l, int width, int height, bool active) {
    FillBand(dc, {1, 1, width - 1, height - 1}, l.frame.cx - 2, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    Outline(dc, {0, 0, width, height}, COLOR_WINDOWFRAME);
    Outline(dc, {l.frame.cx - 1, l.frame.cy - 1, width - l.frame.cx + 1, height - l.frame.cy + 1}, COLOR_WINDOWFRAME);
}

// A triangle `rows` high pointing up or down, centred on (cx, top..).
void Arrow(HDC dc, int cx, int top, int rows, bool up) {
    for (int i = 0; i < rows; ++i) {
        const int half = up ? i : rows - 1 - i;
        Fill(dc, {cx - half, top + i, cx + half + 1, top + i + 1}, COLOR_BTNTEXT);
    }
}

// A caption button: a line on its left, a raised face, and its arrows.
void DrawCaptionButton(HDC dc, const RECT& box, bool upArrow, bool downArrow) {
    if (IsRectEmpty(&box)) return;
    Fill(dc, {box.left, box.top, box.left + 1, box.bottom}, COLOR_WINDOWFRAME);
    const RECT face{box.left + 1, box.top, box.right, box.bottom};
    Fill(dc, face, COLOR_BTNFACE);
    Fill(dc, {face.left, face.top, face.right - 1, face.top + 1}, COLOR_BTNHIGHLIGHT);
    Fill(dc, {face.left, face.top, face.left + 1, face.bottom - 1}, COLOR_BTNHIGHLIGHT);
    Fill(dc, {face.left, face.bottom - 2, face.right, face.bottom}, COLOR_BTNSHADOW);
    Fill(dc, {face.right - 2, face.top, face.right, face.bottom}, COLOR_BTNSHADOW);
    const int cx = (face.left + face.right - 2) / 2;
    const int cy = (face.top + face.bottom - 2) / 2;
    if (upArrow && downArrow) {
        Arrow(dc, cx, cy - 4, 3, true);
        Arrow(dc, cx, cy + 1, 3, false);
    } else if (upArrow) {
        Arrow(dc, cx, cy - 2, 4, true);
    } else if (downArrow) {
        Arrow(dc, cx, cy - 1, 4, false);
    }
}

// The system menu box: a small bar with its shadow, and the line on its right.
void DrawSystemBox(HDC dc, const RECT& box) {
    if (IsRectEmpty(&box)) return;
    const RECT face{box.left, box.top, box.right - 1, box.bottom};
    Fill(dc, face, COLOR_BTNFACE);
    Fill(dc, {face.right, box.top, box.right, box.bottom}, COLOR_WINDOWFRAME);
    const int cy = (face.top + face.bottom) / 2;
    const RECT bar{face.left + 3, cy - 2, face.right - 4, cy + 1};
    Fill(dc, {bar.left + 1, bar.top + 1, bar.right + 1, bar.bottom + 1}, COLOR_BTNSHADOW);
    Fill(dc, bar, COLOR_BTNHIGHLIGHT);
    Outline(dc, bar, COLOR_WINDOWFRAME);
}

void DrawCaption(HDC dc, Window* w, const Layout& l, bool active) {
    if (IsRectEmpty(&l.caption)) return;
    const RECT bar{l.caption.left, l.caption.top, l.caption.right, l.caption.bottom - 1};
    Fill(dc, bar, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    Fill(dc, {l.caption.left, l.caption.bottom - 1, l.caption.right, l.caption.bottom}, COLOR_WINDOWFRAME);
    DrawSystemBox(dc, l.sysBox);
    const bool zoomed = (w->style & WS_MAXIMIZE) != 0;
    DrawCaptionButton(dc, l.maxBox, true, zoomed);
    DrawCaptionButton(dc, l.minBox, false, true);

    if (w->text.empty()) return;
    RECT text = bar;
    if (!IsRectEmpty(&l.sysBox)) text.left = l.sysBox.right;
    if (!IsRectEmpty(&l.minBox)) text.right = l.minBox.left;
    else if (!IsRectEmpty(&l.maxBox)) text.right = l.maxBox.left;
    if (text.left >= text.right) return;
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    DrawText(dc, w->text.c_str(), static_cast<int>(w->text.size()), &text,
             DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, oldFont);
}

void DrawMenuBar(HDC dc, Window* w, const Layout& l) {
    if (IsRectEmpty(&l.menuBar)) return;
    const RECT items{l.menuBar.left, l.menuBar.top, l.menuBar.right, l.menuBar.bottom - 1};
    Fill(dc, items, COLOR_MENU);
    Fill(dc, {l.menuBar.left, items.bottom, l.menuBar.right, l.menuBar.bottom}, COLOR_WINDOWFRAME);
    if (g_drawMenuBar && !IsRectEmpty(&items)) g_drawMenuBar(w, dc, items);
}

void DrawScrollBars(HDC dc, Window* w, const Layout& l) {
    for (bool vertical : {true, false}) {
        const RECT& r = vertical ? l.vscroll : l.hscroll;
        if (IsRectEmpty(&r)) continue;
        Fill(dc, r, COLOR_SCROLLBAR);
        if (g_drawScrollBar) g_drawScrollBar(w, dc, r, vertical);
    }
    Fill(dc, l.corner, COLOR_BTNFACE);
}

// An icon stands for a minimized window: the class icon, or a plain framed square.
void DrawMinimized(HDC dc, Window* w) {
    const RECT whole{0, 0, w->width(), w->height()};
    HICON icon = w->windowClass ? w->windowClass->icon : HICON();
    if (icon) {
        Fill(dc, whole, COLOR_BACKGROUND);
        DrawIcon(dc, 0, 0, icon);
        return;
    }
    Fill(dc, whole, COLOR_WINDOW);
    Outline(dc, whole, COLOR_WINDOWFRAME);
}

}  // namespace

RECT DefaultClientRect(const Window* w, const RECT& windowRect) {
    if (!w) return windowRect;
    if (w->style & WS_MINIMIZE) return {windowRect.left, windowRect.top, windowRect.left, windowRect.top};
    const int width = windowRect.right - windowRect.left;
    const Layout l =
        LayoutOf(w->style, w->exStyle, MenuBarHeight(w, width, true), width, windowRect.bottom - windowRect.top);
    RECT client = l.client;
    OffsetRect(&client, windowRect.left, windowRect.top);
    return client;
}

void DrawFrame(Window* w) {
    if (!w || w == Desktop()) return;
    w->frameNeeded = false;
    HWND hwnd = HandleOf(w);
    HDC dc = GetWindowDC(hwnd);
    if (!dc) return;
    const int width = w->width(), height = w->height();
    const bool active = GetActiveWindow() == hwnd;
    if (w->style & WS_MINIMIZE) {
        DrawMinimized(dc, w);
    } else {
        const Layout l = LayoutOf(w);
        if (HasThickFrame(w->style))
            DrawThickFrame(dc, l, width, height, active);
        else if (HasDialogFrame(w->style, w->exStyle))
            DrawDialogFrame(dc, l, width, height, active);
        else if (l.frame.cx > 0)
            Outline(dc, {0, 0, width, height}, COLOR_WINDOWFRAME);
        DrawCaption(dc, w, l, active);
        DrawMenuBar(dc, w, l);
        DrawScrollBars(dc, w, l);
    }
    ReleaseDC(hwnd, dc);
}

int DefaultHitTest(Window* w, POINT screen) {
    if (!w || w == Desktop()) return HTNOWHERE;
    const RECT onScreen = WindowRectOnScreen(w);
    if (!Inside(onScreen, screen)) return HTNOWHERE;
    if (w->style & WS_MINIMIZE) return HTCAPTION;  // an icon is dragged anywhere

    const POINT p{screen.x - onScreen.left, screen.y - onScreen.top};
    RECT client = w->clientRect;
    OffsetRect(&client, -w->windowRect.left, -w->windowRect.top);
    if (Inside(client, p)) return HTCLIENT;

    const Layout l = LayoutOf(w);
    const int width = w->width(), height = w->height();
    if (!Inside(l.inner, p)) {
        if (!HasThickFrame(w->style)) return HTBORDER;
        const int c = kCyCaption;
        const bool left = p.x < c, right = p.x >= width - c, top = p.y < c, bottom = p.y >= height - c;
        if (p.y < l.inner.top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (p.y >= l.inner.bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (p.x < l.inner.left) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
        return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
    }
    if (Inside(l.caption, p)) {
        if (Inside(l.sysBox, p)) return HTSYSMENU;
        if (Inside(l.minBox, p)) return HTREDUCE;
        if (Inside(l.maxBox, p)) return HTZOOM;
        return HTCAPTION;
    }
    if (Inside(l.menuBar, p)) return HTMENU;
    if (Inside(l.vscroll, p)) return HTVSCROLL;
    if (Inside(l.hscroll, p)) return HTHSCROLL;
    // The square between the scroll bars is a size box only where the window can be sized.
    if (Inside(l.corner, p)) return HasThickFrame(w->style) ? HTSIZE : HTNOWHERE;
    return HTNOWHERE;
}

}  // namespace zq::user
