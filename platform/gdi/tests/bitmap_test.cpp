// Device-dependent bitmaps: the formats CreateBitmap and CreateCompatibleBitmap choose,
// the byte layout of the bits (rows padded to a WORD), and bitmaps loaded from resources.
#include <gtest/gtest.h>

#include <vector>

#include "gdi/objects.h"
#include "windows.h"

namespace {

// Width, height and bits per pixel as GetObject reports them; zero for no bitmap.
struct Shape {
    int width = 0, height = 0, bits = 0;
    bool operator==(const Shape&) const = default;
};

Shape ShapeOf(HBITMAP b) {
    BITMAP bm{};
    if (!b || GetObject(b, sizeof bm, &bm) != static_cast<int>(sizeof bm)) return {};
    return {bm.bmWidth, bm.bmHeight, bm.bmBitsPixel};
}

const zq::gdi::Surface& PixelsOf(HBITMAP b) { return *zq::gdi::FindBitmap(b)->surface; }

TEST(CreateBitmap, DepthAndSizeDecideTheFormat) {
    struct Case {
        int width, height;
        UINT planes, bits;
        Shape expected;
    } cases[] = {
        {4, 3, 1, 1, {4, 3, 1}},
        {4, 3, 1, 24, {4, 3, 32}},
        {4, 3, 1, 32, {4, 3, 32}},
        {4, 3, 24, 1, {4, 3, 32}},  // planes times bits
        {4, 3, 1, 4, {}},
        {4, 3, 1, 8, {}},
        {4, 3, 1, 16, {}},
        {4, 3, 3, 0xAAAAAAABu, {}},  // a product that wraps to 1 in 32 bits
        {0, 3, 1, 32, {1, 1, 1}},    // a zero side: 1 x 1 monochrome
        {4, 0, 1, 24, {1, 1, 1}},
        {-1, 3, 1, 1, {}},
        {4, -3, 1, 1, {}},
        {zq::gdi::kMaxSurfaceSide + 1, 1, 1, 1, {}},
    };
    for (const Case& c : cases) {
        HBITMAP b = CreateBitmap(c.width, c.height, c.planes, c.bits, nullptr);
        EXPECT_EQ(ShapeOf(b), c.expected) << c.width << "x" << c.height << " " << c.planes << "*" << c.bits;
        if (b) {
            for (uint32_t p : PixelsOf(b).pixels) ASSERT_EQ(p, zq::gdi::kBlack);  // no bits: black
            EXPECT_TRUE(DeleteObject(b));
        }
    }
}

TEST(CreateBitmap, RowsAreWordAlignedAndRoundTripThroughGetBitmapBits) {
    // 5 pixels a row, one bit each: one byte of pixels and one of padding.
    const BYTE mono[] = {0x88, 0x00, 0x50, 0x00, 0xF8, 0x00};
    HBITMAP m = CreateBitmap(5, 3, 1, 1, mono);
    const zq::gdi::Surface& ms = PixelsOf(m);
    EXPECT_EQ(ms.At(0, 0), zq::gdi::kWhite);
    EXPECT_EQ(ms.At(1, 0), zq::gdi::kBlack);
    EXPECT_EQ(ms.At(4, 0), zq::gdi::kWhite);
    EXPECT_EQ(ms.At(1, 1), zq::gdi::kWhite);
    EXPECT_EQ(ms.At(2, 1), zq::gdi::kBlack);
    BYTE back[sizeof mono + 1];
    std::fill(std::begin(back), std::end(back), 0xEE);
    EXPECT_EQ(GetBitmapBits(m, sizeof back, back), static_cast<LONG>(sizeof mono));
    EXPECT_TRUE(std::equal(std::begin(mono), std::end(mono), back));
    EXPECT_EQ(back[sizeof mono], 0xEE);  // nothing written beyond the bitmap

    // 3 pixels of 24 bits: nine bytes and one of padding; read back as 32 bits a pixel.
    const BYTE colour[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
    HBITMAP c = CreateBitmap(3, 1, 1, 24, colour);
    EXPECT_EQ(ShapeOf(c), (Shape{3, 1, 32}));
    EXPECT_EQ(PixelsOf(c).At(0, 0), 0x030201u);
    EXPECT_EQ(PixelsOf(c).At(2, 0), 0x090807u);
    BYTE wide[12];
    EXPECT_EQ(GetBitmapBits(c, sizeof wide, wide), 12);
    const BYTE expected[] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), wide));
    HBITMAP c32 = CreateBitmap(3, 1, 1, 32, wide);
    EXPECT_EQ(PixelsOf(c32).pixels, PixelsOf(c).pixels);
    for (HBITMAP b : {m, c, c32}) DeleteObject(b);
}

