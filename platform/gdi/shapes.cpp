// Filled shapes: Rectangle, Ellipse and Polygon. The pen outlines, the brush fills what the
// pen does not cover, and both go through the DC's binary raster operation.
#include <algorithm>
#include <vector>

#include "gdi/pen_stroke.h"

using namespace zq::gdi;

namespace {

// Beyond this the products of the ellipse arithmetic could overflow; the surfaces are far smaller.
constexpr int kMaxEllipseSide = 2 * kMaxSurfaceSide;

struct Tools {
    DrawTarget t;
    const Pen* pen = nullptr;
    BrushPaint brush;
};

bool OpenTools(HDC handle, Tools& s) {
    return OpenTarget(handle, s.t) && CurrentPen(*s.t.dc, s.pen) && CurrentBrush(*s.t.dc, s.brush);
}

bool Empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

RECT Meet(const RECT& a, const RECT& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// Paints a shape: the brush over `fill` less everything the pen covers (its gaps too), then the pen.
void PaintShape(Tools& s, SpanSet& fill, Stroke& stroke) {
    stroke.Finish();
    fill.Subtract(stroke.Footprint());
    PaintSpans(s.t, fill, s.brush, s.t.dc->state.rop2);
    stroke.Paint(s.t);
}

// Where the pen's path runs for a figure (right and bottom edges excluded), and what the
// pen may cover. A wide PS_INSIDEFRAME pen runs far enough inside that its squares just
// reach the edges, and nothing of it leaves the figure; other pens run on the border.
struct PenPath {
    RECT path;  // the path's pixels lie on the border of this figure
    RECT limit;
};

PenPath PathFor(const Tools& s, const RECT& figure) {
    PenPath p{figure, s.t.box};
    int w = s.pen->width;
    if (s.pen->style != PS_INSIDEFRAME || w <= 1) return p;
    int before = w / 2, after = w - 1 - before;
    auto shrink = [&](int& lo, int& hi) {
        int a = lo + before, b = hi - after;
        if (b <= a) {  // a pen wider than the figure fills it
            a = lo + (hi - lo - 1) / 2;
            b = a + 1;
        }
        lo = a;
        hi = b;
    };
    shrink(p.path.left, p.path.right);
    shrink(p.path.top, p.path.bottom);
    p.limit = Meet(p.limit, figure);
    return p;
}

// An ellipse inscribed in a figure, by the midpoint algorithm on one quadrant mirrored to
// the others. An even side has two centre columns (or rows): the right (lower) half is the
// left (upper) one mirrored and moved one pixel on.
class EllipseShape {
public:
    explicit EllipseShape(const RECT& f) {
        int a = (f.right - f.left - 1) / 2, b = (f.bottom - f.top - 1) / 2;
        ox_ = (f.right - f.left - 1) & 1;
        oy_ = (f.bottom - f.top - 1) & 1;
        cx_ = f.left + a;
        cy_ = f.top + b;
        half_.assign(b + 1, 0);
        const int64_t a2 = int64_t{a} * a, b2 = int64_t{b} * b;
        int64_t x = 0, y = b;
        auto note = [&](int64_t px, int64_t py) {
            half_[py] = std::max(half_[py], static_cast<int>(std::min<int64_t>(px, a)));
        };
        // Where the slope is shallow, a step in x each time; d is 4 F(x + 1, y - 1/2).
        int64_t d = 4 * b2 - 4 * a2 * b + a2;
        while (b2 * x < a2 * y) {
            note(x, y);
            if (d < 0) {
                d += 4 * b2 * (2 * x + 3);
            } else {
                d += 4 * b2 * (2 * x + 3) + 4 * a2 * (2 - 2 * y);
                --y;
            }
            ++x;
        }
        // Where it is steep, a step in y each time; d is 4 F(x + 1/2, y - 1).
        d = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
        while (y >= 0) {
            note(x, y);
            if (d > 0) {
                d += 4 * a2 * (3 - 2 * y);
            } else {
                d += 4 * b2 * (2 * x + 2) + 4 * a2 * (3 - 2 * y);
                ++x;
            }
            --y;
        }
        half_[0] = a;  // the centre row spans the figure (a flat ellipse is a line)
    }

    // Every pixel of the ellipse, outline included.
    void AddFill(SpanSet& fill) const {
        for (int py = 0; py < static_cast<int>(half_.size()); ++py) {
            int x0 = cx_ - half_[py], x1 = cx_ + ox_ + half_[py] + 1;
            fill.Add(cy_ - py, x0, x1);
            fill.Add(cy_ + oy_ + py, x0, x1);
        }
    }

    // The outline as one closed path (the pixels with a neighbour outside the ellipse), in
    // order around it so that dash patterns run on.
    void Trace(Stroke& stroke) const {
        std::vector<POINT> quadrant;  // from the top to the side
        for (int py = static_cast<int>(half_.size()) - 1; py >= 0; --py) {
            int last = half_[py];
            int first = py + 1 < static_cast<int>(half_.size()) ? std::min(half_[py + 1] + 1, last) : 0;
            for (int px = first; px <= last; ++px) quadrant.push_back({px, py});
        }
        for (const POINT& q : quadrant) stroke.Plot(cx_ + ox_ + q.x, cy_ - q.y);
        for (auto q = quadrant.rbegin(); q != quadrant.rend(); ++q) stroke.Plot(cx_ + ox_ + q->x, cy_ + oy_ + q->y);
        for (const POINT& q : quadrant) stroke.Plot(cx_ - q.x, cy_ + oy_ + q.y);
        for (auto q = quadrant.rbegin(); q != quadrant.rend(); ++q) stroke.Plot(cx_ - q->x, cy_ - q->y);
    }

private:
    int cx_, cy_, ox_, oy_;
    std::vector<int> half_;  // half_[py]: how far row py of a quadrant reaches from the centre
};

// Fills a polygon sampled at integer rows: a pixel is inside from a left crossing (rounded
// up) to a right crossing (left out), by the even-odd or the non-zero winding rule.
void ScanPolygon(const std::vector<POINT>& p, int fillMode, SpanSet& fill) {
    struct Edge {
        int64_t x0, y0, x1, y1;  // y0 < y1
        int dir;
    };
    std::vector<Edge> edges;
    int64_t top = INT64_MAX, bottom = INT64_MIN;
    for (size_t i = 0; i < p.size(); ++i) {
        POINT a = p[i], b = p[(i + 1) % p.size()];
        if (a.y == b.y) continue;
        edges.push_back(a.y < b.y ? Edge{a.x, a.y, b.x, b.y, 1} : Edge{b.x, b.y, a.x, a.y, -1});
        top = std::min(top, edges.back().y0);
        bottom = std::max(bottom, edges.back().y1);
    }
    const RECT& limit = fill.limit();
    struct Crossing {
        int x, dir;
    };
    std::vector<Crossing> row;
    for (int64_t y = std::max<int64_t>(top, limit.top); y < std::min<int64_t>(bottom, limit.bottom); ++y) {
        row.clear();
        for (const Edge& e : edges) {
            if (y < e.y0 || y >= e.y1) continue;
            int64_t x = e.x0 + CeilDiv((y - e.y0) * (e.x1 - e.x0), e.y1 - e.y0);
            row.push_back({static_cast<int>(x), e.dir});
        }
        std::sort(row.begin(), row.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        int yy = static_cast<int>(y);
        if (fillMode == WINDING) {
            int winding = 0, start = 0;
            for (const Crossing& c : row) {
                int before = winding;
                winding += c.dir;
                if (before == 0 && winding != 0) start = c.x;
                if (before != 0 && winding == 0) fill.Add(yy, start, c.x);
            }
        } else {
            for (size_t k = 0; k + 1 < row.size(); k += 2) fill.Add(yy, row[k].x, row[k + 1].x);
        }
    }
}

// Without a pen the figure loses its right and bottom pixels: the brush covers no more
// than it would inside a one-pixel border.
RECT FigureOf(const Tools& s, int left, int top, int right, int bottom) {
    RECT f = s.t.ToSurface(RECT{left, top, right, bottom});
    if (s.pen->style == PS_NULL) f = {f.left, f.top, f.right - 1, f.bottom - 1};
    return f;
}

}  // namespace

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
    Tools s;
    if (!OpenTools(handle, s)) return FALSE;
    RECT figure = FigureOf(s, left, top, right, bottom);
    if (Empty(figure)) return TRUE;
    PenPath p = PathFor(s, figure);
    Stroke stroke(*s.pen, p.limit);
    const RECT& r = p.path;
    POINT corners[5] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1},
                        {r.left, r.top}};
    if (r.right - r.left == 1 && r.bottom - r.top == 1) stroke.Plot(r.left, r.top);  // a path of no length
    for (int i = 0; i < 4; ++i) stroke.Line(corners[i], corners[i + 1]);
    SpanSet fill(s.t.box);
    fill.AddRect(figure);
    PaintShape(s, fill, stroke);
    return TRUE;
}

