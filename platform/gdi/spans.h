// Figures as sets of row spans in surface coordinates, and the DC they are painted into.
// A primitive collects everything it covers first and paints afterwards, so that no pixel
// is painted twice (an R2_XORPEN figure stays clean where its parts overlap).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gdi/dc.h"
#include "gdi/raster.h"

namespace zq::gdi {

// Mapped coordinates are held within +-kCoordLimit, so that the arithmetic of the
// primitives (pen widths, products of coordinates) cannot overflow.
inline constexpr int kCoordLimit = 1 << 26;

// p / q rounded up, for q > 0.
inline int64_t CeilDiv(int64_t p, int64_t q) { return p >= 0 ? (p + q - 1) / q : -(-p / q); }

// A DC that can be drawn into, with its clip in surface coordinates and the clip's box
// (every figure is cut to the box before any per-pixel work).
struct DrawTarget {
    DeviceContext* dc = nullptr;
    Region clip;
    RECT box{0, 0, 0, 0};

    // Logical to surface coordinates.
    POINT ToSurface(POINT logical) const;
    // A logical rectangle in surface coordinates, sides ordered.
    RECT ToSurface(const RECT& logical) const;
    uint32_t Fit(COLORREF colour) const { return dc->surface->Fit(PixelFromColor(colour & 0xFFFFFF)); }
};

// False for a bad handle and for a DC without a surface (an information context).
bool OpenTarget(HDC handle, DrawTarget& target);

// Pixels x0 .. x1 - 1 of row y.
struct Span {
    int y, x0, x1;
};

class SpanSet {
public:
    // Spans are cut to `limit` as they are added.
    explicit SpanSet(const RECT& limit) : limit_(limit) {}

    void Add(int y, int x0, int x1);
    void AddRect(const RECT& r);
    void AddAll(const SpanSet& other);
    // Removes every pixel that `other` holds.
    void Subtract(const SpanSet& other);

    // Sorted by row, then column; no two overlap or touch.
    const std::vector<Span>& spans() const;
    bool empty() const { return spans_.empty(); }
    const RECT& limit() const { return limit_; }

private:
    RECT limit_;
    mutable std::vector<Span> spans_;
    mutable bool normal_ = true;
};

// A brush or pen of one colour (as the surface stores it).
BrushPaint SolidPaint(uint32_t pixel);

// Paints every span inside the clip: each pixel becomes fn(x, y, pixel before), which
// must return a value the surface can hold. Tells the DC once about what it touched.
template <class Fn>
void PaintSpans(DrawTarget& t, const SpanSet& set, Fn&& fn) {
    Surface& s = *t.dc->surface;
    RECT touched{0, 0, 0, 0};
    bool any = false;
    for (const Span& span : set.spans()) {
        ForEachClipped(t.clip, RECT{span.x0, span.y, span.x1, span.y + 1}, [&](const RECT& m) {
            uint32_t* row = s.Row(m.top);
            for (int x = m.left; x < m.right; ++x) row[x] = fn(x, m.top, row[x]);
            if (!any) {
                touched = m;
                any = true;
            } else {
                touched = {std::min(touched.left, m.left), std::min(touched.top, m.top),
                           std::max(touched.right, m.right), std::max(touched.bottom, m.bottom)};
            }
        });
    }
    if (any) NoteDrawn(*t.dc, touched);
}

// Paints the spans with a brush (or a pen's colour) through a binary raster operation.
void PaintSpans(DrawTarget& t, const SpanSet& set, const BrushPaint& paint, int rop2);

}  // namespace zq::gdi
