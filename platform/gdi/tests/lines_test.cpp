// Lines: the last point left out, the current position, wide and styled pens, raster
// operations, clipping and origins.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "canvas.h"

namespace {

using zq::gdi::kBlack;
using zq::gdi::kWhite;
using zq::gdi::SurfaceFormat;
using zq::gdi::test::Canvas;
using zq::gdi::test::Rows;
using PixelSet = std::set<std::pair<int, int>>;

PixelSet DrawLine(POINT a, POINT b) {
    Canvas c(40, 40);
    MoveTo(c.dc, a.x, a.y);
    EXPECT_TRUE(LineTo(c.dc, b.x, b.y));
    return c.Marked();
}

TEST(Lines, LeaveOutTheirLastPointInEveryOctant) {
    // From (20, 20): each octant, the axes and diagonals, and slopes with exact halves.
    const POINT ends[] = {{7, 3}, {3, 7}, {-3, 7}, {-7, 3}, {-7, -3}, {-3, -7}, {3, -7}, {7, -3},
                          {5, 0}, {0, 5}, {-5, 0}, {0, -5}, {4, 4},  {-4, 4}, {4, 2},  {-2, 6}};
    for (POINT d : ends) {
        SCOPED_TRACE(testing::Message() << "to (" << d.x << ", " << d.y << ")");
        POINT a{20, 20}, b{20 + d.x, 20 + d.y};
        PixelSet line = DrawLine(a, b);
        int n = std::max(std::abs(d.x), std::abs(d.y));
        EXPECT_EQ(static_cast<int>(line.size()), n);
        EXPECT_TRUE(line.count({a.x, a.y}));
        EXPECT_FALSE(line.count({b.x, b.y}));
        for (auto [x, y] : line) {
            // One pixel a step, never more than half a pixel off the true line.
            long cross = static_cast<long>(x - a.x) * d.y - static_cast<long>(y - a.y) * d.x;
            EXPECT_LE(2 * std::labs(cross), n) << x << "," << y;
        }
        // The reverse takes the same pixels but for its own end.
        PixelSet back = DrawLine(b, a);
        line.insert({b.x, b.y});
        back.insert({a.x, a.y});
        EXPECT_EQ(line, back);
    }
}

TEST(Lines, AHorizontalLineStopsBeforeItsEnd) {
    Canvas c(6, 1);
    MoveTo(c.dc, 0, 0);
    LineTo(c.dc, 4, 0);
    EXPECT_EQ(c.Text(), "####..\n");
    LineTo(c.dc, 4, 0);  // no length: nothing
    EXPECT_EQ(c.Text(), "####..\n");
}

TEST(Lines, TheCurrentPositionFollowsLineToButNotPolyline) {
    Canvas c(10, 10);
    EXPECT_EQ(MoveTo(c.dc, 2, 3), static_cast<DWORD>(MAKELONG(0, 0)));
    POINT old{};
    EXPECT_TRUE(MoveToEx(c.dc, 1, 1, &old));
    EXPECT_EQ(old.x, 2);
    EXPECT_EQ(old.y, 3);
    EXPECT_TRUE(LineTo(c.dc, 5, 1));
    EXPECT_EQ(GetCurrentPosition(c.dc), static_cast<DWORD>(MAKELONG(5, 1)));
    POINT path[] = {{0, 8}, {8, 8}};
    EXPECT_TRUE(Polyline(c.dc, path, 2));
    EXPECT_EQ(GetCurrentPosition(c.dc), static_cast<DWORD>(MAKELONG(5, 1)));
    // A null pen draws nothing and still moves on.
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    auto before = c.Marked();
    EXPECT_TRUE(LineTo(c.dc, 5, 6));
    EXPECT_EQ(c.Marked(), before);
    EXPECT_EQ(GetCurrentPosition(c.dc), static_cast<DWORD>(MAKELONG(5, 6)));
}

TEST(Lines, PolylineDrawsEachVertexOnceAndNotTheLastPoint) {
    Canvas c(7, 6);
    SetROP2(c.dc, R2_XORPEN);
    SelectObject(c.dc, GetStockObject(WHITE_PEN));  // white XOR white: black where drawn
    POINT closed[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}, {1, 1}};
    EXPECT_TRUE(Polyline(c.dc, closed, 5));
    POINT open[] = {{0, 5}, {3, 5}, {3, 5}, {6, 5}};
    EXPECT_TRUE(Polyline(c.dc, open, 4));
    EXPECT_EQ(c.Text(), Rows({".......",  //
                              ".#####.",  //
                              ".#...#.",  //
                              ".#...#.",  //
                              ".#####.",  //
                              "######."}));
}