TEST(BitmapBits, CopiesAreBoundedByTheByteCount) {
    HBITMAP b = CreateBitmap(16, 2, 1, 1, nullptr);  // two bytes a row, no padding
    const BYTE bits[] = {0xFF, 0x0F, 0xAA, 0x55};
    // Three bytes: the first row and half of the second; the rest stays as it was.
    EXPECT_EQ(SetBitmapBits(b, 3, bits), 3);
    BYTE out[4] = {};
    EXPECT_EQ(GetBitmapBits(b, 4, out), 4);
    const BYTE expected[] = {0xFF, 0x0F, 0xAA, 0x00};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), out));
    BYTE one[2] = {0, 0x77};
    EXPECT_EQ(GetBitmapBits(b, 1, one), 1);
    EXPECT_EQ(one[0], 0xFF);
    EXPECT_EQ(one[1], 0x77);
    EXPECT_EQ(SetBitmapBits(b, 100, bits + 0), 4);  // more offered than the bitmap holds: only what fits
    EXPECT_EQ(GetBitmapBits(HBITMAP(), 4, out), 0);
    EXPECT_EQ(SetBitmapBits(b, 4, nullptr), 0);
    DeleteObject(b);
}

TEST(CreateBitmapIndirect, ReadsTheBitsAsCreateBitmapDoes) {
    const BYTE bits[] = {0x80, 0, 0x40, 0};  // rows of one WORD, whatever bmWidthBytes says
    BITMAP bm{0, 3, 2, 0, 1, 1, const_cast<BYTE*>(bits)};
    HBITMAP b = CreateBitmapIndirect(&bm);
    ASSERT_EQ(ShapeOf(b), (Shape{3, 2, 1}));
    EXPECT_EQ(PixelsOf(b).At(0, 0), zq::gdi::kWhite);
    EXPECT_EQ(PixelsOf(b).At(1, 1), zq::gdi::kWhite);
    EXPECT_EQ(PixelsOf(b).At(0, 1), zq::gdi::kBlack);
    DeleteObject(b);
    EXPECT_FALSE(CreateBitmapIndirect(nullptr));
}

TEST(CreateCompatibleBitmap, TakesTheFormatOfTheDCsSurface) {
    HDC memory = CreateCompatibleDC(HDC());
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HBITMAP mono = CreateCompatibleBitmap(memory, 5, 4);  // a fresh memory DC holds a monochrome bitmap
    EXPECT_EQ(ShapeOf(mono), (Shape{5, 4, 1}));
    HBITMAP colour = CreateCompatibleBitmap(screen, 5, 4);
    EXPECT_EQ(ShapeOf(colour), (Shape{5, 4, 32}));
    HGDIOBJ old = SelectObject(memory, colour);
    HBITMAP fromColour = CreateDiscardableBitmap(memory, 2, 2);
    EXPECT_EQ(ShapeOf(fromColour), (Shape{2, 2, 32}));
    HBITMAP empty = CreateCompatibleBitmap(screen, 0, 7);
    EXPECT_EQ(ShapeOf(empty), (Shape{1, 1, 1}));
    EXPECT_FALSE(CreateCompatibleBitmap(screen, -1, 7));
    EXPECT_FALSE(CreateCompatibleBitmap(HDC(), 5, 4));
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteDC(screen);
    for (HBITMAP b : {mono, colour, fromColour, empty}) EXPECT_TRUE(DeleteObject(b));
}

TEST(LoadBitmap, BlackAndWhiteResourcesBecomeMonochromeOthersColour) {
    // Both table orders give the same monochrome picture: the second row reads 0110000011.
    for (const char* name : {"MonoBlackWhite", "MonoWhiteBlack"}) {
        HBITMAP b = LoadBitmap(HINSTANCE(), name);
        ASSERT_EQ(ShapeOf(b), (Shape{10, 3, 1})) << name;
        const zq::gdi::Surface& s = PixelsOf(b);
        const char* row = "0110000011";
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(s.At(x, 1), row[x] == '1' ? zq::gdi::kWhite : zq::gdi::kBlack) << name << " x " << x;
        EXPECT_EQ(s.At(0, 0), zq::gdi::kWhite) << name;
        DeleteObject(b);
    }
    HBITMAP two = LoadBitmap(HINSTANCE(), "TwoColour");
    ASSERT_EQ(ShapeOf(two), (Shape{10, 3, 32}));
    EXPECT_EQ(PixelsOf(two).At(0, 0), 0x0000FFu);  // index 1: blue
    EXPECT_EQ(PixelsOf(two).At(1, 0), 0xFF0000u);  // index 0: red
    HBITMAP four = LoadBitmap(HINSTANCE(), "FourBit");
    ASSERT_EQ(ShapeOf(four), (Shape{3, 2, 32}));
    EXPECT_EQ(PixelsOf(four).At(2, 0), 0x00FF00u);
    EXPECT_EQ(PixelsOf(four).At(0, 1), 0x0000FFu);
    EXPECT_FALSE(LoadBitmap(HINSTANCE(), "CutShort"));  // pixel data shorter than the header says
    EXPECT_FALSE(LoadBitmap(HINSTANCE(), "NoSuchBitmap"));
    DeleteObject(two);
    DeleteObject(four);
}

}  // namespace
