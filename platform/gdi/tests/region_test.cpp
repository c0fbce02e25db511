// Regions and clipping, checked as sets of pixels: the rectangle arithmetic of Region, the
// HRGN functions and their return values, and the clip a DC draws through.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gdi/dc.h"
#include "gdi/objects.h"
#include "gdi/region.h"
#include "windows.h"

namespace {

using namespace zq::gdi;

// The pixels looked at: a little more than every shape below, so that edges show.
constexpr RECT kWindow{-2, -2, 16, 13};

// A set of pixels, one string per row of kWindow, '#' for a member.
using Picture = std::vector<std::string>;

Picture Rasterize(const std::function<bool(int, int)>& in, const RECT& window = kWindow) {
    Picture p;
    for (int y = window.top; y < window.bottom; ++y) {
        std::string row;
        for (int x = window.left; x < window.right; ++x) row += in(x, y) ? '#' : '.';
        p.push_back(row);
    }
    return p;
}

bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// A shape is a union of rectangles; membership of a pixel is the oracle every region
// operation is checked against.
using Shape = std::vector<RECT>;
bool InShape(const Shape& s, int x, int y) {
    for (const RECT& r : s)
        if (Inside(r, x, y)) return true;
    return false;
}

// The region kind a pixel set has: none, one that fills its box, or any other.
int KindOf(const Picture& p) {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1, count = 0;
    for (int y = 0; y < static_cast<int>(p.size()); ++y)
        for (int x = 0; x < static_cast<int>(p[y].size()); ++x)
            if (p[y][x] == '#') {
                left = std::min(left, x), right = std::max(right, x + 1);
                top = std::min(top, y), bottom = std::max(bottom, y + 1);
                ++count;
            }
    if (count == 0) return NULLREGION;
    return count == (right - left) * (bottom - top) ? SIMPLEREGION : COMPLEXREGION;
}

// The bounding box of a pixel set in kWindow coordinates, all zero when empty.
RECT BoxOf(const Picture& p) {
    RECT box{0, 0, 0, 0};
    bool any = false;
    for (int y = 0; y < static_cast<int>(p.size()); ++y)
        for (int x = 0; x < static_cast<int>(p[y].size()); ++x)
            if (p[y][x] == '#') {
                RECT px{x + kWindow.left, y + kWindow.top, x + kWindow.left + 1, y + kWindow.top + 1};
                if (any) UnionRect(&box, &box, &px); else box = px;
                any = true;
            }
    return box;
}

// The rectangles of a region are disjoint and none is empty: area sums and the
// complexity depend on that.
void ExpectWellFormed(const Region& r) {
    const auto& rects = r.rects();
    for (size_t i = 0; i < rects.size(); ++i) {
        EXPECT_TRUE(rects[i].left < rects[i].right && rects[i].top < rects[i].bottom) << "empty piece " << i;
        for (size_t j = i + 1; j < rects.size(); ++j) {
            RECT m;
            EXPECT_FALSE(IntersectRect(&m, &rects[i], &rects[j])) << "pieces " << i << " and " << j << " overlap";
        }
    }
}

HRGN MakeRgn(const Shape& s) {
    HRGN h = CreateRectRgn(0, 0, 0, 0);
    for (const RECT& r : s) {
        HRGN piece = CreateRectRgnIndirect(&r);
        CombineRgn(h, h, piece, RGN_OR);
        DeleteObject(piece);
    }
    return h;
}

Picture PictureOf(HRGN h) { return Rasterize([&](int x, int y) { return PtInRegion(h, x, y) != FALSE; }); }
Picture PictureOf(const Shape& s) { return Rasterize([&](int x, int y) { return InShape(s, x, y); }); }

const Shape kEmpty{};
const Shape kA{{1, 1, 7, 5}};
const Shape kB{{4, 3, 10, 8}};  // overlaps kA at its corner
const Shape kL{{0, 0, 3, 8}, {0, 5, 9, 8}};
const Shape kRing{{2, 2, 9, 4}, {2, 7, 9, 9}, {2, 4, 4, 7}, {7, 4, 9, 7}};  // 7 x 7 with a 3 x 3 hole
const Shape kHole{{4, 4, 7, 7}};
const Shape kFar{{12, 0, 14, 2}};
const Shape kHalves{{0, 0, 5, 4}, {5, 0, 10, 4}};  // two pieces, one rectangle

struct Pair {
    const char* name;
    const Shape* a;
    const Shape* b;
};
const Pair kPairs[] = {{"overlapping", &kA, &kB},  {"same", &kA, &kA},         {"with empty", &kA, &kEmpty},
                       {"empty with", &kEmpty, &kA}, {"both empty", &kEmpty, &kEmpty}, {"L and ring", &kL, &kRing},
                       {"ring and hole", &kRing, &kHole}, {"disjoint", &kA, &kFar}, {"halves and A", &kHalves, &kA}};

struct Mode {
    int mode;
    const char* name;
    bool (*op)(bool, bool);
};
const Mode kModes[] = {{RGN_AND, "AND", [](bool a, bool b) { return a && b; }},
                       {RGN_OR, "OR", [](bool a, bool b) { return a || b; }},
                       {RGN_XOR, "XOR", [](bool a, bool b) { return a != b; }},
                       {RGN_DIFF, "DIFF", [](bool a, bool b) { return a && !b; }},
                       {RGN_COPY, "COPY", [](bool a, bool) { return a; }}};

TEST(CombineRgn, EveryModeGivesThePixelsAndKindOfItsTruthTable) {
    for (const Pair& pair : kPairs)
        for (const Mode& m : kModes) {
            SCOPED_TRACE(testing::Message() << pair.name << " " << m.name);
            const Picture want = Rasterize(
                [&](int x, int y) { return m.op(InShape(*pair.a, x, y), InShape(*pair.b, x, y)); });
            // Into a third region, and over each of the sources, as programs often do.
            for (int target = 0; target < 3; ++target) {
                HRGN a = MakeRgn(*pair.a), b = MakeRgn(*pair.b);
                HRGN out = target == 0 ? CreateRectRgn(0, 0, 3, 3) : target == 1 ? a : b;
                EXPECT_EQ(CombineRgn(out, a, b, m.mode), KindOf(want)) << "target " << target;
                EXPECT_EQ(PictureOf(out), want) << "target " << target;
                ExpectWellFormed(FindRegion(out)->region);
                RECT box;
                EXPECT_EQ(GetRgnBox(out, &box), KindOf(want));
                RECT wantBox = BoxOf(want);
                EXPECT_TRUE(EqualRect(&box, &wantBox));
                if (target == 0) DeleteObject(out);
                DeleteObject(a);
                DeleteObject(b);
            }
        }
    // One region as both sources and the target.
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.name);
        HRGN h = MakeRgn(kRing);
        const Picture want = Rasterize([&](int x, int y) { return m.op(InShape(kRing, x, y), InShape(kRing, x, y)); });
        EXPECT_EQ(CombineRgn(h, h, h, m.mode), KindOf(want));
        EXPECT_EQ(PictureOf(h), want);
        DeleteObject(h);
    }
}

