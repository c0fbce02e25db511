// The dot-matrix glyph cell the programs build with three blits: a monochrome dot mask
// through MERGECOPY under a dim brush, then the glyph's dots cut out (D AND NOT S) and
// lit (D XOR (P AND S)) under a lit brush. Every pixel of the cell is checked.
#include <gtest/gtest.h>

#include <array>

#include "gdi/dc.h"
#include "windows.h"

namespace {

constexpr int kCellW = 16, kCellH = 21;
constexpr DWORD kCutOut = 0x220326;  // D AND NOT S
constexpr DWORD kLight = 0x6A01E9;   // D XOR (P AND S)
const COLORREF kDim = RGB(0, 64, 0), kLit = RGB(64, 255, 32);

// The letter A, five dots a row with 0x10 the leftmost.
constexpr std::array<BYTE, 7> kLetterA = {0x04, 0x0A, 0x11, 0x11, 0x1F, 0x11, 0x11};

// Whether cell pixel (x, y) lies in dot (c, r): dots are 2 x 2 at (1 + 3c, 1 + 3r).
bool InDot(int x, int y, int& c, int& r) {
    if (x < 1 || y < 1 || (x - 1) % 3 == 2 || (y - 1) % 3 == 2) return false;
    c = (x - 1) / 3;
    r = (y - 1) / 3;
    return c < 5 && r < 7;
}

// A monochrome bitmap of the cell in the CreateBitmap layout (rows of one WORD), white
// where `lit(c, r)` says the dot is on.
template <class Lit>
HBITMAP CellBitmap(Lit lit) {
    std::array<BYTE, kCellH * 2> bits{};
    for (int y = 0; y < kCellH; ++y)
        for (int x = 0; x < kCellW; ++x) {
            int c, r;
            if (InDot(x, y, c, r) && lit(c, r)) bits[y * 2 + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        }
    return CreateBitmap(kCellW, kCellH, 1, 1, bits.data());
}

TEST(GlyphCell, ThreeBlitsLightTheGlyphOverTheDimMask) {
    HBITMAP mask = CellBitmap([](int, int) { return true; });
    HBITMAP glyph = CellBitmap([](int c, int r) { return (kLetterA[r] & (0x10 >> c)) != 0; });
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HDC cell = CreateCompatibleDC(screen), source = CreateCompatibleDC(screen);
    HBITMAP cellBitmap = CreateCompatibleBitmap(screen, kCellW, kCellH);
    ASSERT_TRUE(mask && glyph && cellBitmap);
    SelectObject(cell, cellBitmap);
    // Text black and background white (the defaults): mask dots -> dim, the rest -> black.
    HBRUSH dim = CreateSolidBrush(kDim), lit = CreateSolidBrush(kLit);
    HGDIOBJ oldBrush = SelectObject(cell, dim);
    HGDIOBJ oldSource = SelectObject(source, mask);
    ASSERT_TRUE(BitBlt(cell, 0, 0, kCellW, kCellH, source, 0, 0, MERGECOPY));
    SelectObject(source, glyph);
    SelectObject(cell, lit);
    ASSERT_TRUE(BitBlt(cell, 0, 0, kCellW, kCellH, source, 0, 0, kCutOut));
    ASSERT_TRUE(BitBlt(cell, 0, 0, kCellW, kCellH, source, 0, 0, kLight));

    const zq::gdi::Surface& s = *zq::gdi::FindDC(cell)->surface;
    for (int y = 0; y < kCellH; ++y)
        for (int x = 0; x < kCellW; ++x) {
            int c, r;
            COLORREF expected = RGB(0, 0, 0);
            if (InDot(x, y, c, r)) expected = kLetterA[r] & (0x10 >> c) ? kLit : kDim;
            ASSERT_EQ(zq::gdi::ColorFromPixel(s.At(x, y)), expected) << "pixel " << x << "," << y;
        }

    SelectObject(cell, oldBrush);
    SelectObject(source, oldSource);
    DeleteDC(cell);
    DeleteDC(source);
    DeleteDC(screen);
    for (HGDIOBJ o : {HGDIOBJ(mask), HGDIOBJ(glyph), HGDIOBJ(cellBitmap), HGDIOBJ(dim), HGDIOBJ(lit)})
        EXPECT_TRUE(DeleteObject(o));
}

}  // namespace
