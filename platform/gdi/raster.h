// Shared pixel work of the primitives: clipped rectangle fills with a binary raster
// operation. Every primitive maps its figure to surface coordinates, then paints through
// these, so clipping is done in one place.
#pragma once

#include "gdi/dc.h"

namespace zq::gdi {

// Calls fn(piece) for each part of `r` (surface coordinates) inside `clip`.
template <class Fn>
void ForEachClipped(const Region& clip, const RECT& r, Fn&& fn) {
    for (const RECT& c : clip.rects()) {
        RECT m{r.left > c.left ? r.left : c.left, r.top > c.top ? r.top : c.top,
               r.right < c.right ? r.right : c.right, r.bottom < c.bottom ? r.bottom : c.bottom};
        if (m.left < m.right && m.top < m.bottom) fn(m);
    }
}

// Paints the surface rectangle `r` with a brush (or one colour) through `rop2`, clipped.
void FillSurfaceRect(DeviceContext& dc, const Region& clip, const RECT& r, const BrushPaint& paint, int rop2);
void FillSurfaceRect(DeviceContext& dc, const Region& clip, const RECT& r, uint32_t pixel, int rop2);

}  // namespace zq::gdi
