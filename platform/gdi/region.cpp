// Region arithmetic on disjoint rectangle lists. The lists stay short (a window's update
// region, a clip with a few exclusions), so plain splitting is fast enough and easy to check.
#include "gdi/region.h"

#include <algorithm>

namespace zq::gdi {
namespace {

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Meet(const RECT& a, const RECT& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// The parts of `r` outside `cut`, appended to `out` (at most four rectangles).
void Cut(const RECT& r, const RECT& cut, std::vector<RECT>& out) {
    RECT m = Meet(r, cut);
    if (Empty(m)) {
        out.push_back(r);
        return;
    }
    if (r.top < m.top) out.push_back({r.left, r.top, r.right, m.top});
    if (m.bottom < r.bottom) out.push_back({r.left, m.bottom, r.right, r.bottom});
    if (r.left < m.left) out.push_back({r.left, m.top, m.left, m.bottom});
    if (m.right < r.right) out.push_back({m.right, m.top, r.right, m.bottom});
}

}  // namespace

void Region::Set(const RECT& rect) {
    rects_.clear();
    if (!Empty(rect)) rects_.push_back(rect);
}

RECT Region::Box() const {
    if (rects_.empty()) return {0, 0, 0, 0};
    RECT box = rects_.front();
    for (const RECT& r : rects_) {
        box.left = std::min(box.left, r.left);
        box.top = std::min(box.top, r.top);
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
    }
    return box;
}

int Region::Complexity() const {
    if (rects_.empty()) return 1;  // NULLREGION
    if (rects_.size() == 1) return 2;  // SIMPLEREGION
    // Pieces that together fill their box are still one rectangle.
    RECT box = Box();
    long long area = 0;
    for (const RECT& r : rects_) area += 1LL * (r.right - r.left) * (r.bottom - r.top);
    return area == 1LL * (box.right - box.left) * (box.bottom - box.top) ? 2 : 3;
}

void Region::Offset(int dx, int dy) {
    for (RECT& r : rects_) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

void Region::Intersect(const RECT& rect) {
    std::vector<RECT> out;
    for (const RECT& r : rects_) {
        RECT m = Meet(r, rect);
        if (!Empty(m)) out.push_back(m);
    }
    rects_ = std::move(out);
}

void Region::Intersect(const Region& other) {
    std::vector<RECT> out;
    for (const RECT& a : rects_)
        for (const RECT& b : other.rects_) {
            RECT m = Meet(a, b);
            if (!Empty(m)) out.push_back(m);
        }
    rects_ = std::move(out);
}

void Region::Unite(const RECT& rect) {
    if (Empty(rect)) return;
    // Keep the list disjoint: add only what the region does not hold yet.
    std::vector<RECT> pieces{rect};
    for (const RECT& r : rects_) {
        std::vector<RECT> next;
        for (const RECT& p : pieces) Cut(p, r, next);
        pieces = std::move(next);
        if (pieces.empty()) return;
    }
    rects_.insert(rects_.end(), pieces.begin(), pieces.end());
}

void Region::Unite(const Region& other) {
    if (&other == this) return;
    for (const RECT& r : other.rects_) Unite(r);
}

void Region::Subtract(const RECT& rect) {
    if (Empty(rect)) return;
    std::vector<RECT> out;
    for (const RECT& r : rects_) Cut(r, rect, out);
    rects_ = std::move(out);
}

void Region::Subtract(const Region& other) {
    if (&other == this) {
        rects_.clear();
        return;
    }
    for (const RECT& r : other.rects_) Subtract(r);
}

void Region::Xor(const Region& other) {
    Region onlyOther = other;
    onlyOther.Subtract(*this);
    Subtract(other);
    Unite(onlyOther);
}

bool Region::Contains(int x, int y) const {
    return std::any_of(rects_.begin(), rects_.end(),
                       [&](const RECT& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; });
}

bool Region::Meets(const RECT& rect) const {
    return std::any_of(rects_.begin(), rects_.end(), [&](const RECT& r) { return !Empty(Meet(r, rect)); });
}

bool Region::SameArea(const Region& other) const {
    Region a = *this, b = other;
    a.Subtract(other);
    b.Subtract(*this);
    return a.empty() && b.empty();
}

}  // namespace zq::gdi
