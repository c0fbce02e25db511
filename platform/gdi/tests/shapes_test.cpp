// Rectangles, ellipses and polygons: where the pen and the brush go for each kind of pen,
// the polygon fill rules, and that no pixel of a shape is painted twice.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "canvas.h"

namespace {

using zq::gdi::kBlack;
using zq::gdi::kWhite;
using zq::gdi::SurfaceFormat;
using zq::gdi::test::Canvas;
using zq::gdi::test::Rows;

constexpr COLORREF kRed = RGB(255, 0, 0);

TEST(Rectangle, PenAndBrushForEachKindOfPen) {
    struct Case {
        const char* name;
        int style, width;
        std::string picture;
    } cases[] = {
        {"thin", PS_SOLID, 1,
         Rows({"..........", "..........", "..######..", "..#rrrr#..", "..#rrrr#..", "..#rrrr#..", "..######..",
               "..........", ".........."})},
        {"null pen: one pixel less on the right and bottom", PS_NULL, 1,
         Rows({"..........", "..........", "..rrrrr...", "..rrrrr...", "..rrrrr...", "..rrrrr...", "..........",
               "..........", ".........."})},
        {"inside frame 2", PS_INSIDEFRAME, 2,
         Rows({"..........", "..........", "..######..", "..######..", "..##rr##..", "..######..", "..######..",
               "..........", ".........."})},
        {"inside frame 1 is thin", PS_INSIDEFRAME, 1,
         Rows({"..........", "..........", "..######..", "..#rrrr#..", "..#rrrr#..", "..#rrrr#..", "..######..",
               "..........", ".........."})},
        {"solid 2 on the border, offset by half", PS_SOLID, 2,
         Rows({"..........", ".#######..", ".#######..", ".##rrr##..", ".##rrr##..", ".#######..", ".#######..",
               "..........", ".........."})},
        {"solid 3 centred", PS_SOLID, 3,
         Rows({"..........", ".########.", ".########.", ".########.", ".###rr###.", ".########.", ".########.",
               ".########.", ".........."})},
        {"dotted, gaps in the background colour", PS_DOT, 1,
         Rows({"..........", "..........", "..#b#b#b..", "..brrrr#..", "..#rrrrb..", "..brrrr#..", "..#b#b#b..",
               "..........", ".........."})},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Canvas c(10, 9);
        c.SetPen(k.style, k.width);
        c.SetBrush(kRed);
        SetBkColor(c.dc, RGB(0, 0, 255));
        EXPECT_TRUE(Rectangle(c.dc, 2, 2, 8, 7));
        EXPECT_EQ(c.Text(), k.picture);
        // The corners may come in any order.
        Canvas swapped(10, 9);
        swapped.SetPen(k.style, k.width);
        swapped.SetBrush(kRed);
        SetBkColor(swapped.dc, RGB(0, 0, 255));
        Rectangle(swapped.dc, 8, 7, 2, 2);
        EXPECT_EQ(swapped.Text(), k.picture);
    }
}

TEST(Rectangle, ANullBrushLeavesTheInsideAndThinFiguresStayInTheirArea) {
    Canvas c(12, 6);
    c.NoBrush();
    Rectangle(c.dc, 1, 1, 5, 5);
    Rectangle(c.dc, 6, 1, 7, 5);   // one pixel wide
    Rectangle(c.dc, 8, 1, 11, 2);  // one pixel high
    Rectangle(c.dc, 8, 3, 9, 4);   // one pixel
    Rectangle(c.dc, 10, 3, 10, 5);  // no width: nothing
    EXPECT_EQ(c.Text(), Rows({"............", ".####.#.###.", ".#..#.#.....", ".#..#.#.#...", ".####.#.....",
                              "............"}));
}

// Draws with a white pen and brush through R2_XORPEN on black: a pixel painted once is
// white, twice black again. The picture must be the one R2_COPYPEN gives, and drawing it
// a second time must give back black everywhere.
void ExpectPaintedOnce(int style, int width, const std::function<void(HDC)>& draw) {
    Canvas copied(24, 24, SurfaceFormat::Color, kBlack), xored(24, 24, SurfaceFormat::Color, kBlack);
    for (Canvas* c : {&copied, &xored}) {
        c->SetPen(style, width, RGB(255, 255, 255));
        c->SetBrush(RGB(255, 255, 255));
    }
    draw(copied.dc);
    SetROP2(xored.dc, R2_XORPEN);
    draw(xored.dc);
    EXPECT_EQ(xored.Text(), copied.Text());
    draw(xored.dc);
    EXPECT_TRUE(xored.Marked(kBlack).empty()) << xored.Text();
}

TEST(Shapes, PaintEachPixelOnceWhateverThePen) {
    struct Pen {
        int style, width;
    } pens[] = {{PS_SOLID, 1}, {PS_SOLID, 2}, {PS_SOLID, 3}, {PS_INSIDEFRAME, 2}, {PS_INSIDEFRAME, 5},
                {PS_DOT, 1},   {PS_NULL, 1}};
    const RECT figures[] = {{3, 3, 20, 15}, {3, 3, 4, 15}, {3, 3, 20, 4}, {3, 3, 4, 4}, {3, 3, 7, 6}};
    for (Pen p : pens) {
        for (const RECT& f : figures) {
            SCOPED_TRACE(testing::Message() << "style " << p.style << " width " << p.width << " figure " << f.left
                                            << "," << f.top << "," << f.right << "," << f.bottom);
            ExpectPaintedOnce(p.style, p.width, [&](HDC dc) { Rectangle(dc, f.left, f.top, f.right, f.bottom); });
            ExpectPaintedOnce(p.style, p.width, [&](HDC dc) { Ellipse(dc, f.left, f.top, f.right, f.bottom); });
        }
        SCOPED_TRACE(testing::Message() << "polygon, style " << p.style << " width " << p.width);
        POINT star[] = {{12, 2}, {18, 20}, {3, 8}, {21, 8}, {6, 20}};
        ExpectPaintedOnce(p.style, p.width, [&](HDC dc) { Polygon(dc, star, 5); });
    }
}

TEST(Polygon, FillsFromTheLeftCrossingUpToTheRightOne) {
    Canvas c(6, 6);
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    c.SetBrush(kRed);
    POINT square[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    EXPECT_TRUE(Polygon(c.dc, square, 4));
    EXPECT_EQ(c.Text(), Rows({"rrrr..", "rrrr..", "rrrr..", "rrrr..", "......", "......"}));
}

TEST(Polygon, ATriangleWithAndWithoutItsOutline) {
    POINT triangle[] = {{299, 14}, {299, 26}, {305, 20}};
    Canvas filled(310, 30), outlined(310, 30);
    SelectObject(filled.dc, GetStockObject(NULL_PEN));
    filled.SetBrush(kRed);
    outlined.SetBrush(kRed);
    Polygon(filled.dc, triangle, 3);
    Polygon(outlined.dc, triangle, 3);
    EXPECT_EQ(filled.Text(298, 14, 307, 27),
              Rows({".........", ".r.......", ".rr......", ".rrr.....", ".rrrr....", ".rrrrr...", ".rrrrrr..",
                    ".rrrrr...", ".rrrr....", ".rrr.....", ".rr......", ".r.......", "........."}));
    EXPECT_EQ(outlined.Text(298, 14, 307, 27),
              Rows({".#.......", ".##......", ".#r#.....", ".#rr#....", ".#rrr#...", ".#rrrr#..", ".#rrrrr#.",
                    ".#rrrr#..", ".#rrr#...", ".#rr#....", ".#r#.....", ".##......", ".#......."}));
    EXPECT_EQ(filled.Marked().size(), 36u);  // nothing elsewhere
}

TEST(Polygon, TheFillModeDecidesAboutAreasWoundTwice) {
    // The path goes round the square 2..5 x 2..5 twice in the same sense.
    POINT path[] = {{0, 0}, {6, 0}, {6, 6}, {2, 6}, {2, 2}, {8, 2}, {8, 8}, {0, 8}};
    struct Case {
        int mode;
        const char* middle;
    } cases[] = {{ALTERNATE, "rr....rr."}, {WINDING, "rrrrrrrr."}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        Canvas c(9, 9);
        SelectObject(c.dc, GetStockObject(NULL_PEN));
        c.SetBrush(kRed);
        EXPECT_EQ(SetPolyFillMode(c.dc, k.mode), ALTERNATE);
        Polygon(c.dc, path, 8);
        EXPECT_EQ(c.Text(), Rows({"rrrrrr...", "rrrrrr...", k.middle, k.middle, k.middle, k.middle, "rrrrrrrr.",
                                  "rrrrrrrr.", "........."}));
    }
}

TEST(Polygon, RefusesFewerThanTwoPointsAndABadDC) {
    Canvas c(4, 4);
    POINT p[] = {{0, 0}, {3, 3}};
    EXPECT_FALSE(Polygon(c.dc, p, 1));
    EXPECT_FALSE(Polygon(c.dc, nullptr, 2));
    EXPECT_FALSE(Polygon(HDC(), p, 2));
    EXPECT_FALSE(Rectangle(HDC(), 0, 0, 2, 2));
    EXPECT_FALSE(Ellipse(HDC(), 0, 0, 2, 2));
    EXPECT_TRUE(c.Marked().empty());
    EXPECT_TRUE(Polygon(c.dc, p, 2));  // a line there and back
    EXPECT_EQ(c.Text(), Rows({"#...", ".#..", "..#.", "...#"}));
}

TEST(Ellipse, SmallFiguresHaveTheirClassicShapes) {
    struct Case {
        RECT figure;
        std::string picture;
    } cases[] = {
        {{0, 0, 3, 3}, Rows({".#....", "#r#...", ".#....", "......", "......", "......"})},
        {{0, 0, 5, 5}, Rows({".###..", "#rrr#.", "#rrr#.", "#rrr#.", ".###..", "......"})},
        {{0, 0, 6, 4}, Rows({".####.", "#rrrr#", "#rrrr#", ".####.", "......", "......"})},
        {{0, 1, 6, 2}, Rows({"......", "######", "......", "......", "......", "......"})},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.picture);
        Canvas c(6, 6);
        c.SetBrush(kRed);
        EXPECT_TRUE(Ellipse(c.dc, k.figure.left, k.figure.top, k.figure.right, k.figure.bottom));
        EXPECT_EQ(c.Text(), k.picture);
    }
    // Without a pen the brush fills the ellipse of the figure one pixel smaller.
    Canvas c(6, 6);
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    c.SetBrush(kRed);
    Ellipse(c.dc, 0, 0, 6, 6);
    EXPECT_EQ(c.Text(), Rows({".rrr..", "rrrrr.", "rrrrr.", "rrrrr.", ".rrr..", "......"}));
}

TEST(Ellipse, IsSymmetricClosedAndTouchesEverySide) {
    const SIZE sizes[] = {{1, 1}, {2, 2}, {7, 7}, {8, 8}, {20, 9}, {9, 20}, {30, 31}, {2, 12}, {12, 1}, {33, 4}};
    const struct {
        int style, width;
    } pens[] = {{PS_SOLID, 1}, {PS_INSIDEFRAME, 3}, {PS_INSIDEFRAME, 4}};
    for (SIZE s : sizes) {
        for (const auto& pen : pens) {
            SCOPED_TRACE(testing::Message() << s.cx << " x " << s.cy << ", style " << pen.style << " width " << pen.width);
            Canvas c(s.cx + 4, s.cy + 4);
            c.SetPen(pen.style, pen.width);
            c.SetBrush(kRed);
            Ellipse(c.dc, 2, 2, 2 + s.cx, 2 + s.cy);
            auto at = [&](int x, int y) { return c.surface->At(x, y); };
            bool top = false, bottom = false, left = false, right = false;
            for (int y = 0; y < s.cy + 4; ++y) {
                int first = -1, last = -1;
                for (int x = 0; x < s.cx + 4; ++x) {
                    uint32_t p = at(x, y);
                    bool inFigure = x >= 2 && x < 2 + s.cx && y >= 2 && y < 2 + s.cy;
                    if (!inFigure) {
                        ASSERT_EQ(p, kWhite) << c.Text();
                        continue;
                    }
                    // Mirrored in both axes of the figure.
                    ASSERT_EQ(p, at(2 + s.cx - 1 - (x - 2), y)) << c.Text();
                    ASSERT_EQ(p, at(x, 2 + s.cy - 1 - (y - 2))) << c.Text();
                    if (p == kWhite) continue;
                    if (first < 0) first = x;
                    last = x;
                    if (p == kBlack) {
                        top |= y == 2;
                        bottom |= y == 1 + s.cy;
                        left |= x == 2;
                        right |= x == 1 + s.cx;
                    } else {
                        // The outline closes the inside: a brush pixel has no white neighbour.
                        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                            ASSERT_NE(at(x + dx, y + dy), kWhite) << c.Text();
                    }
                }
                for (int x = first; first >= 0 && x <= last; ++x) ASSERT_NE(at(x, y), kWhite) << c.Text();
            }
            EXPECT_TRUE(top && bottom && left && right) << c.Text();
        }
    }
}

TEST(Ellipse, RefusesFiguresBeyondAnySurface) {
    Canvas c(4, 4);
    EXPECT_FALSE(Ellipse(c.dc, -40000, -40000, 40000, 40000));
    EXPECT_TRUE(c.Marked().empty());
}

TEST(Shapes, AreClippedAndFollowTheOriginsOnAnyTarget) {
    Canvas c(10, 8, SurfaceFormat::Mono, kBlack);
    SelectObject(c.dc, GetStockObject(WHITE_PEN));
    SelectObject(c.dc, GetStockObject(LTGRAY_BRUSH));  // light grey: white on a monochrome surface
    SetViewportOrg(c.dc, 2, 1);
    ExcludeClipRect(c.dc, 3, 0, 4, 8);  // device column 5
    Rectangle(c.dc, 0, 0, 6, 5);
    POINT p[] = {{-2, 5}, {3, 5}, {3, 7}, {-2, 7}};
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    Polygon(c.dc, p, 4);
    EXPECT_EQ(c.Text(), Rows({"##########", "##...#..##", "##...#..##", "##...#..##", "##...#..##",
                              "##...#..##", ".....#####", ".....#####"}));
}

}  // namespace