TEST(CombineRgn, ABadHandleOrModeIsAnErrorAndChangesNothing) {
    HRGN a = MakeRgn(kA), b = MakeRgn(kB), out = MakeRgn(kRing);
    HRGN gone = CreateRectRgn(0, 0, 1, 1);
    DeleteObject(gone);
    HGDIOBJ pen = GetStockObject(BLACK_PEN);
    struct Case {
        HRGN out, a, b;
        int mode;
    };
    const Case cases[] = {{out, a, b, 0},          {out, a, b, RGN_COPY + 1}, {HRGN(), a, b, RGN_OR},
                          {gone, a, b, RGN_OR},    {out, gone, b, RGN_OR},    {out, a, gone, RGN_AND},
                          {out, HRGN(pen), b, RGN_OR}, {HRGN(pen), a, b, RGN_OR}, {out, HRGN(), b, RGN_COPY}};
    for (const Case& c : cases) EXPECT_EQ(CombineRgn(c.out, c.a, c.b, c.mode), ERROR);
    EXPECT_EQ(PictureOf(out), PictureOf(kRing));
    EXPECT_EQ(PictureOf(a), PictureOf(kA));
    // RGN_COPY does not look at the second source.
    EXPECT_EQ(CombineRgn(out, a, HRGN(), RGN_COPY), SIMPLEREGION);
    EXPECT_EQ(PictureOf(out), PictureOf(kA));
    for (HRGN h : {a, b, out}) DeleteObject(h);
}

