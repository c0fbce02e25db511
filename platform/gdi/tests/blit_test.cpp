// Raster operations and blits: the ternary evaluator, monochrome/colour conversion,
// clipping to both surfaces, overlapping copies, stretching and mirroring.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "gdi/dc.h"
#include "gdi/rop3.h"
#include "windows.h"

namespace {

using zq::gdi::FindDC;
using zq::gdi::Rop3;
using zq::gdi::Rop3Row;

// The definition, one bit at a time: bit (4p + 2s + d) of the index is the result.
uint32_t ReferenceRop(uint8_t index, uint32_t p, uint32_t s, uint32_t d) {
    uint32_t r = 0;
    for (int bit = 0; bit < 24; ++bit) {
        unsigned row = (((p >> bit) & 1) << 2) | (((s >> bit) & 1) << 1) | ((d >> bit) & 1);
        r |= ((index >> row) & 1u) << bit;
    }
    return r;
}

TEST(Rop3, EveryCodeFollowsItsTruthTable) {
    const uint32_t pixels[][3] = {
        {0x000000, 0x000000, 0x000000}, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF}, {0xF0F0F0, 0xCCCCCC, 0xAAAAAA},
        {0x123456, 0xABCDEF, 0x0F1E2D}, {0xFFFFFF, 0x000000, 0x808080},
    };
    for (int code = 0; code < 256; ++code) {
        std::vector<uint32_t> p, s, d, expected;
        for (auto& px : pixels) {
            p.push_back(px[0]);
            s.push_back(px[1]);
            d.push_back(px[2]);
            expected.push_back(ReferenceRop(static_cast<uint8_t>(code), px[0], px[1], px[2]));
            EXPECT_EQ(Rop3(static_cast<uint8_t>(code), px[0], px[1], px[2]), expected.back()) << "code " << code;
        }
        Rop3Row(static_cast<uint8_t>(code), p.data(), s.data(), d.data(), static_cast<int>(d.size()));
        EXPECT_EQ(d, expected) << "row of code " << code;
    }
}

TEST(Rop3, FastPathsMatchTheGeneralEvaluatorOnRandomPixels) {
    const DWORD rops[] = {SRCCOPY, SRCPAINT, SRCINVERT, SRCAND,    MERGECOPY, PATCOPY,
                          BLACKNESS, WHITENESS, DSTINVERT, PATINVERT, NOTSRCCOPY, 0x6A01E9, 0x220326};
    std::mt19937 random(7);
    const int n = 257;
    std::vector<uint32_t> p(n), s(n), d(n);
    for (int i = 0; i < n; ++i) {
        p[i] = random() & 0xFFFFFF;
        s[i] = random() & 0xFFFFFF;
        d[i] = random() & 0xFFFFFF;
    }
    for (DWORD rop : rops) {
        uint8_t code = zq::gdi::RopIndex(rop);
        std::vector<uint32_t> row = d;
        Rop3Row(code, p.data(), s.data(), row.data(), n);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(row[i], Rop3(code, p[i], s[i], d[i])) << std::hex << "rop " << rop << " pixel " << i;
    }
}

TEST(Rop3, KnowsWhichInputsAnOperationReads) {
    struct Case {
        DWORD rop;
        bool source, pattern;
    } cases[] = {
        {SRCCOPY, true, false},    {PATCOPY, false, true},  {MERGECOPY, true, true}, {DSTINVERT, false, false},
        {BLACKNESS, false, false}, {PATINVERT, false, true}, {0x6A01E9, true, true},  {SRCERASE, true, false},
    };
    for (const Case& c : cases) {
        uint8_t code = zq::gdi::RopIndex(c.rop);
        EXPECT_EQ(zq::gdi::RopUsesSource(code), c.source) << std::hex << c.rop;
        EXPECT_EQ(zq::gdi::RopUsesPattern(code), c.pattern) << std::hex << c.rop;
    }
}