TEST(WideLines, CoverASquareAtEveryPixelOfTheThinPath) {
    struct Case {
        int width;
        POINT a, b;
        RECT covered;  // inclusive of right and bottom
    } cases[] = {
        {2, {3, 1}, {6, 1}, {2, 0, 5, 1}},
        {2, {1, 3}, {1, 7}, {0, 2, 1, 6}},
        {3, {403, 39}, {408, 39}, {402, 38, 408, 40}},
        {4, {10, 20}, {10, 17}, {8, 16, 11, 21}},  // upwards: the squares still sit at x - w/2
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "width " << k.width << " from " << k.a.x << "," << k.a.y);
        Canvas c(420, 50);
        c.SetPen(PS_SOLID, k.width);
        MoveTo(c.dc, k.a.x, k.a.y);
        LineTo(c.dc, k.b.x, k.b.y);
        PixelSet expected;
        for (int y = k.covered.top; y <= k.covered.bottom; ++y)
            for (int x = k.covered.left; x <= k.covered.right; ++x) expected.insert({x, y});
        EXPECT_EQ(c.Marked(), expected);
    }
}

TEST(WideLines, MatchTheUnionOfSquaresOnAnyPath) {
    // The thin path drawn with a one-pixel pen, widened by hand, against the wide pen.
    const std::vector<std::vector<POINT>> paths = {
        {{5, 5}, {30, 12}},
        {{30, 5}, {8, 33}},
        {{6, 30}, {20, 8}, {34, 30}},                // a turn back up
        {{5, 5}, {30, 30}, {30, 6}, {6, 28}},        // crossing itself
        {{20, 20}, {21, 20}, {21, 21}, {20, 19}},    // short steps that turn every time
    };
    for (int width : {2, 3, 4, 5}) {
        for (const auto& path : paths) {
            SCOPED_TRACE(testing::Message() << "width " << width << ", path from " << path[0].x << "," << path[0].y);
            Canvas thin(40, 40), wide(40, 40), xored(40, 40);
            Polyline(thin.dc, path.data(), static_cast<int>(path.size()));
            PixelSet expected;
            int h = width / 2;
            for (auto [x, y] : thin.Marked())
                for (int dy = 0; dy < width; ++dy)
                    for (int dx = 0; dx < width; ++dx) expected.insert({x - h + dx, y - h + dy});
            wide.SetPen(PS_SOLID, width);
            Polyline(wide.dc, path.data(), static_cast<int>(path.size()));
            EXPECT_EQ(wide.Marked(), expected);
            // Painted once: XOR gives the same picture as a copy.
            xored.Use(CreatePen(PS_INSIDEFRAME, width, RGB(255, 255, 255)));
            SetROP2(xored.dc, R2_XORPEN);
            Polyline(xored.dc, path.data(), static_cast<int>(path.size()));
            EXPECT_EQ(xored.Text(), wide.Text());
        }
    }
}

TEST(WideLines, BuildTheSevenSegmentEight) {
    Canvas c(9, 18);
    c.SetPen(PS_SOLID, 2);
    const POINT segments[][2] = {
        {{3, 1}, {6, 1}},   {{3, 8}, {6, 8}},   {{3, 15}, {6, 15}},                            // across
        {{1, 3}, {1, 7}},   {{7, 3}, {7, 7}},   {{1, 10}, {1, 14}},  {{7, 10}, {7, 14}},       // down
    };
    for (const auto& s : segments) {
        MoveTo(c.dc, s[0].x, s[0].y);
        LineTo(c.dc, s[1].x, s[1].y);
    }
    EXPECT_EQ(c.Text(), Rows({"..####...", "..####...",                                       //
                              "##....##.", "##....##.", "##....##.", "##....##.", "##....##.",  //
                              "..####...", "..####...",                                       //
                              "##....##.", "##....##.", "##....##.", "##....##.", "##....##.",  //
                              "..####...", "..####...",                                       //
                              ".........", "........."}));
}