TEST(Regions, CreateOffsetAndBox) {
    struct Case {
        const char* name;
        RECT r;
        Shape want;
    };
    const Case creates[] = {{"plain", {1, 2, 5, 4}, {{1, 2, 5, 4}}},
                            {"sides given in reverse", {5, 4, 1, 2}, {{1, 2, 5, 4}}},
                            {"no width", {3, 1, 3, 9}, {}},
                            {"no height", {0, 6, 9, 6}, {}}};
    for (const Case& c : creates) {
        SCOPED_TRACE(c.name);
        HRGN h = CreateRectRgn(c.r.left, c.r.top, c.r.right, c.r.bottom);
        ASSERT_TRUE(h);
        EXPECT_EQ(PictureOf(h), PictureOf(c.want));
        RECT box;
        EXPECT_EQ(GetRgnBox(h, &box), c.want.empty() ? NULLREGION : SIMPLEREGION);
        RECT wantBox = c.want.empty() ? RECT{0, 0, 0, 0} : c.want[0];
        EXPECT_TRUE(EqualRect(&box, &wantBox));
        DeleteObject(h);
    }

    HRGN ring = MakeRgn(kRing);
    EXPECT_EQ(OffsetRgn(ring, -3, 2), COMPLEXREGION);
    EXPECT_EQ(PictureOf(ring), Rasterize([](int x, int y) { return InShape(kRing, x + 3, y - 2); }));
    RECT box;
    EXPECT_EQ(GetRgnBox(ring, &box), COMPLEXREGION);
    RECT want{-1, 4, 6, 11};
    EXPECT_TRUE(EqualRect(&box, &want));
    SetRectRgn(ring, 0, 0, 2, 2);
    EXPECT_EQ(PictureOf(ring), PictureOf(Shape{{0, 0, 2, 2}}));
    HRGN empty = MakeRgn(kEmpty);
    EXPECT_EQ(OffsetRgn(empty, 5, 5), NULLREGION);
    DeleteObject(ring);
    DeleteObject(empty);
    EXPECT_EQ(OffsetRgn(ring, 1, 1), ERROR);
    EXPECT_EQ(GetRgnBox(ring, &box), ERROR);
    EXPECT_EQ(GetRgnBox(HRGN(GetStockObject(WHITE_BRUSH)), &box), ERROR);
}

TEST(Regions, PointAndRectangleTests) {
    HRGN ring = MakeRgn(kRing);
    EXPECT_EQ(PictureOf(ring), PictureOf(kRing));  // PtInRegion: the right and bottom edges are outside
    struct Case {
        const char* name;
        RECT r;
        bool meets;
    };
    const Case cases[] = {{"in the hole", {4, 4, 7, 7}, false},
                          {"across the ring", {0, 5, 12, 6}, true},
                          {"one pixel of the ring", {8, 8, 20, 20}, true},
                          {"touching the right edge", {9, 2, 12, 9}, false},
                          {"touching the bottom edge", {2, 9, 9, 12}, false},
                          {"empty, on the ring", {3, 3, 3, 3}, false},
                          {"around everything", {-50, -50, 50, 50}, true}};
    for (const Case& c : cases) EXPECT_EQ(RectInRegion(ring, &c.r) != FALSE, c.meets) << c.name;
    EXPECT_FALSE(RectInRegion(ring, nullptr));
    DeleteObject(ring);
    RECT any{0, 0, 5, 5};
    EXPECT_FALSE(RectInRegion(ring, &any));
    EXPECT_FALSE(PtInRegion(ring, 3, 3));
}

TEST(Regions, EqualRgnComparesPixelsNotPieces) {
    // The same square built as one rectangle, as a ring and its hole, and pixel by pixel.
    HRGN whole = CreateRectRgn(2, 2, 9, 9);
    HRGN pieces = MakeRgn(kRing);
    HRGN hole = MakeRgn(kHole);
    CombineRgn(pieces, pieces, hole, RGN_OR);
    Shape dots;
    for (int y = 2; y < 9; ++y)
        for (int x = 2; x < 9; ++x) dots.push_back({x, y, x + 1, y + 1});
    HRGN dotted = MakeRgn(dots);
    EXPECT_TRUE(EqualRgn(whole, pieces));
    EXPECT_TRUE(EqualRgn(dotted, whole));
    // Pieces that fill their box make a simple region, however they were put together.
    RECT box;
    EXPECT_EQ(GetRgnBox(dotted, &box), SIMPLEREGION);
    EXPECT_EQ(GetRgnBox(pieces, &box), SIMPLEREGION);
    HRGN ring = MakeRgn(kRing);
    EXPECT_FALSE(EqualRgn(ring, whole));
    HRGN e1 = CreateRectRgn(0, 0, 0, 0), e2 = CreateRectRgn(5, 5, 5, 9);
    EXPECT_TRUE(EqualRgn(e1, e2));
    EXPECT_FALSE(EqualRgn(e1, whole));
    for (HRGN h : {pieces, hole, dotted, ring, e1, e2}) DeleteObject(h);
    EXPECT_FALSE(EqualRgn(whole, ring));  // ring is gone
    EXPECT_FALSE(EqualRgn(whole, HRGN()));
    DeleteObject(whole);
}