// A memory DC with its own bitmap, freed with the fixture.
struct MemoryDC {
    HDC dc;
    HBITMAP bitmap, old;
    MemoryDC(int w, int h, bool mono, COLORREF fill = RGB(0, 0, 0)) {
        dc = CreateCompatibleDC(HDC());
        bitmap = CreateBitmap(w, h, 1, mono ? 1 : 32, nullptr);
        old = HBITMAP(SelectObject(dc, bitmap));
        for (uint32_t& p : Pixels().pixels) p = Pixels().Fit(zq::gdi::PixelFromColor(fill));
    }
    ~MemoryDC() {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    zq::gdi::Surface& Pixels() const { return *FindDC(dc)->surface; }
    COLORREF At(int x, int y) const { return zq::gdi::ColorFromPixel(Pixels().At(x, y)); }
    void Set(int x, int y, COLORREF c) const { Pixels().Row(y)[x] = Pixels().Fit(zq::gdi::PixelFromColor(c)); }
};

TEST(BitBlt, MonochromeSourceTakesTheDestinationsTextAndBackgroundColours) {
    MemoryDC mono(2, 1, true), colour(2, 1, false);
    mono.Set(0, 0, RGB(0, 0, 0));
    mono.Set(1, 0, RGB(255, 255, 255));
    SetTextColor(colour.dc, RGB(200, 10, 20));
    SetBkColor(colour.dc, RGB(5, 60, 250));
    SetTextColor(mono.dc, RGB(1, 1, 1));  // the source DC's colours play no part
    SetBkColor(mono.dc, RGB(2, 2, 2));
    ASSERT_TRUE(BitBlt(colour.dc, 0, 0, 2, 1, mono.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(colour.At(0, 0), RGB(200, 10, 20));
    EXPECT_EQ(colour.At(1, 0), RGB(5, 60, 250));
    // The conversion comes before the operation.
    colour.Set(0, 0, RGB(255, 255, 255));
    colour.Set(1, 0, RGB(255, 255, 255));
    ASSERT_TRUE(BitBlt(colour.dc, 0, 0, 2, 1, mono.dc, 0, 0, SRCAND));
    EXPECT_EQ(colour.At(0, 0), RGB(200, 10, 20));
    EXPECT_EQ(colour.At(1, 0), RGB(5, 60, 250));
}

TEST(BitBlt, ColourSourceBecomesWhiteWhereItHasTheSourceBackgroundColour) {
    MemoryDC colour(3, 1, false), mono(3, 1, true);
    colour.Set(0, 0, RGB(10, 20, 30));
    colour.Set(1, 0, RGB(255, 255, 255));  // white, but not the background colour: black
    colour.Set(2, 0, RGB(10, 20, 31));
    SetBkColor(colour.dc, RGB(10, 20, 30));
    ASSERT_TRUE(BitBlt(mono.dc, 0, 0, 3, 1, colour.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(mono.At(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(mono.At(1, 0), RGB(0, 0, 0));
    EXPECT_EQ(mono.At(2, 0), RGB(0, 0, 0));
}

TEST(BitBlt, ClipsToTheDestinationClipAndToTheSourcePixels) {
    MemoryDC src(4, 4, false, RGB(9, 9, 9)), dest(8, 8, false, RGB(1, 2, 3));
    std::vector<RECT> drawn;
    FindDC(dest.dc)->onDraw = [&](const RECT& r) { drawn.push_back(r); };
    IntersectClipRect(dest.dc, 0, 0, 6, 8);
    // Logical positions on both sides: the source DC's origin moves what is read.
    SetWindowOrg(src.dc, -1, 0);
    ASSERT_TRUE(BitBlt(dest.dc, 2, 2, 6, 6, src.dc, 0, 0, SRCCOPY));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Source device columns 1..3 exist for logical 0..2, rows 0..3: dest x 2..4, y 2..5.
            bool copied = x >= 2 && x < 5 && y >= 2 && y < 6;
            EXPECT_EQ(dest.At(x, y), copied ? RGB(9, 9, 9) : RGB(1, 2, 3)) << x << "," << y;
        }
    ASSERT_EQ(drawn.size(), 1u);
    RECT expected{2, 2, 5, 6};
    EXPECT_TRUE(EqualRect(&drawn[0], &expected));
}

TEST(BitBlt, OverlappingCopiesOnOneSurfaceScroll) {
    for (int dir : {1, -1}) {
        MemoryDC dc(6, 6, false);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) dc.Set(x, y, RGB(x, y, 7));
        // Down and right by one, or up and left by one: the pixels read are the old ones.
        int from = dir > 0 ? 0 : 1, to = dir > 0 ? 1 : 0;
        ASSERT_TRUE(BitBlt(dc.dc, to, to, 5, 5, dc.dc, from, from, SRCCOPY));
        for (int y = to; y < to + 5; ++y)
            for (int x = to; x < to + 5; ++x)
                ASSERT_EQ(dc.At(x, y), RGB(x - to + from, y - to + from, 7)) << dir << " " << x << "," << y;
    }
}

TEST(BitBlt, RefusesMissingDCsAndDrawsNothingForEmptyExtents) {
    MemoryDC dest(4, 4, false, RGB(1, 1, 1)), src(4, 4, false, RGB(2, 2, 2));
    EXPECT_FALSE(BitBlt(HDC(), 0, 0, 4, 4, src.dc, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(dest.dc, 0, 0, 4, 4, HDC(), 0, 0, SRCCOPY));  // the ROP reads a source
    EXPECT_FALSE(PatBlt(dest.dc, 0, 0, 4, 4, SRCCOPY));
    EXPECT_TRUE(BitBlt(dest.dc, 0, 0, 0, 4, src.dc, 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(dest.dc, 0, 0, -2, 4, src.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(dest.At(0, 0), RGB(1, 1, 1));
    // An operation without a source needs no source DC.
    EXPECT_TRUE(BitBlt(dest.dc, 0, 0, 1, 1, HDC(), 0, 0, DSTINVERT));
    EXPECT_EQ(dest.At(0, 0), RGB(254, 254, 254));
    EXPECT_TRUE(StretchBlt(dest.dc, 0, 0, 1, 1, HDC(), 0, 0, 0, 0, WHITENESS));
    EXPECT_EQ(dest.At(0, 0), RGB(255, 255, 255));
}

TEST(PatBlt, PaintsTheSelectedBrushAndTakesNegativeExtentsBackwards) {
    MemoryDC dc(6, 2, false, RGB(0, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 128, 255));
    HGDIOBJ old = SelectObject(dc.dc, brush);
    ASSERT_TRUE(PatBlt(dc.dc, 3, 0, -2, 1, PATCOPY));  // columns 1 and 2
    EXPECT_EQ(dc.At(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(dc.At(1, 0), RGB(0, 128, 255));
    EXPECT_EQ(dc.At(2, 0), RGB(0, 128, 255));
    EXPECT_EQ(dc.At(3, 0), RGB(0, 0, 0));
    ASSERT_TRUE(PatBlt(dc.dc, 0, 0, 6, 2, PATINVERT));
    EXPECT_EQ(dc.At(1, 0), RGB(0, 0, 0));
    EXPECT_EQ(dc.At(0, 1), RGB(0, 128, 255));
    // The null brush is no pattern: it takes part as black.
    SelectObject(dc.dc, GetStockObject(NULL_BRUSH));
    ASSERT_TRUE(PatBlt(dc.dc, 0, 1, 1, 1, PATCOPY));
    EXPECT_EQ(dc.At(0, 1), RGB(0, 0, 0));
    SelectObject(dc.dc, old);
    DeleteObject(brush);
}

TEST(PatBlt, PatternBrushesRepeatFromTheBrushOrigin) {
    MemoryDC dc(10, 1, false);
    const WORD rows[8] = {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55};  // 0 1 0 1 ...: white on odd columns
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH brush = CreatePatternBrush(pattern);
    SelectObject(dc.dc, brush);
    SetTextColor(dc.dc, RGB(10, 0, 0));
    SetBkColor(dc.dc, RGB(0, 20, 0));
    ASSERT_TRUE(PatBlt(dc.dc, 0, 0, 10, 1, PATCOPY));
    for (int x = 0; x < 10; ++x) EXPECT_EQ(dc.At(x, 0), x % 2 ? RGB(0, 20, 0) : RGB(10, 0, 0)) << x;
    SelectObject(dc.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
    DeleteObject(pattern);
}

// A source for the stretch tests: pixel (x, y) is RGB(x, y, 0), so each result names its source.
void Ramp(const MemoryDC& dc) {
    for (int y = 0; y < dc.Pixels().height; ++y)
        for (int x = 0; x < dc.Pixels().width; ++x) dc.Set(x, y, RGB(x, y, 0));
}

TEST(StretchBlt, GrowsByRepeatingPixelsAndMirrorsOnOppositeSigns) {
    MemoryDC src(3, 2, false), dest(6, 4, false);
    Ramp(src);
    ASSERT_TRUE(StretchBlt(dest.dc, 0, 0, 6, 4, src.dc, 0, 0, 3, 2, SRCCOPY));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(dest.At(x, y), RGB(x / 2, y / 2, 0)) << x << "," << y;
    // Negative destination extents run back from the position: both axes flipped.
    ASSERT_TRUE(StretchBlt(dest.dc, 6, 4, -6, -4, src.dc, 0, 0, 3, 2, SRCCOPY));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(dest.At(x, y), RGB(2 - x / 2, 1 - y / 2, 0)) << x << "," << y;
    // Equal sizes with a mirrored source: a flip without scaling.
    MemoryDC same(3, 2, false);
    ASSERT_TRUE(StretchBlt(same.dc, 0, 0, 3, 2, src.dc, 3, 0, -3, 2, SRCCOPY));
    for (int x = 0; x < 3; ++x) EXPECT_EQ(same.At(x, 0), RGB(2 - x, 0, 0)) << x;
}

TEST(StretchBlt, ShrinkingCombinesDroppedPixelsAsTheStretchModeSays) {
    // A monochrome source of alternating columns, halved: AND keeps black, OR keeps white.
    MemoryDC src(8, 2, true);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x) src.Set(x, y, x % 2 ? RGB(255, 255, 255) : RGB(0, 0, 0));
    struct Case {
        int mode;
        COLORREF expected;
    } cases[] = {
        {BLACKONWHITE, RGB(0, 0, 0)},
        {WHITEONBLACK, RGB(255, 255, 255)},
        {COLORONCOLOR, RGB(0, 0, 0)},  // the first of each pair is kept
    };
    for (const Case& c : cases) {
        MemoryDC dest(4, 1, true, c.expected ^ 0xFFFFFF);  // the opposite, so a blit that did nothing shows
        SetStretchBltMode(dest.dc, c.mode);
        ASSERT_TRUE(StretchBlt(dest.dc, 0, 0, 4, 1, src.dc, 0, 0, 8, 2, SRCCOPY));
        for (int x = 0; x < 4; ++x) EXPECT_EQ(dest.At(x, 0), c.expected) << "mode " << c.mode << " x " << x;
    }
    // Colour to colour by half: COLORONCOLOR samples every other source pixel.
    MemoryDC ramp(8, 4, false), half(4, 2, false);
    Ramp(ramp);
    SetStretchBltMode(half.dc, COLORONCOLOR);
    ASSERT_TRUE(StretchBlt(half.dc, 0, 0, 4, 2, ramp.dc, 0, 0, 8, 4, SRCCOPY));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(half.At(x, y), RGB(2 * x, 2 * y, 0)) << x << "," << y;
}

TEST(StretchBlt, LeavesPixelsWithoutASourceAlone) {
    MemoryDC src(2, 2, false), dest(8, 2, false, RGB(50, 50, 50));
    Ramp(src);
    // Source columns 1..4 asked for, of which only column 1 exists: destination 0..1 only.
    ASSERT_TRUE(StretchBlt(dest.dc, 0, 0, 8, 2, src.dc, 1, 0, 4, 2, SRCCOPY));
    for (int x = 0; x < 8; ++x) EXPECT_EQ(dest.At(x, 0), x < 2 ? RGB(1, 0, 0) : RGB(50, 50, 50)) << x;
}

}  // namespace
