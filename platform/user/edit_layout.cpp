// Where the edit control's text lies: the font's widths, the line inside its margins,
// the x of each character boundary and the horizontal scrolling that keeps the caret shown.
#include <algorithm>

#include "user/edit_internal.h"

namespace zq::user::edit {
namespace {

constexpr int kMargin = 2;  // between the client edge and the text, left and right

bool Masked(const Window* w, const Edit& e) { return (w->style & ES_PASSWORD) && e.passwordChar; }

int WidthOf(const Window* w, const Edit& e, char c) {
    return e.widths[static_cast<unsigned char>(Masked(w, e) ? e.passwordChar : c)];
}

int Length(const Window* w) { return static_cast<int>(w->text.size()); }

// The x where the first shown character starts: the left of the line, or further right
// when the whole text fits and the control centres or right-aligns it.
int OriginX(const Window* w, const Edit& e) {
    const RECT line = FormatRect(w, e);
    if (e.first > 0 || !(w->style & (ES_CENTER | ES_RIGHT))) return line.left;
    const int room = line.right - line.left - TextWidth(w, e, 0, Length(w));
    if (room <= 0) return line.left;
    return line.left + ((w->style & ES_RIGHT) ? room : room / 2);
}

}  // namespace

void MeasureFont(Edit& e) {
    HDC dc = CreateCompatibleDC(HDC());
    if (!dc) return;
    HGDIOBJ old = SelectObject(dc, e.font ? HGDIOBJ(e.font) : GetStockObject(SYSTEM_FONT));
    if (!old) SelectObject(dc, GetStockObject(SYSTEM_FONT));  // a font gone since: the system font
    GetCharWidth(dc, 0, 255, e.widths.data());
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    e.lineHeight = tm.tmHeight;
    DeleteDC(dc);
}

RECT FormatRect(const Window* w, const Edit& e) {
    const int width = w->clientWidth(), height = w->clientHeight();
    RECT r{kMargin, std::max(0, (height - e.lineHeight) / 2), std::max(kMargin, width - kMargin), 0};
    r.bottom = r.top + e.lineHeight;
    return r;
}

int TextWidth(const Window* w, const Edit& e, int from, int to) {
    from = std::clamp(from, 0, Length(w));
    to = std::clamp(to, from, Length(w));
    if (Masked(w, e)) return (to - from) * e.widths[static_cast<unsigned char>(e.passwordChar)];
    int width = 0;
    for (int i = from; i < to; ++i) width += WidthOf(w, e, w->text[i]);
    return width;
}

int XOfIndex(const Window* w, const Edit& e, int index) {
    const int origin = OriginX(w, e);
    return index >= e.first ? origin + TextWidth(w, e, e.first, index) : origin - TextWidth(w, e, index, e.first);
}

int IndexAt(const Window* w, const Edit& e, int x) {
    const int length = Length(w);
    int left = OriginX(w, e);
    if (x >= left) {
        for (int i = e.first; i < length; ++i) {
            const int width = WidthOf(w, e, w->text[i]);
            if (x < left + width / 2) return i;
            left += width;
        }
        return length;
    }
    for (int i = e.first - 1; i >= 0; --i) {
        const int width = WidthOf(w, e, w->text[i]);
        left -= width;
        if (x >= left + width / 2) return i + 1;
    }
    return 0;
}

bool ScrollCaretIntoView(const Window* w, Edit& e) {
    const int old = e.first, length = Length(w);
    const RECT line = FormatRect(w, e);
    const int room = line.right - line.left;
    e.first = std::clamp(e.first, 0, length);
    if (!(w->style & ES_AUTOHSCROLL) || TextWidth(w, e, 0, length) <= room) {
        e.first = 0;
        return e.first != old;
    }
    const int caret = std::clamp(e.caret, 0, length);
    if (caret < e.first) {
        // Back over the left edge: the caret lands a third of the way in.
        int width = 0;
        e.first = caret;
        while (e.first > 0 && width + WidthOf(w, e, w->text[e.first - 1]) <= room / 3)
            width += WidthOf(w, e, w->text[--e.first]);
    } else {
        // Past the right edge: jump so that a third of the field is free after the caret.
        int width = TextWidth(w, e, e.first, caret);
        if (width > room)
            while (e.first < caret && width > room - room / 3) width -= WidthOf(w, e, w->text[e.first++]);
    }
    // No blank space at the right while there is hidden text at the left.
    int tail = TextWidth(w, e, e.first, length);
    while (e.first > 0 && tail + WidthOf(w, e, w->text[e.first - 1]) <= room)
        tail += WidthOf(w, e, w->text[--e.first]);
    return e.first != old;
}

}  // namespace zq::user::edit
