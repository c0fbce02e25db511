// Span sets: collecting, merging and subtracting the pixels of a figure, and painting them.
#include "gdi/spans.h"

#include <algorithm>

namespace zq::gdi {
namespace {

int Clamp(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -kCoordLimit, kCoordLimit)); }

}  // namespace

POINT DrawTarget::ToSurface(POINT p) const {
    const DcState& s = dc->state;
    return {Clamp(int64_t{p.x} - s.windowOrg.x + s.viewportOrg.x + dc->surfaceOrigin.x),
            Clamp(int64_t{p.y} - s.windowOrg.y + s.viewportOrg.y + dc->surfaceOrigin.y)};
}

RECT DrawTarget::ToSurface(const RECT& r) const {
    POINT a = ToSurface(POINT{r.left, r.top}), b = ToSurface(POINT{r.right, r.bottom});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool OpenTarget(HDC handle, DrawTarget& t) {
    t.dc = FindDC(handle);
    if (!t.dc || !t.dc->surface) return false;
    t.clip = SurfaceClip(*t.dc);
    t.box = t.clip.Box();
    return true;
}

void SpanSet::Add(int y, int x0, int x1) {
    if (y < limit_.top || y >= limit_.bottom) return;
    x0 = std::max(x0, limit_.left);
    x1 = std::min(x1, limit_.right);
    if (x0 >= x1) return;
    spans_.push_back({y, x0, x1});
    normal_ = false;
}

void SpanSet::AddRect(const RECT& r) {
    int top = std::max(r.top, limit_.top), bottom = std::min(r.bottom, limit_.bottom);
    for (int y = top; y < bottom; ++y) Add(y, r.left, r.right);
}

void SpanSet::AddAll(const SpanSet& other) {
    for (const Span& s : other.spans()) Add(s.y, s.x0, s.x1);
}

const std::vector<Span>& SpanSet::spans() const {
    if (normal_) return spans_;
    std::sort(spans_.begin(), spans_.end(),
              [](const Span& a, const Span& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; });
    size_t n = 0;
    for (const Span& s : spans_) {
        if (n > 0 && spans_[n - 1].y == s.y && s.x0 <= spans_[n - 1].x1)
            spans_[n - 1].x1 = std::max(spans_[n - 1].x1, s.x1);
        else
            spans_[n++] = s;
    }
    spans_.resize(n);
    normal_ = true;
    return spans_;
}

void SpanSet::Subtract(const SpanSet& other) {
    const std::vector<Span>& cut = other.spans();
    std::vector<Span> out;
    size_t j = 0;
    for (const Span& s : spans()) {
        // Pieces of `cut` that end before this span cannot reach any later span of the row.
        while (j < cut.size() && (cut[j].y < s.y || (cut[j].y == s.y && cut[j].x1 <= s.x0))) ++j;
        int x = s.x0;
        for (size_t k = j; k < cut.size() && cut[k].y == s.y && cut[k].x0 < s.x1; ++k) {
            if (cut[k].x0 > x) out.push_back({s.y, x, cut[k].x0});
            x = std::max(x, cut[k].x1);
        }
        if (x < s.x1) out.push_back({s.y, x, s.x1});
    }
    spans_ = std::move(out);
}

BrushPaint SolidPaint(uint32_t pixel) {
    BrushPaint p;
    p.isNull = false;
    p.solid = pixel;
    return p;
}

void PaintSpans(DrawTarget& t, const SpanSet& set, const BrushPaint& paint, int rop2) {
    if (paint.null()) return;
    const Surface& s = *t.dc->surface;
    if (!paint.pattern && rop2 == R2_COPYPEN)
        return PaintSpans(t, set, [&](int, int, uint32_t) { return paint.solid; });
    PaintSpans(t, set, [&](int x, int y, uint32_t d) { return s.Fit(ApplyRop2(rop2, paint.At(x, y), d)); });
}

}  // namespace zq::gdi
