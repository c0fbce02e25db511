// Clipped rectangle fills, the inner loop of most primitives.
#include "gdi/raster.h"

#include <algorithm>

namespace zq::gdi {

void FillSurfaceRect(DeviceContext& dc, const Region& clip, const RECT& r, const BrushPaint& paint, int rop2) {
    if (paint.null()) return;
    if (!paint.pattern) return FillSurfaceRect(dc, clip, r, paint.solid, rop2);
    Surface& s = *dc.surface;
    ForEachClipped(clip, r, [&](const RECT& m) {
        for (int y = m.top; y < m.bottom; ++y) {
            uint32_t* row = s.Row(y);
            for (int x = m.left; x < m.right; ++x) row[x] = s.Fit(ApplyRop2(rop2, paint.At(x, y), row[x]));
        }
        NoteDrawn(dc, m);
    });
}

void FillSurfaceRect(DeviceContext& dc, const Region& clip, const RECT& r, uint32_t pixel, int rop2) {
    Surface& s = *dc.surface;
    // A copy the rows cannot alias, so that the copying fill becomes wide stores.
    const uint32_t fitted = s.Fit(pixel);
    ForEachClipped(clip, r, [&](const RECT& m) {
        for (int y = m.top; y < m.bottom; ++y) {
            uint32_t* row = s.Row(y);
            if (rop2 == R2_COPYPEN) {
                std::fill(row + m.left, row + m.right, fitted);
            } else {
                for (int x = m.left; x < m.right; ++x) row[x] = s.Fit(ApplyRop2(rop2, fitted, row[x]));
            }
        }
        NoteDrawn(dc, m);
    });
}

}  // namespace zq::gdi
