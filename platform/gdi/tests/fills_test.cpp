// Rectangle fills, inversions, the focus rectangle and single pixels; and that every
// primitive tells its DC what it drew.
#include <gtest/gtest.h>

#include <functional>

#include "canvas.h"

namespace {

using zq::gdi::kBlack;
using zq::gdi::kWhite;
using zq::gdi::SurfaceFormat;
using zq::gdi::test::Canvas;
using zq::gdi::test::Rows;

TEST(FillRect, CopiesTheBrushIntoTheRectangleAndChecksItsBrush) {
    HBRUSH deleted = CreateSolidBrush(RGB(0, 0, 255));
    DeleteObject(deleted);
    struct Case {
        const char* name;
        RECT rect;
        HBRUSH brush;
        int result;
        const char* middle;  // rows 1 and 2
    } cases[] = {
        {"brush", {1, 1, 4, 3}, HBRUSH(), 1, ".rrr.."},
        {"system colour + 1", {1, 1, 4, 3}, HBRUSH(COLOR_BTNSHADOW + 1), 1, ".+++.."},
        {"window frame colour + 1", {1, 1, 4, 3}, HBRUSH(COLOR_WINDOWFRAME + 1), 1, ".###.."},
        {"null brush", {1, 1, 4, 3}, HBRUSH(GetStockObject(NULL_BRUSH)), 1, "......"},
        {"empty", {3, 1, 3, 3}, HBRUSH(), 1, "......"},
        {"sides reversed: empty", {4, 3, 1, 1}, HBRUSH(), 1, "......"},
        {"deleted brush", {1, 1, 4, 3}, deleted, 0, "......"},
        {"no brush at all", {1, 1, 4, 3}, HBRUSH(0x7FFF), 0, "......"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Canvas c(6, 4);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        SetROP2(c.dc, R2_XORPEN);  // not used by FillRect
        EXPECT_EQ(FillRect(c.dc, &k.rect, k.brush ? k.brush : red), k.result);
        EXPECT_EQ(c.Text(), Rows({"......", k.middle, k.middle, "......"}));
        DeleteObject(red);
    }
    // The last system colour, and the first value past it.
    Canvas c(2, 2, SurfaceFormat::Color, kBlack);
    RECT r{0, 0, 2, 1};
    EXPECT_EQ(FillRect(c.dc, &r, HBRUSH(COLOR_ENDCOLORS + 1)), 1);
    r = {0, 1, 2, 2};
    EXPECT_EQ(FillRect(c.dc, &r, HBRUSH(COLOR_ENDCOLORS + 2)), 0);
    EXPECT_EQ(c.Text(), Rows({"..", "##"}));
    EXPECT_EQ(FillRect(HDC(), &r, HBRUSH(GetStockObject(BLACK_BRUSH))), 0);
    EXPECT_EQ(FillRect(c.dc, nullptr, HBRUSH(GetStockObject(BLACK_BRUSH))), 0);
}

TEST(FillRect, FollowsTheOriginsAndTheClip) {
    Canvas c(8, 4);
    SetWindowOrg(c.dc, -2, 0);
    IntersectClipRect(c.dc, 0, 0, 3, 4);  // device 2 .. 4
    RECT r{-1, 1, 5, 3};
    FillRect(c.dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(c.Text(), Rows({"........", "..###...", "..###...", "........"}));
}

TEST(FrameRect, PaintsTheBorderWithTheBrush) {
    Canvas c(7, 6);
    HBRUSH grey = HBRUSH(GetStockObject(GRAY_BRUSH));
    RECT frame{1, 1, 6, 4}, line{1, 5, 5, 6};
    EXPECT_EQ(FrameRect(c.dc, &frame, grey), 1);
    EXPECT_EQ(FrameRect(c.dc, &line, grey), 1);
    EXPECT_EQ(FrameRect(c.dc, &frame, HBRUSH(0x7FFF)), 0);
    EXPECT_EQ(c.Text(), Rows({".......", ".+++++.", ".+...+.", ".+++++.", ".......", ".++++.."}));
}

TEST(InvertRect, InvertsEveryPixelOnAnySurface) {
    for (SurfaceFormat f : {SurfaceFormat::Color, SurfaceFormat::Mono}) {
        Canvas c(5, 3, f);
        RECT all{0, 0, 5, 3}, part{1, 0, 3, 2};
        FillRect(c.dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
        SetPixel(c.dc, 2, 1, RGB(0, 0, 0));
        InvertRect(c.dc, &part);
        EXPECT_EQ(c.Text(), Rows({".##..", ".#...", "....."}));
        InvertRect(c.dc, &part);
        EXPECT_EQ(c.Text(), Rows({".....", "..#..", "....."}));
    }
}

TEST(DrawFocusRect, InvertsEveryOtherBorderPixelAndUndoesItself) {
    Canvas c(8, 6);
    for (int y = 0; y < 6; ++y)  // a background of many colours
        for (int x = 0; x < 8; ++x) c.surface->Row(y)[x] = 0x102030u * (x + 8 * y);
    auto before = c.surface->pixels;
    RECT r{1, 1, 7, 5};
    DrawFocusRect(c.dc, &r);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            bool border = (x == 1 || x == 6 || y == 1 || y == 4) && x >= 1 && x <= 6 && y >= 1 && y <= 4;
            uint32_t was = before[y * 8 + x];
            EXPECT_EQ(c.surface->At(x, y), border && (x + y) % 2 == 0 ? was ^ kWhite : was) << x << "," << y;
        }
    }
    DrawFocusRect(c.dc, &r);
    EXPECT_EQ(c.surface->pixels, before);
}

TEST(DrawFocusRect, CountsEveryOtherPixelOnTheDevice) {
    // A window whose client area starts at an odd surface column: the dots stay where the
    // device's own coordinates put them.
    auto top = zq::gdi::MakeSurface(8, 4, SurfaceFormat::Mono, kBlack);
    HDC win = zq::gdi::CreateSurfaceDC(zq::gdi::DcKind::Window, top, {1, 0}, {7, 4}, std::nullopt);
    RECT r{0, 0, 6, 3};
    DrawFocusRect(win, &r);
    DeleteDC(win);
    std::string text;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) text += Canvas::Char(top->At(x, y));
        text += '\n';
    }
    EXPECT_EQ(text, Rows({"#.#.#.##", "######.#", "#.#.#.##", "########"}));
}