TEST(StyledLines, PaintGapsOnlyWithAnOpaqueBackground) {
    struct Case {
        int style, mode;
        const char* row;
    } cases[] = {
        {PS_DOT, OPAQUE, "#r#r#r#r#r#r#r#r#r"},
        {PS_DOT, TRANSPARENT, "#.#.#.#.#.#.#.#.#."},
        {PS_DASH, OPAQUE, "######rr######rr##"},
        {PS_DASHDOT, OPAQUE, "######rr#rr######r"},
        {PS_DASHDOTDOT, TRANSPARENT, "######..#..#..####"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.row);
        Canvas c(19, 1);
        c.SetPen(k.style, 1);
        SetBkColor(c.dc, RGB(255, 0, 0));
        SetBkMode(c.dc, k.mode);
        MoveTo(c.dc, 0, 0);
        LineTo(c.dc, 18, 0);
        EXPECT_EQ(c.Text(0, 0, 18, 1), std::string(k.row) + "\n");
    }
}

TEST(StyledLines, ThePatternRunsOnAcrossAPolylinesCorners) {
    Canvas c(6, 5);
    c.SetPen(PS_DOT, 1);
    SetBkColor(c.dc, RGB(255, 0, 0));
    POINT path[] = {{0, 0}, {3, 0}, {3, 4}};
    Polyline(c.dc, path, 3);
    EXPECT_EQ(c.Text(), Rows({"#r#r..", "...#..", "...r..", "...#..", "......"}));
}

TEST(Lines, AreClippedAndFollowTheOrigins) {
    Canvas c(12, 4);
    IntersectClipRect(c.dc, 2, 0, 6, 4);
    MoveTo(c.dc, 0, 0);
    LineTo(c.dc, 12, 0);
    // Logical (10, 11) is device (0, 1) under the window origin; the clip stays on the device.
    SetWindowOrg(c.dc, 10, 10);
    MoveTo(c.dc, 10, 11);
    LineTo(c.dc, 14, 11);
    SetViewportOrg(c.dc, 1, 0);
    MoveTo(c.dc, 10, 12);
    LineTo(c.dc, 14, 12);
    EXPECT_EQ(c.Text(), Rows({"..####......", "..##........", "..###.......", "............"}));

    // A window's client area lies inside its top-level surface and clips to its size.
    auto top = zq::gdi::MakeSurface(12, 6, SurfaceFormat::Color, kWhite);
    HDC win = zq::gdi::CreateSurfaceDC(zq::gdi::DcKind::Window, top, {3, 2}, {5, 3}, std::nullopt);
    MoveTo(win, -4, 1);
    LineTo(win, 20, 1);
    MoveTo(win, 2, -3);
    LineTo(win, 2, 20);
    DeleteDC(win);
    std::string text;
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 12; ++x) text += Canvas::Char(top->At(x, y));
        text += '\n';
    }
    EXPECT_EQ(text, Rows({"............", "............", ".....#......", "...#####....", ".....#......", "............"}));
}

TEST(Lines, TakeColoursAMonochromeSurfaceCanHold) {
    Canvas c(6, 2, SurfaceFormat::Mono, kBlack);
    c.SetPen(PS_SOLID, 1, RGB(200, 180, 190));  // light: white
    MoveTo(c.dc, 0, 0);
    LineTo(c.dc, 6, 0);
    SetROP2(c.dc, R2_XORPEN);
    MoveTo(c.dc, 2, 0);
    LineTo(c.dc, 2, 2);  // white XOR white is black again, white XOR black white
    EXPECT_EQ(c.Text(), Rows({"..#...", "##.###"}));
}

TEST(Lines, FailWithoutADCThatDraws) {
    EXPECT_EQ(MoveTo(HDC(), 1, 1), 0u);
    EXPECT_FALSE(MoveToEx(HDC(), 1, 1, nullptr));
    EXPECT_FALSE(LineTo(HDC(), 1, 1));
    POINT path[] = {{0, 0}, {4, 4}};
    EXPECT_FALSE(Polyline(HDC(), path, 2));
    Canvas c(4, 4);
    EXPECT_FALSE(Polyline(c.dc, path, 1));
    EXPECT_FALSE(Polyline(c.dc, nullptr, 2));
    EXPECT_TRUE(c.Marked().empty());
    HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_FALSE(LineTo(ic, 4, 4));
    DeleteDC(ic);
}

}  // namespace
