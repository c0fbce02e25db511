// Drawing the edit control: the parent's colours through WM_CTLCOLOR, the shown part of
// the text, the selection in the highlight colours, the caret, and the sunken border.
#include <algorithm>
#include <string>

#include "user/draw3d.h"
#include "user/edit_internal.h"

namespace zq::user::edit {
namespace {

bool SelectionShown(const Window* w, const Edit& e) {
    return e.selStart() != e.selEnd() && (e.focused || (w->style & ES_NOHIDESEL)) && !(w->style & WS_DISABLED);
}

// The characters [from, to) as they are shown.
std::string Shown(const Window* w, const Edit& e, int from, int to) {
    if ((w->style & ES_PASSWORD) && e.passwordChar) return std::string(static_cast<size_t>(to - from), e.passwordChar);
    return w->text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
}

// Draws text[from, to) at its place on the line, clipped to `clip`.
void DrawRun(HDC dc, const Window* w, const Edit& e, int from, int to, const RECT& clip, UINT options) {
    const std::string run = Shown(w, e, from, to);
    const RECT line = FormatRect(w, e);
    ExtTextOut(dc, XOfIndex(w, e, from), line.top, options, &clip, run.data(), static_cast<UINT>(run.size()), nullptr);
}

}  // namespace

void Paint(HWND hwnd, HDC dc) {
    if (!Find(hwnd)) return;
    const HBRUSH brush = ParentControlBrush(hwnd, dc, CTLCOLOR_EDIT);
    // WM_CTLCOLOR went to the parent, which may have done anything to the control.
    Window* w = FindWin(hwnd);
    Edit* e = Find(hwnd);
    if (!e) return;
    const RECT client{0, 0, w->clientWidth(), w->clientHeight()};
    FillRect(dc, &client, brush);

    const HGDIOBJ oldFont = SelectObject(dc, e->font ? HGDIOBJ(e->font) : GetStockObject(SYSTEM_FONT));
    if (w->style & WS_DISABLED) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    const RECT line = FormatRect(w, *e);
    const RECT clip{line.left, 0, line.right, client.bottom};
    // Only what reaches into the line is drawn.
    const int length = static_cast<int>(w->text.size());
    int last = e->first;
    for (int x = XOfIndex(w, *e, last); last < length && x < line.right; ++last) x += TextWidth(w, *e, last, last + 1);
    DrawRun(dc, w, *e, e->first, last, clip, ETO_CLIPPED);

    if (SelectionShown(w, *e)) {
        const int from = std::max(e->selStart(), e->first), to = std::min(e->selEnd(), last);
        RECT band{XOfIndex(w, *e, from), line.top, XOfIndex(w, *e, to), line.bottom};
        if (from < to && IntersectRect(&band, &band, &clip)) {
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
            DrawRun(dc, w, *e, from, to, band, ETO_CLIPPED | ETO_OPAQUE);
        }
    }
    if (e->focused) {
        // The caret: a line one pixel wide, inverted so that it shows on any colour.
        const int x = std::clamp(XOfIndex(w, *e, e->caret), 0, std::max(0, client.right - 1));
        const RECT caret{x, line.top, x + 1, std::min(line.bottom, client.bottom)};
        InvertRect(dc, &caret);
    }
    SelectObject(dc, oldFont);
}

void Redraw(HWND hwnd) {
    Window* w = FindWin(hwnd);
    Edit* e = Find(hwnd);
    if (!e || !e->redraw || !IsShownOnScreen(w)) return;
    HDC dc = GetDC(hwnd);
    if (!dc) return;
    Paint(hwnd, dc);
    ReleaseDC(hwnd, dc);
}

void PaintBorder(HWND hwnd) {
    Window* w = FindWin(hwnd);
    if (!w) return;
    HDC dc = GetWindowDC(hwnd);
    if (!dc) return;
    DrawSunkenBorder(dc, RECT{0, 0, w->width(), w->height()});
    ReleaseDC(hwnd, dc);
}

}  // namespace zq::user::edit