TEST(RegionClass, OperationsKeepPiecesDisjointAndMatchTheirPixels) {
    // Unite and Subtract of overlapping rectangles split pieces; the result must stay a
    // set of disjoint pieces with exactly the pixels asked for.
    Region r;
    Shape added{{0, 0, 6, 6}, {3, 3, 9, 9}, {1, 7, 12, 8}, {-1, 2, 13, 3}, {0, 0, 6, 6}};
    for (const RECT& a : added) r.Unite(a);
    ExpectWellFormed(r);
    EXPECT_EQ(Rasterize([&](int x, int y) { return r.Contains(x, y); }), PictureOf(added));
    r.Subtract(RECT{2, 1, 5, 10});
    ExpectWellFormed(r);
    EXPECT_EQ(Rasterize([&](int x, int y) { return r.Contains(x, y); }),
              Rasterize([&](int x, int y) { return InShape(added, x, y) && !Inside({2, 1, 5, 10}, x, y); }));
    // An operation with the region itself.
    Region s = r;
    s.Unite(s);
    EXPECT_TRUE(s.SameArea(r));
    s.Intersect(s);
    EXPECT_TRUE(s.SameArea(r));
    ExpectWellFormed(s);
    s.Xor(s);
    EXPECT_TRUE(s.empty());
    s = r;
    s.Subtract(s);
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(s.Complexity(), NULLREGION);
    RECT none = s.Box();
    EXPECT_TRUE(IsRectEmpty(&none) && none.left == 0 && none.top == 0);
    // Empty rectangles change nothing.
    s = r;
    s.Unite(RECT{4, 4, 4, 9});
    s.Subtract(RECT{0, 0, 20, 0});
    EXPECT_TRUE(s.SameArea(r));
    EXPECT_EQ(s.rects().size(), r.rects().size());
}

// ---------------------------------------------------------------------------------------
// The clip of a DC

// What drawing may touch, in the surface's pixels.
Picture ClipPicture(const DeviceContext& dc, const RECT& window) {
    Region clip = SurfaceClip(dc);
    return Rasterize([&](int x, int y) { return clip.Contains(x, y); }, window);
}

// What a fill of everything actually touched: the surface starts black, the fill is white.
Picture Drawn(HDC dc, const Surface& s) {
    RECT all{-100, -100, 100, 100};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    return Rasterize([&](int x, int y) { return s.At(x, y) == kWhite; }, {0, 0, s.width, s.height});
}

enum class Op { Select, SelectNone, Intersect, Exclude, Offset, WindowOrg };
struct Step {
    Op op;
    RECT r{};        // a rectangle, or the region selected (Select); dx, dy in left, top for Offset/WindowOrg
    int want = 0;    // the return value
};

struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