TEST(SetPixel, SetsTheColourTheSurfaceCanHoldInsideTheClip) {
    struct Case {
        SurfaceFormat format;
        COLORREF asked, set;
    } cases[] = {
        {SurfaceFormat::Color, RGB(12, 34, 56), RGB(12, 34, 56)},
        {SurfaceFormat::Mono, RGB(200, 190, 180), RGB(255, 255, 255)},
        {SurfaceFormat::Mono, RGB(100, 90, 80), RGB(0, 0, 0)},
    };
    for (const Case& k : cases) {
        Canvas c(4, 4, k.format, kBlack);
        EXPECT_EQ(SetPixel(c.dc, 1, 2, k.asked), k.set);
        EXPECT_EQ(GetPixel(c.dc, 1, 2), k.set);
    }
    Canvas c(4, 4);
    SetWindowOrg(c.dc, 10, 10);
    IntersectClipRect(c.dc, 10, 10, 12, 12);
    EXPECT_EQ(SetPixel(c.dc, 11, 11, RGB(255, 0, 0)), RGB(255, 0, 0));
    EXPECT_EQ(c.surface->At(1, 1), 0xFF0000u);
    EXPECT_EQ(SetPixel(c.dc, 12, 11, RGB(255, 0, 0)), CLR_INVALID);
    EXPECT_EQ(GetPixel(c.dc, 12, 11), CLR_INVALID);  // on the surface but outside the clip
    EXPECT_EQ(GetPixel(c.dc, 10 + 4, 10), CLR_INVALID);
    EXPECT_EQ(c.Marked().size(), 1u);
    // Like every primitive, a pixel goes through the binary raster operation.
    SetROP2(c.dc, R2_NOT);
    SetPixel(c.dc, 10, 10, RGB(1, 2, 3));
    EXPECT_EQ(c.surface->At(0, 0), kBlack);
}

TEST(SetPixel, FailsWithoutASurface) {
    EXPECT_EQ(SetPixel(HDC(), 0, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(HDC(), 0, 0), CLR_INVALID);
    HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(GetPixel(ic, 0, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(ic, 0, 0, 0), CLR_INVALID);
    DeleteDC(ic);
}

TEST(Primitives, TellTheDCWhatTheyDrew) {
    const struct {
        const char* name;
        std::function<void(HDC)> draw;
    } cases[] = {
        {"LineTo",
         [](HDC dc) {
             MoveTo(dc, 2, 3);
             LineTo(dc, 9, 7);
         }},
        {"wide Polyline",
         [](HDC dc) {
             SelectObject(dc, CreatePen(PS_SOLID, 3, 0));
             POINT p[] = {{3, 3}, {10, 3}, {10, 9}};
             Polyline(dc, p, 3);
             DeleteObject(SelectObject(dc, GetStockObject(BLACK_PEN)));
         }},
        {"Rectangle", [](HDC dc) { Rectangle(dc, 1, 2, 8, 6); }},
        {"Ellipse", [](HDC dc) { Ellipse(dc, 1, 2, 8, 6); }},
        {"Polygon",
         [](HDC dc) {
             POINT p[] = {{2, 2}, {10, 4}, {4, 10}};
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             Polygon(dc, p, 3);
         }},
        {"FrameRect",
         [](HDC dc) {
             RECT r{2, 2, 9, 9};
             FrameRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
         }},
        {"DrawFocusRect",
         [](HDC dc) {
             RECT r{2, 2, 9, 9};
             DrawFocusRect(dc, &r);
         }},
        {"SetPixel", [](HDC dc) { SetPixel(dc, 5, 6, 0); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Canvas c(12, 12);
        RECT noted{0, 0, 0, 0};
        zq::gdi::FindDC(c.dc)->onDraw = [&](const RECT& r) { UnionRect(&noted, &noted, &r); };
        k.draw(c.dc);
        auto marked = c.Marked();
        ASSERT_FALSE(marked.empty());
        for (auto [x, y] : marked) EXPECT_TRUE(PtInRect(&noted, POINT{x, y})) << x << "," << y;
    }
}

}  // namespace
