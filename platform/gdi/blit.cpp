// PatBlt, BitBlt and StretchBlt: ternary raster operations over the destination, with the
// source converted between monochrome and colour the way GDI converts it.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "gdi/dc.h"
#include "gdi/raster.h"
#include "gdi/rop3.h"

namespace zq::gdi {
namespace {

// Rectangles before they are clipped: positions and extents come from the program and may
// be far outside any surface, so they are kept wide until they meet the clip.
struct WideRect {
    int64_t left, top, right, bottom;
    bool empty() const { return left >= right || top >= bottom; }
};

WideRect Meet(const WideRect& a, const WideRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}
WideRect Meet(const WideRect& a, const RECT& b) { return Meet(a, WideRect{b.left, b.top, b.right, b.bottom}); }

RECT Narrow(const WideRect& r) {  // only for a rectangle that met a RECT
    return {static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right), static_cast<int>(r.bottom)};
}

// The surface rectangle of a logical position and extents; a negative extent runs from
// the position back by that much (x + width to x), as GDI takes it.
WideRect SurfaceRect(const DeviceContext& dc, int x, int y, int width, int height) {
    POINT p = ToDevice(dc.state, {x, y});
    int64_t left = int64_t{p.x} + dc.surfaceOrigin.x, top = int64_t{p.y} + dc.surfaceOrigin.y;
    return {std::min(left, left + width), std::min(top, top + height), std::max(left, left + width),
            std::max(top, top + height)};
}

// Where source pixels come from and how they become destination pixels.
struct Source {
    const Surface* pixels = nullptr;  // the source surface, or a snapshot of a part of it
    std::shared_ptr<Surface> snapshot;
    POINT base{0, 0};  // source surface position of pixels' (0, 0)
    RECT bounds{};     // what can be read, in source surface coordinates
    bool monoToColour = false, colourToMono = false;
    uint32_t fore = 0, back = 0;  // a monochrome source's 0 and 1 on a colour destination
    uint32_t bk = 0;              // the source colour that becomes 1 on a monochrome destination