TEST(DcClip, SelectIntersectExcludeAndOffsetNarrowWhatIsDrawn) {
    constexpr int kW = 14, kH = 11;
    const RECT surfaceRect{0, 0, kW, kH};
    const Sequence sequences[] = {
        {"intersect then exclude",
         {{Op::Intersect, {2, 2, 12, 9}, SIMPLEREGION},
          {Op::Exclude, {4, 4, 8, 6}, COMPLEXREGION},
          {Op::Exclude, {0, 0, 14, 4}, COMPLEXREGION},
          {Op::Exclude, {0, 6, 14, 11}, COMPLEXREGION},
          {Op::Exclude, {0, 0, 4, 11}, SIMPLEREGION}}},
        {"exclude from the whole surface, then clear",
         {{Op::Exclude, {3, 3, 6, 6}, COMPLEXREGION},
          {Op::Exclude, {-5, -5, 20, 20}, NULLREGION},
          {Op::SelectNone, {}, SIMPLEREGION}}},
        {"a selected region beyond the surface",
         {{Op::Select, {10, 8, 30, 30}, SIMPLEREGION},
          {Op::Intersect, {0, 0, 10, 8}, NULLREGION},
          {Op::Select, {-4, -4, 3, 3}, SIMPLEREGION}}},
        {"select replaces what came before",
         {{Op::Intersect, {0, 0, 2, 2}, SIMPLEREGION},
          {Op::Select, {5, 1, 9, 10}, SIMPLEREGION},
          {Op::Exclude, {6, 3, 8, 5}, COMPLEXREGION}}},
        {"logical rectangles, a device region",
         {{Op::WindowOrg, {3, 2, 0, 0}},
          {Op::Intersect, {5, 4, 11, 10}, SIMPLEREGION},  // device 2,2 - 8,8
          {Op::Exclude, {3, 2, 6, 5}, COMPLEXREGION},     // device 0,0 - 3,3
          {Op::Select, {9, 1, 12, 4}, SIMPLEREGION}}},    // device coordinates as given
        {"offset moves the clip",
         {{Op::Select, {1, 1, 4, 4}, SIMPLEREGION},
          {Op::Exclude, {2, 2, 3, 3}, COMPLEXREGION},
          {Op::Offset, {6, 5, 0, 0}, COMPLEXREGION},
          {Op::Offset, {20, 0, 0, 0}, NULLREGION}}},
    };
    for (const Sequence& seq : sequences) {
        SCOPED_TRACE(seq.name);
        auto surface = MakeSurface(kW, kH, SurfaceFormat::Color, kBlack);
        HBITMAP bm = AddBitmap(surface);
        HDC dc = CreateCompatibleDC(HDC());
        HGDIOBJ old = SelectObject(dc, bm);
        // The oracle: a pixel grid over device space, wider than the surface.
        std::function<bool(int, int)> in = [](int, int) { return true; };
        POINT org{0, 0};
        for (const Step& st : seq.steps) {
            RECT d = st.r;
            OffsetRect(&d, -org.x, -org.y);  // logical to device for the rectangle functions
            int got = 0;
            auto before = in;
            switch (st.op) {
                case Op::Select: {
                    HRGN h = CreateRectRgnIndirect(&st.r);
                    got = SelectClipRgn(dc, h);
                    DeleteObject(h);  // the DC took a copy
                    RECT r = st.r;
                    in = [r](int x, int y) { return Inside(r, x, y); };
                    break;
                }
                case Op::SelectNone:
                    got = SelectClipRgn(dc, HRGN());
                    in = [](int, int) { return true; };
                    break;
                case Op::Intersect:
                    got = IntersectClipRect(dc, st.r.left, st.r.top, st.r.right, st.r.bottom);
                    in = [before, d](int x, int y) { return before(x, y) && Inside(d, x, y); };
                    break;
                case Op::Exclude:
                    got = ExcludeClipRect(dc, st.r.left, st.r.top, st.r.right, st.r.bottom);
                    in = [before, d](int x, int y) { return before(x, y) && !Inside(d, x, y); };
                    break;
                case Op::Offset: {
                    int dx = st.r.left, dy = st.r.top;
                    got = OffsetClipRgn(dc, dx, dy);
                    in = [before, dx, dy](int x, int y) { return before(x - dx, y - dy); };
                    break;
                }
                case Op::WindowOrg:
                    SetWindowOrg(dc, st.r.left, st.r.top);
                    org = {st.r.left, st.r.top};
                    continue;
            }
            const Picture want = Rasterize(in, surfaceRect);
            EXPECT_EQ(got, st.want) << "step " << &st - seq.steps.data();
            EXPECT_EQ(got, KindOf(want)) << "step " << &st - seq.steps.data();
            EXPECT_EQ(ClipPicture(*FindDC(dc), surfaceRect), want) << "step " << &st - seq.steps.data();
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x)
                    ASSERT_EQ(PtVisible(dc, x + org.x, y + org.y) != FALSE, want[y][x] == '#') << x << "," << y;
        }
        EXPECT_EQ(Drawn(dc, *surface), Rasterize(in, surfaceRect));
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bm);
    }
}