BOOL Ellipse(HDC handle, int left, int top, int right, int bottom) {
    Tools s;
    if (!OpenTools(handle, s)) return FALSE;
    RECT figure = FigureOf(s, left, top, right, bottom);
    if (figure.right - figure.left > kMaxEllipseSide || figure.bottom - figure.top > kMaxEllipseSide) return FALSE;
    if (Empty(figure)) return TRUE;
    PenPath p = PathFor(s, figure);
    EllipseShape curve(p.path);
    Stroke stroke(*s.pen, p.limit);
    curve.Trace(stroke);
    SpanSet fill(s.t.box);
    curve.AddFill(fill);
    PaintShape(s, fill, stroke);
    return TRUE;
}

BOOL Polygon(HDC handle, const POINT FAR* points, int count) {
    if (!points || count < 2) return FALSE;
    Tools s;
    if (!OpenTools(handle, s)) return FALSE;
    std::vector<POINT> p(points, points + count);
    for (POINT& q : p) q = s.t.ToSurface(q);
    SpanSet fill(s.t.box);
    ScanPolygon(p, s.t.dc->state.polyFillMode, fill);
    Stroke stroke(*s.pen, s.t.box);
    for (int i = 0; i < count; ++i) stroke.Line(p[i], p[(i + 1) % count]);
    PaintShape(s, fill, stroke);
    return TRUE;
}