    const uint32_t* At(int64_t x, int64_t y) const {
        return pixels->Row(static_cast<int>(y - base.y)) + (x - base.x);
    }
    bool converts() const { return monoToColour || colourToMono; }
    uint32_t Convert(uint32_t v) const {
        if (monoToColour) return v == kWhite ? back : fore;
        if (colourToMono) return v == bk ? kWhite : kBlack;
        return v;
    }
    // Reading and writing one surface: take the part read first, so the blit sees the
    // pixels as they were before it (scrolling a window onto itself).
    void TakeSnapshot(const WideRect& read) {
        WideRect r = Meet(read, bounds);
        if (r.empty()) return;
        RECT n = Narrow(r);
        snapshot = MakeSurface(n.right - n.left, n.bottom - n.top, pixels->format);
        for (int y = n.top; y < n.bottom; ++y) {
            const uint32_t* from = pixels->Row(y) + n.left;
            std::copy(from, from + (n.right - n.left), snapshot->Row(y - n.top));
        }
        pixels = snapshot.get();
        base = {n.left, n.top};
        bounds = n;
    }
};

// Monochrome to colour: 0 bits take the destination's text colour, 1 bits its background
// colour. Colour to monochrome: the source's background colour becomes 1, all else 0.
Source SourceOf(const DeviceContext& dest, const DeviceContext& src) {
    Source s;
    s.pixels = src.surface.get();
    s.bounds = {0, 0, src.surface->width, src.surface->height};
    s.monoToColour = src.surface->mono() && !dest.surface->mono();
    s.colourToMono = !src.surface->mono() && dest.surface->mono();
    s.fore = PixelFromColor(dest.state.textColor);
    s.back = PixelFromColor(dest.state.bkColor);
    s.bk = PixelFromColor(src.state.bkColor);
    return s;
}

// Runs the operation over `area` (destination surface coordinates) inside `clip`.
// sourceRow(y, x, n, scratch) gives the source pixels for destination row y, columns
// x .. x + n - 1, in the destination's format (in scratch or straight from a surface).
template <class SourceRow>
void Apply(DeviceContext& dc, const Region& clip, const WideRect& area, uint8_t rop, SourceRow&& sourceRow) {
    if (area.empty()) return;
    const bool usesPattern = RopUsesPattern(rop);
    BrushPaint paint;
    if (usesPattern) paint = PaintOf(dc, dc.state.brush);
    Surface& s = *dc.surface;
    std::vector<uint32_t> pattern, scratch;
    ForEachClipped(clip, Narrow(area), [&](const RECT& m) {
        int n = m.right - m.left;
        scratch.resize(n);
        // The null brush is no pattern: it takes part as 0 (black).
        if (usesPattern) pattern.assign(n, paint.null() ? 0 : paint.solid);
        for (int y = m.top; y < m.bottom; ++y) {
            if (usesPattern && paint.pattern)
                for (int i = 0; i < n; ++i) pattern[i] = paint.At(m.left + i, y);
            const uint32_t* src = sourceRow(y, m.left, n, scratch.data());
            Rop3Row(rop, usesPattern ? pattern.data() : nullptr, src, s.Row(y) + m.left, n);
        }
        NoteDrawn(dc, m);
    });
}

auto NoSource() {
    return [](int, int, int, uint32_t*) -> const uint32_t* { return nullptr; };
}

// Same size: destination pixel (x, y) takes source pixel (x - dx, y - dy).
void Blt(DeviceContext& dest, const WideRect& to, const DeviceContext& src, int64_t srcLeft, int64_t srcTop,
         uint8_t rop) {
    Region clip = SurfaceClip(dest);
    Source source = SourceOf(dest, src);
    const int64_t dx = to.left - srcLeft, dy = to.top - srcTop;
    // Only where there are source pixels; the rest of the destination is left alone.
    WideRect reach{source.bounds.left + dx, source.bounds.top + dy, source.bounds.right + dx,
                   source.bounds.bottom + dy};
    WideRect area = Meet(Meet(to, reach), clip.Box());
    if (area.empty()) return;
    WideRect read{area.left - dx, area.top - dy, area.right - dx, area.bottom - dy};
    if (src.surface == dest.surface && !Meet(read, area).empty()) source.TakeSnapshot(read);
    Apply(dest, clip, area, rop, [&](int y, int x, int n, uint32_t* scratch) -> const uint32_t* {
        const uint32_t* row = source.At(x - dx, y - dy);
        if (!source.converts()) return row;
        for (int i = 0; i < n; ++i) scratch[i] = source.Convert(row[i]);
        return scratch;
    });
}

// The source pixels [first, last) that one destination pixel along an axis takes.
struct Share {
    int first, last;
};

// For each destination position in [from, to) of an extent `out` mapped onto `in` source
// pixels starting at `start`: its share, cut to the readable [lo, hi). A shrink gives each
// destination pixel every source pixel that falls on it when `combine` is set, and only
// the first of them otherwise; a growth repeats pixels (nearest neighbour).
std::vector<Share> Shares(int64_t from, int64_t to, int64_t out, int64_t in, int64_t start, bool mirror,
                          bool combine, int lo, int hi) {
    std::vector<Share> shares;
    shares.reserve(static_cast<size_t>(to - from));
    for (int64_t i = from; i < to; ++i) {
        int64_t k = mirror ? out - 1 - i : i;
        int64_t a = start + k * in / out, b = start + (k + 1) * in / out;
        if (!combine || b <= a) b = a + 1;
        shares.push_back({static_cast<int>(std::clamp<int64_t>(a, lo, hi)), static_cast<int>(std::clamp<int64_t>(b, lo, hi))});
    }
    return shares;
}

// The part of [0, shares.size()) whose shares are not empty: one run, as shares move
// monotonically along the source.
void Readable(const std::vector<Share>& shares, int64_t& first, int64_t& last) {
    first = 0;
    last = static_cast<int64_t>(shares.size());
    while (first < last && shares[first].first >= shares[first].last) ++first;
    while (last > first && shares[last - 1].first >= shares[last - 1].last) --last;
}

void Stretch(DeviceContext& dest, const WideRect& to, const DeviceContext& src, const WideRect& from, bool mirrorX,
             bool mirrorY, uint8_t rop) {
    Region clip = SurfaceClip(dest);
    WideRect visible = Meet(to, clip.Box());
    if (visible.empty()) return;
    Source source = SourceOf(dest, src);
    const int mode = dest.state.stretchMode;
    const bool combine = mode != COLORONCOLOR, orTogether = mode == WHITEONBLACK;
    // Shares only for the visible part, so hostile extents cost nothing.
    auto cols = Shares(visible.left - to.left, visible.right - to.left, to.right - to.left, from.right - from.left,
                       from.left, mirrorX, combine, source.bounds.left, source.bounds.right);
    auto rows = Shares(visible.top - to.top, visible.bottom - to.top, to.bottom - to.top, from.bottom - from.top,
                       from.top, mirrorY, combine, source.bounds.top, source.bounds.bottom);
    int64_t c0, c1, r0, r1;
    Readable(cols, c0, c1);
    Readable(rows, r0, r1);
    WideRect area{visible.left + c0, visible.top + r0, visible.left + c1, visible.top + r1};
    if (area.empty()) return;
    if (src.surface == dest.surface) {
        auto span = [](const std::vector<Share>& v, int64_t a, int64_t b, int64_t& lo, int64_t& hi) {
            lo = std::min(v[a].first, v[b - 1].first);
            hi = std::max(v[a].last, v[b - 1].last);
        };
        WideRect read;
        span(cols, c0, c1, read.left, read.right);
        span(rows, r0, r1, read.top, read.bottom);
        source.TakeSnapshot(read);
    }
    const int64_t colBase = visible.left, rowBase = visible.top;
    Apply(dest, clip, area, rop, [&](int y, int x, int n, uint32_t* scratch) -> const uint32_t* {
        const Share& r = rows[y - rowBase];
        for (int i = 0; i < n; ++i) {
            const Share& c = cols[x + i - colBase];
            // Dropped pixels combine in the source's own format, before any conversion.
            uint32_t v = orTogether ? 0 : kWhite;
            for (int sy = r.first; sy < r.last; ++sy) {
                const uint32_t* row = source.At(c.first, sy);
                for (int sx = 0; sx < c.last - c.first; ++sx) v = orTogether ? v | row[sx] : v & row[sx];
            }
            scratch[i] = source.Convert(v);
        }
        return scratch;
    });
}

// Paints only the pattern (an operation that reads no source).
void PatternOnly(DeviceContext& dest, const WideRect& to, uint8_t rop) {
    Region clip = SurfaceClip(dest);
    Apply(dest, clip, Meet(to, clip.Box()), rop, NoSource());
}

// The DCs of a blit, checked: the destination must draw, and a source DC is needed
// exactly when the operation reads a source.
struct Parties {
    DeviceContext* dest = nullptr;
    DeviceContext* src = nullptr;  // null when the operation reads no source
    uint8_t rop = 0;
    bool ok = false;
};

Parties FindParties(HDC dest, HDC src, DWORD rop) {
    Parties p;
    p.dest = FindDC(dest);
    p.rop = RopIndex(rop);
    if (!p.dest || !p.dest->surface) return p;
    if (RopUsesSource(p.rop)) {
        p.src = FindDC(src);
        if (!p.src || !p.src->surface) return p;
    }
    p.ok = true;
    return p;
}

}  // namespace
}  // namespace zq::gdi