TEST(DcClip, AWindowDcClipsToItsClientAreaTheSystemClipAndTheProgramClip) {
    // A client area of 10 x 6 at (4, 2) in a 20 x 12 top-level surface; the window
    // system lets it draw only in its left 6 x 6; the program asks for (3, 1) onwards.
    auto surface = MakeSurface(20, 12, SurfaceFormat::Color, kBlack);
    HDC dc = CreateSurfaceDC(DcKind::Window, surface, {4, 2}, {10, 6}, Region(RECT{0, 0, 6, 6}));
    HRGN h = CreateRectRgn(3, 1, 20, 20);
    EXPECT_EQ(SelectClipRgn(dc, h), SIMPLEREGION);
    RECT box, wantBox{3, 1, 6, 6};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_TRUE(EqualRect(&box, &wantBox));
    const RECT whole{0, 0, 20, 12};
    const Picture want = Rasterize([](int x, int y) { return x >= 7 && x < 10 && y >= 3 && y < 8; }, whole);
    EXPECT_EQ(ClipPicture(*FindDC(dc), whole), want);
    EXPECT_EQ(Drawn(dc, *surface), want);
    // Without the program's clip the whole visible part of the client area is drawn.
    EXPECT_EQ(SelectClipRgn(dc, HRGN()), SIMPLEREGION);
    EXPECT_EQ(ClipPicture(*FindDC(dc), whole),
              Rasterize([](int x, int y) { return x >= 4 && x < 10 && y >= 2 && y < 8; }, whole));
    DeleteObject(h);
    DeleteDC(dc);
}

TEST(DcClip, TheSelectedRegionIsACopyAndSaveDCKeepsTheClip) {
    auto surface = MakeSurface(12, 12, SurfaceFormat::Color, kBlack);
    HBITMAP bm = AddBitmap(surface);
    HDC dc = CreateCompatibleDC(HDC());
    HGDIOBJ old = SelectObject(dc, bm);
    const RECT whole{0, 0, 12, 12};
    const Picture full = Rasterize([](int, int) { return true; }, whole);
    HRGN h = CreateRectRgn(2, 2, 6, 6);
    SelectClipRgn(dc, h);
    const Picture square = ClipPicture(*FindDC(dc), whole);
    HRGN other = CreateRectRgn(0, 0, 12, 12);
    CombineRgn(h, h, other, RGN_OR);  // changing the region later does not reach the DC
    EXPECT_EQ(ClipPicture(*FindDC(dc), whole), square);
    EXPECT_TRUE(DeleteObject(h));  // nor does the DC hold it

    int level = SaveDC(dc);
    EXPECT_EQ(IntersectClipRect(dc, 0, 0, 3, 3), SIMPLEREGION);
    EXPECT_TRUE(RestoreDC(dc, level));
    EXPECT_EQ(ClipPicture(*FindDC(dc), whole), square);
    level = SaveDC(dc);
    SelectClipRgn(dc, HRGN());
    EXPECT_EQ(ClipPicture(*FindDC(dc), whole), full);
    EXPECT_TRUE(RestoreDC(dc, level));
    EXPECT_EQ(ClipPicture(*FindDC(dc), whole), square);

    // Errors: no DC, no region, a region that is gone, a handle of another kind.
    EXPECT_EQ(SelectClipRgn(HDC(), other), ERROR);
    EXPECT_EQ(SelectClipRgn(dc, h), ERROR);
    EXPECT_EQ(SelectClipRgn(dc, HRGN(GetStockObject(BLACK_PEN))), ERROR);
    EXPECT_EQ(IntersectClipRect(HDC(), 0, 0, 1, 1), ERROR);
    EXPECT_EQ(ExcludeClipRect(HDC(), 0, 0, 1, 1), ERROR);
    EXPECT_EQ(OffsetClipRgn(HDC(), 1, 1), ERROR);
    EXPECT_EQ(ClipPicture(*FindDC(dc), whole), square) << "a failed call leaves the clip";
    // Selecting a region by SelectObject is SelectClipRgn: the region kind comes back.
    EXPECT_EQ(static_cast<int>(static_cast<uint16_t>(SelectObject(dc, other))), SIMPLEREGION);
    EXPECT_EQ(ClipPicture(*FindDC(dc), whole), full);

    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bm);
    DeleteObject(other);
}

}  // namespace
