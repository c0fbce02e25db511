// Rectangle arithmetic with the Windows rules: a rectangle holds its left and top edges,
// not its right and bottom ones, and one with no area is empty.
#include <algorithm>

#include "win/gdi.h"

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    if (!rect) return FALSE;
    *rect = {left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT to, LPCRECT from) {
    if (!to || !from) return FALSE;
    *to = *from;
    return TRUE;
}

BOOL IsRectEmpty(LPCRECT r) { return !r || r->right <= r->left || r->bottom <= r->top; }

BOOL EqualRect(LPCRECT a, LPCRECT b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL PtInRect(LPCRECT r, POINT p) {
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

BOOL OffsetRect(LPRECT r, int dx, int dy) {
    if (!r) return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}

BOOL InflateRect(LPRECT r, int dx, int dy) {
    if (!r) return FALSE;
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(LPRECT out, LPCRECT a, LPCRECT b) {
    if (!out || !a || !b) return FALSE;
    RECT m{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&m)) {
        SetRectEmpty(out);
        return FALSE;
    }
    *out = m;
    return TRUE;
}

BOOL UnionRect(LPRECT out, LPCRECT a, LPCRECT b) {
    if (!out || !a || !b) return FALSE;
    bool ea = IsRectEmpty(a), eb = IsRectEmpty(b);
    if (ea && eb) {
        SetRectEmpty(out);
        return FALSE;
    }
    if (ea) return CopyRect(out, b);
    if (eb) return CopyRect(out, a);
    *out = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
            std::max(a->bottom, b->bottom)};
    return TRUE;
}

// What is left of a when b is taken away, when that is still a rectangle; a itself otherwise.
BOOL SubtractRect(LPRECT out, LPCRECT a, LPCRECT b) {
    if (!out || !a || !b) return FALSE;
    RECT r = *a, m;
    if (IntersectRect(&m, a, b)) {
        bool fullWidth = m.left <= r.left && m.right >= r.right;
        bool fullHeight = m.top <= r.top && m.bottom >= r.bottom;
        if (fullWidth && fullHeight) {
            SetRectEmpty(out);
            return FALSE;
        }
        if (fullWidth) {
            if (m.top <= r.top) r.top = m.bottom;
            else if (m.bottom >= r.bottom) r.bottom = m.top;
        } else if (fullHeight) {
            if (m.left <= r.left) r.left = m.right;
            else if (m.right >= r.right) r.right = m.left;
        }
    }
    *out = r;
    return !IsRectEmpty(out);
}
