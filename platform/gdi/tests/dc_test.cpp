// Device contexts: selection rules, saved states, origins and the clip.
#include <gtest/gtest.h>

#include "gdi/dc.h"
#include "gdi/objects.h"
#include "windows.h"

namespace {

TEST(MemoryDC, StartsWithAOnePixelMonochromeBitmap) {
    HDC dc = CreateCompatibleDC(HDC());
    ASSERT_TRUE(dc);
    BITMAP bm{};
    HGDIOBJ current = GetCurrentObject(dc, OBJ_BITMAP);
    ASSERT_EQ(GetObject(current, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmHeight, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
}

TEST(Objects, ASelectedObjectIsNotFreedAndAStockOneNever) {
    HDC dc = CreateCompatibleDC(HDC());
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HGDIOBJ old = SelectObject(dc, pen);
    EXPECT_EQ(old, GetStockObject(BLACK_PEN));
    EXPECT_FALSE(DeleteObject(pen));  // still selected: it stays valid
    LOGPEN lp{};
    EXPECT_EQ(GetObject(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_EQ(GetObject(pen, sizeof lp, &lp), 0);
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
    EXPECT_TRUE(GetObject(GetStockObject(WHITE_BRUSH), 0, nullptr) > 0);
    // A saved state holds what it had selected.
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    SelectObject(dc, brush);
    int level = SaveDC(dc);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_TRUE(RestoreDC(dc, level));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), HGDIOBJ(brush));
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(brush));
}

TEST(Objects, ABitmapIsSelectedIntoOneDCAtATime) {
    HDC a = CreateCompatibleDC(HDC()), b = CreateCompatibleDC(HDC());
    HBITMAP bm = CreateCompatibleBitmap(a, 4, 4);
    ASSERT_TRUE(bm);
    EXPECT_TRUE(SelectObject(a, bm));
    EXPECT_FALSE(SelectObject(b, bm));
    EXPECT_FALSE(DeleteObject(bm));
    DeleteDC(a);
    EXPECT_TRUE(SelectObject(b, bm));
    DeleteDC(b);
    EXPECT_TRUE(DeleteObject(bm));
}

TEST(Clip, IntersectAndExcludeNarrowWhatIsDrawn) {
    HDC dc = CreateCompatibleDC(HDC());
    HBITMAP bm = CreateCompatibleBitmap(dc, 20, 10);
    SelectObject(dc, bm);
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 20);
    EXPECT_EQ(IntersectClipRect(dc, 2, 2, 8, 8), SIMPLEREGION);
    EXPECT_EQ(ExcludeClipRect(dc, 4, 4, 6, 6), COMPLEXREGION);
    SetWindowOrg(dc, 2, 2);
    GetClipBox(dc, &box);  // the clip stays where it was on the device: logical = device + origin
    EXPECT_EQ(box.left, 4);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(IntersectClipRect(dc, 100, 100, 200, 200), NULLREGION);
    DeleteDC(dc);
    DeleteObject(bm);
}

}  // namespace
