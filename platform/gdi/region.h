// Regions as sets of non-overlapping rectangles: the clip of a DC, HRGN objects and the
// window system's update regions.
#pragma once

#include <vector>

#include "win/types.h"

namespace zq::gdi {

class Region {
public:
    Region() = default;
    explicit Region(const RECT& rect) { Set(rect); }

    void Set(const RECT& rect);  // an empty rectangle gives an empty region
    void Clear() { rects_.clear(); }
    bool empty() const { return rects_.empty(); }
    const std::vector<RECT>& rects() const { return rects_; }
    RECT Box() const;  // all zero when empty
    // NULLREGION, SIMPLEREGION or COMPLEXREGION
    int Complexity() const;

    void Offset(int dx, int dy);
    void Intersect(const RECT& rect);
    void Intersect(const Region& other);
    void Unite(const RECT& rect);
    void Unite(const Region& other);
    void Subtract(const RECT& rect);
    void Subtract(const Region& other);
    void Xor(const Region& other);

    bool Contains(int x, int y) const;
    bool Meets(const RECT& rect) const;
    // Same set of pixels, however the rectangles fall.
    bool SameArea(const Region& other) const;

private:
    std::vector<RECT> rects_;  // disjoint, none empty
};

}  // namespace zq::gdi
