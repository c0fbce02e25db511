// What a pen covers along a path of thin (one-pixel) line pixels: the path itself for a
// thin pen, its dashes and gaps for a styled one, a w x w square at every path pixel for a
// wide one. Lines and the outlines of shapes are traced through here, then painted once.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/spans.h"

namespace zq::gdi {

class Stroke {
public:
    // `limit` bounds what is collected (the clip's box, for an inside frame also the figure).
    Stroke(const Pen& pen, const RECT& limit);

    bool null() const { return style_ == PS_NULL; }
    bool wide() const { return width_ > 1; }
    int width() const { return width_; }

    // A line from a to b in surface coordinates, b left out; the dash pattern carries on
    // from the line before.
    void Line(POINT a, POINT b);
    // The next pixel of a path that is not made of lines (the outline of an ellipse).
    void Plot(int x, int y);
    // Ends the path; call before reading the coverage.
    void Finish();

    // Every pixel the pen covers, dashes and gaps alike.
    SpanSet Footprint() const;
    // Paints the dashes with the pen's colour and, with an OPAQUE background mode, the gaps
    // with the background colour, both through the DC's binary raster operation.
    void Paint(DrawTarget& target) const;

private:
    void Put(int x, int y, int64_t index);
    void FlushRun();
    void FlushThin();

    int style_;
    int width_;
    COLORREF colour_;
    SpanSet on_;
    SpanSet gaps_;
    int64_t index_ = 0;  // pixels of the path so far: the place in the dash pattern

    // A wide pen sweeps its square along runs of the path in which both coordinates move
    // one way only; a row of such a run's coverage is then a single span.
    struct RowExtent {
        int y, x0, x1;  // x0 .. x1 inclusive
    };
    std::vector<RowExtent> run_;
    int runDx_ = 0, runDy_ = 0;  // the run's direction on each axis, 0 while unknown
    int lastX_ = 0, lastY_ = 0;

    // A thin pen's pixels that follow each other along a row, in dash or in gap alike,
    // are gathered into one span before they are added (a line along x is a few spans,
    // not a span a pixel).
    bool thinPending_ = false, thinOn_ = false;
    int thinY_ = 0, thinX0_ = 0, thinX1_ = 0;  // x0 .. x1 exclusive
};

// The logical pen and brush of a DC: false when either handle names no live object.
bool CurrentPen(const DeviceContext& dc, const Pen*& pen);
bool CurrentBrush(const DeviceContext& dc, BrushPaint& brush);

}  // namespace zq::gdi