using namespace zq::gdi;

BOOL PatBlt(HDC dest, int x, int y, int width, int height, DWORD rop) {
    Parties p = FindParties(dest, HDC(), rop);  // an operation that reads a source fails here
    if (!p.ok) return FALSE;
    PatternOnly(*p.dest, SurfaceRect(*p.dest, x, y, width, height), p.rop);
    return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    Parties p = FindParties(dest, src, rop);
    if (!p.ok) return FALSE;
    if (width <= 0 || height <= 0) return TRUE;  // nothing to draw
    WideRect to = SurfaceRect(*p.dest, x, y, width, height);
    if (!p.src) {
        PatternOnly(*p.dest, to, p.rop);
    } else {
        WideRect from = SurfaceRect(*p.src, srcX, srcY, width, height);
        Blt(*p.dest, to, *p.src, from.left, from.top, p.rop);
    }
    return TRUE;
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop) {
    Parties p = FindParties(dest, src, rop);
    if (!p.ok) return FALSE;
    if (width == 0 || height == 0) return TRUE;
    WideRect to = SurfaceRect(*p.dest, x, y, width, height);
    if (!p.src) {
        PatternOnly(*p.dest, to, p.rop);
        return TRUE;
    }
    if (srcWidth == 0 || srcHeight == 0) return TRUE;
    WideRect from = SurfaceRect(*p.src, srcX, srcY, srcWidth, srcHeight);
    // Extents of opposite signs mirror the picture along that axis.
    bool mirrorX = (width < 0) != (srcWidth < 0), mirrorY = (height < 0) != (srcHeight < 0);
    bool sameSize = to.right - to.left == from.right - from.left && to.bottom - to.top == from.bottom - from.top;
    if (sameSize && !mirrorX && !mirrorY)
        Blt(*p.dest, to, *p.src, from.left, from.top, p.rop);
    else
        Stretch(*p.dest, to, *p.src, from, mirrorX, mirrorY, p.rop);
    return TRUE;
}
