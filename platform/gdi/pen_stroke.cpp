// Pen coverage along thin paths: Bresenham lines that leave out their last point, dash
// patterns, and the square a wide pen sweeps along the path.
#include "gdi/pen_stroke.h"

#include <algorithm>
#include <cstdlib>

namespace zq::gdi {
namespace {

// Pen widths are held to this, far beyond any surface, so that sums of coordinates and
// widths cannot overflow.
constexpr int kMaxPenWidth = 1 << 16;

// Dash patterns in pixels along the line's major axis, dashes and gaps alternating.
struct Dashes {
    int runs[6];
    int count;
};
constexpr Dashes kDash{{6, 2}, 2};
constexpr Dashes kDot{{1, 1}, 2};
constexpr Dashes kDashDot{{6, 2, 1, 2}, 4};
constexpr Dashes kDashDotDot{{6, 2, 1, 2, 1, 2}, 6};

bool InDash(int style, int64_t index) {
    const Dashes& d = style == PS_DASH ? kDash : style == PS_DOT ? kDot : style == PS_DASHDOT ? kDashDot : kDashDotDot;
    int period = 0;
    for (int i = 0; i < d.count; ++i) period += d.runs[i];
    int64_t pos = index % period;
    for (int i = 0; i < d.count; ++i) {
        if (pos < d.runs[i]) return i % 2 == 0;
        pos -= d.runs[i];
    }
    return false;
}

// num / den (den > 0) to the nearest integer, halves going down. The rule depends only on
// where the line lies, not on its direction, so a line and its reverse take the same pixels.
int64_t RoundHalfDown(int64_t num, int64_t den) { return CeilDiv(2 * num - den, 2 * den); }

int Sign(int64_t v) { return (v > 0) - (v < 0); }

}  // namespace

Stroke::Stroke(const Pen& pen, const RECT& limit)
    : style_(pen.style),
      width_(std::clamp(pen.width, 1, kMaxPenWidth)),
      colour_(pen.color),
      on_(limit),
      gaps_(limit) {}

void Stroke::Line(POINT a, POINT b) {
    if (null()) return;
    int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
    int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    if (n == 0) return;
    bool xMajor = std::llabs(dx) >= std::llabs(dy);
    // Only the part of the line whose squares can reach the limit is walked.
    const RECT& limit = on_.limit();
    int64_t start = xMajor ? a.x : a.y, step = Sign(xMajor ? dx : dy);
    int64_t low = (xMajor ? limit.left : limit.top) - int64_t{width_};
    int64_t high = (xMajor ? limit.right : limit.bottom) + int64_t{width_};  // exclusive
    int64_t first = 0, last = n;                                             // i in [first, last)
    if (step > 0) {
        first = std::max(first, low - start);
        last = std::min(last, high - start);
    } else {
        first = std::max(first, start - high + 1);
        last = std::min(last, start - low + 1);
    }
    for (int64_t i = first; i < last; ++i) {
        int64_t x = xMajor ? a.x + step * i : a.x + RoundHalfDown(i * dx, n);
        int64_t y = xMajor ? a.y + RoundHalfDown(i * dy, n) : a.y + step * i;
        Put(static_cast<int>(x), static_cast<int>(y), index_ + i);
    }
    index_ += n;
}

void Stroke::Plot(int x, int y) {
    if (null()) return;
    Put(x, y, index_++);
}

void Stroke::Put(int x, int y, int64_t index) {
    if (!wide()) {
        const bool dash = style_ == PS_SOLID || style_ == PS_INSIDEFRAME || InDash(style_, index);
        if (thinPending_ && y == thinY_ && dash == thinOn_ && (x == thinX1_ || x == thinX0_ - 1)) {
            thinX0_ = std::min(thinX0_, x);
            thinX1_ = std::max(thinX1_, x + 1);
            return;
        }
        FlushThin();
        thinPending_ = true;
        thinOn_ = dash;
        thinY_ = y, thinX0_ = x, thinX1_ = x + 1;
        return;
    }
    if (!run_.empty()) {
        int dx = x - lastX_, dy = y - lastY_;
        bool turns = (dx != 0 && runDx_ != 0 && Sign(dx) != runDx_) || (dy != 0 && runDy_ != 0 && Sign(dy) != runDy_);
        if (std::abs(dx) > 1 || std::abs(dy) > 1 || turns) FlushRun();
    }
    if (run_.empty()) {
        run_.push_back({y, x, x});
        runDx_ = runDy_ = 0;
    } else {
        if (x != lastX_) runDx_ = Sign(x - lastX_);
        if (y != lastY_) {
            runDy_ = Sign(y - lastY_);
            run_.push_back({y, x, x});
        } else {
            run_.back().x0 = std::min(run_.back().x0, x);
            run_.back().x1 = std::max(run_.back().x1, x);
        }
    }
    lastX_ = x;
    lastY_ = y;
}

void Stroke::FlushRun() {
    if (run_.empty()) return;
    if (run_.front().y > run_.back().y) std::reverse(run_.begin(), run_.end());
    // The square of path pixel (x, y) covers x - h .. x - h + w - 1 and y - h .. y + after.
    const int w = width_, h = w / 2, after = w - 1 - h;
    const RECT& limit = on_.limit();
    const int first = run_.front().y, last = run_.back().y;
    const int top = std::max(first - h, limit.top), bottom = std::min(last + after, limit.bottom - 1);
    for (int r = top; r <= bottom; ++r) {
        // Path rows whose squares reach row r; x moves one way only, so the widest
        // extents of that window are at its ends.
        const RowExtent& a = run_[std::max(first, r - after) - first];
        const RowExtent& b = run_[std::min(last, r + h) - first];
        on_.Add(r, std::min(a.x0, b.x0) - h, std::max(a.x1, b.x1) - h + w);
    }
    run_.clear();
}

void Stroke::FlushThin() {
    if (!thinPending_) return;
    (thinOn_ ? on_ : gaps_).Add(thinY_, thinX0_, thinX1_);
    thinPending_ = false;
}

void Stroke::Finish() {
    FlushRun();
    FlushThin();
}

SpanSet Stroke::Footprint() const {
    SpanSet all = on_;
    all.AddAll(gaps_);
    return all;
}

void Stroke::Paint(DrawTarget& t) const {
    if (null()) return;
    const DcState& s = t.dc->state;
    PaintSpans(t, on_, SolidPaint(t.Fit(colour_)), s.rop2);
    if (s.bkMode == OPAQUE && !gaps_.empty()) {
        SpanSet gaps = gaps_;
        gaps.Subtract(on_);  // a path that crosses itself keeps its dashes
        PaintSpans(t, gaps, SolidPaint(t.Fit(s.bkColor)), s.rop2);
    }
}

bool CurrentPen(const DeviceContext& dc, const Pen*& pen) {
    pen = FindPen(dc.state.pen);
    return pen != nullptr;
}

bool CurrentBrush(const DeviceContext& dc, BrushPaint& brush) {
    if (!FindBrush(dc.state.brush)) return false;
    brush = PaintOf(dc, dc.state.brush);
    return true;
}

}  // namespace zq::gdi
