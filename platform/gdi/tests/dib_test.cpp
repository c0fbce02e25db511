// Device-independent bitmaps: every header form and depth decodes to the right pixels in
// both row orders, damaged data is refused, and CreateDIBitmap, SetDIBits and
// SetDIBitsToDevice put the pixels where they belong.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "gdi/dc.h"
#include "gdi/dib.h"
#include "gdi/objects.h"
#include "windows.h"

namespace {

using zq::gdi::Dib;
using zq::gdi::ParseDib;
using Bytes = std::vector<uint8_t>;
using Picture = std::vector<std::vector<uint32_t>>;  // rows top-down: indices, or 0xRRGGBB at 24 bits

void Put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}
void Put32(Bytes& b, size_t at, uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}
void Add16(Bytes& b, uint32_t v) {
    b.resize(b.size() + 2);
    Put16(b, b.size() - 2, v);
}
void Add32(Bytes& b, uint32_t v) {
    b.resize(b.size() + 4);
    Put32(b, b.size() - 4, v);
}

// Stored rows (bottom-up unless topDown), each padded to a DWORD.
Bytes PackRows(const Picture& rows, int bits, bool topDown) {
    Bytes out;
    for (size_t k = 0; k < rows.size(); ++k) {
        const auto& row = rows[topDown ? k : rows.size() - 1 - k];
        Bytes line;
        unsigned acc = 0, n = 0;
        for (uint32_t v : row) {
            if (bits == 24) {
                line.insert(line.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16)});
                continue;
            }
            acc = (acc << bits) | v;
            if ((n += bits) == 8) line.push_back(uint8_t(acc)), acc = 0, n = 0;
        }
        if (n) line.push_back(uint8_t(acc << (8 - n)));
        line.resize((line.size() + 3) / 4 * 4);
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

// A packed DIB with a 40-byte header; `table` holds 0xRRGGBB colours.
Bytes MakeDib(const Picture& rows, int bits, const std::vector<uint32_t>& table, bool topDown = false,
              uint32_t compression = BI_RGB, const Bytes* data = nullptr) {
    int height = static_cast<int>(rows.size()), width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    Bytes pixels = data ? *data : PackRows(rows, bits, topDown);
    Bytes b;
    for (uint32_t v : {40u, uint32_t(width), uint32_t(topDown ? -height : height)}) Add32(b, v);
    Add16(b, 1);
    Add16(b, bits);
    for (uint32_t v : {compression, uint32_t(pixels.size()), 0u, 0u, uint32_t(table.size()), 0u}) Add32(b, v);
    for (uint32_t c : table) Add32(b, c);  // 0x00RRGGBB is B, G, R, 0 in memory
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

const std::vector<uint32_t> kTable = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

// The pixels a picture of indices into kTable (or of colours) should decode to.
std::vector<uint32_t> Expected(const Picture& rows, bool indices) {
    std::vector<uint32_t> out;
    for (const auto& row : rows)
        for (uint32_t v : row) out.push_back(indices ? kTable[v] : v);
    return out;
}

TEST(DibReader, DecodesEveryDepthInBothRowOrders) {
    const Picture twoColours = {{1, 0, 1}, {0, 1, 1}}, indexed = {{0, 1, 2}, {3, 2, 1}},
                  direct = {{0x102030, 0xA0B0C0, 0xFFFFFF}, {0x010203, 0x000000, 0x7F8081}};
    struct Case {
        int bits;
        const Picture* picture;
    } cases[] = {{1, &twoColours}, {4, &indexed}, {8, &indexed}, {24, &direct}};
    for (const Case& c : cases)
        for (bool topDown : {false, true}) {
            std::vector<uint32_t> table = c.bits == 24 ? std::vector<uint32_t>{}
                                          : c.bits == 1 ? std::vector<uint32_t>{kTable[0], kTable[1]}
                                                        : kTable;
            Bytes dib = MakeDib(*c.picture, c.bits, table, topDown);
            Dib out;
            ASSERT_TRUE(ParseDib(dib.data(), dib.size(), out)) << c.bits << " bits, top-down " << topDown;
            EXPECT_EQ(out.format.width, 3);
            EXPECT_EQ(out.format.height, 2);
            EXPECT_EQ(out.pixels, Expected(*c.picture, c.bits <= 8)) << c.bits << " bits, top-down " << topDown;
        }
}

TEST(DibReader, ReadsCoreHeadersMasksAndTheLongerHeaders) {
    // A BITMAPCOREHEADER with a table of RGBTRIPLEs, a full 16-colour one.
    Bytes core;
    for (uint32_t v : {12u}) Add32(core, v);
    for (uint32_t v : {2u, 1u, 1u, 4u}) Add16(core, v);
    for (int i = 0; i < 16; ++i) core.insert(core.end(), {uint8_t(i), uint8_t(0), uint8_t(0x80)});
    core.insert(core.end(), {0x1F, 0, 0, 0});
    Dib out;
    ASSERT_TRUE(ParseDib(core.data(), core.size(), out));
    EXPECT_EQ(out.pixels, (std::vector<uint32_t>{0x800001, 0x80000F}));

    // 16 bits: 5-5-5 without masks, and 5-6-5 masks after a 40-byte header.
    const Bytes twoPixels = {0x00, 0x7C, 0x1F, 0x00};  // 0x7C00 and 0x001F
    Bytes rgb555 = MakeDib({{0, 0}}, 16, {}, false, BI_RGB, &twoPixels);
    ASSERT_TRUE(ParseDib(rgb555.data(), rgb555.size(), out));
    EXPECT_EQ(out.pixels, (std::vector<uint32_t>{0xFF0000, 0x0000FF}));
    const Bytes redGreen = {0x00, 0xF8, 0xE0, 0x07};  // 0xF800 and 0x07E0
    Bytes rgb565 = MakeDib({{0, 0}}, 16, {0xF800, 0x07E0, 0x001F}, false, zq::gdi::kBiBitfields, &redGreen);
    Put32(rgb565, 32, 0);  // the three masks are no colour table
    ASSERT_TRUE(ParseDib(rgb565.data(), rgb565.size(), out));
    EXPECT_EQ(out.pixels, (std::vector<uint32_t>{0xFF0000, 0x00FF00}));

    // A 124-byte header carries its masks inside; here blue and red swapped.
    const Bytes lowByte = {0xFF, 0, 0, 0};
    Bytes v5 = MakeDib({{0}}, 32, {}, false, zq::gdi::kBiBitfields, &lowByte);
    Bytes header(v5.begin(), v5.begin() + 40), pixel(v5.begin() + 40, v5.end());
    header.resize(124);
    Put32(header, 0, 124);
    Put32(header, 40, 0x0000FF);
    Put32(header, 44, 0x00FF00);
    Put32(header, 48, 0xFF0000);
    header.insert(header.end(), pixel.begin(), pixel.end());
    ASSERT_TRUE(ParseDib(header.data(), header.size(), out));
    EXPECT_EQ(out.pixels, (std::vector<uint32_t>{0xFF0000}));
}

TEST(DibReader, IndicesBeyondTheTableAreBlack) {
    Bytes dib = MakeDib({{1, 3}}, 4, {0x123456, 0xABCDEF});
    Dib out;
    ASSERT_TRUE(ParseDib(dib.data(), dib.size(), out));
    EXPECT_EQ(out.pixels, (std::vector<uint32_t>{0xABCDEF, 0x000000}));
}

TEST(DibReader, DecodesRunLengthData) {
    // RLE8, 4 x 3 bottom-up: the bottom row a run, the middle one absolute (padded to a
    // word), the top one a delta right by two and a run of one; then end of bitmap.
    const Bytes rle8 = {3, 1, 0, 0, 0, 3, 2, 3, 1, 0, 0, 0, 0, 2, 2, 0, 1, 1, 0, 1};
    Bytes dib = MakeDib({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, 8, kTable, false, BI_RLE8, &rle8);
    Dib out;
    ASSERT_TRUE(ParseDib(dib.data(), dib.size(), out));
    EXPECT_EQ(out.pixels, (std::vector<uint32_t>{0, 0, 0xFF0000, 0,               // top: after the delta
                                                 0x00FF00, 0x0000FF, 0xFF0000, 0,  // absolute
                                                 0xFF0000, 0xFF0000, 0xFF0000, 0}));
    // RLE4: a run alternates its two nibbles; absolute nibbles; runs past the width are cut.
    const Bytes rle4 = {5, 0x12, 0, 0, 0, 3, 0x32, 0x10, 0, 1};
    dib = MakeDib({{0, 0, 0, 0}, {0, 0, 0, 0}}, 4, kTable, false, BI_RLE4, &rle4);
    ASSERT_TRUE(ParseDib(dib.data(), dib.size(), out));
    EXPECT_EQ(out.pixels, (std::vector<uint32_t>{0x0000FF, 0x00FF00, 0xFF0000, 0,
                                                 0xFF0000, 0x00FF00, 0xFF0000, 0x00FF00}));
}

TEST(DibReader, RefusesDamagedHeadersAndShortData) {
    const Bytes good = MakeDib({{0, 1, 2}, {3, 2, 1}}, 4, kTable);
    ASSERT_TRUE([&] { Dib d; return ParseDib(good.data(), good.size(), d); }());
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {"header size 41", [](Bytes& b) { Put32(b, 0, 41); }},
        {"header size 64", [](Bytes& b) { Put32(b, 0, 64); }},
        {"header cut short", [](Bytes& b) { b.resize(20); }},
        {"nothing at all", [](Bytes& b) { b.clear(); }},
        {"two planes", [](Bytes& b) { Put16(b, 12, 2); }},
        {"7 bits a pixel", [](Bytes& b) { Put16(b, 14, 7); }},
        {"RLE8 on 4 bits", [](Bytes& b) { Put32(b, 16, BI_RLE8); }},
        {"unknown compression", [](Bytes& b) { Put32(b, 16, 9); }},
        {"bitfields on 4 bits", [](Bytes& b) { Put32(b, 16, zq::gdi::kBiBitfields); }},
        {"zero width", [](Bytes& b) { Put32(b, 4, 0); }},
        {"negative width", [](Bytes& b) { Put32(b, 4, uint32_t(-3)); }},
        {"zero height", [](Bytes& b) { Put32(b, 8, 0); }},
        {"huge width", [](Bytes& b) { Put32(b, 4, zq::gdi::kMaxSurfaceSide + 1); }},
        {"huge top-down height", [](Bytes& b) { Put32(b, 8, uint32_t(-(zq::gdi::kMaxSurfaceSide + 1))); }},
        {"most negative height", [](Bytes& b) { Put32(b, 8, uint32_t(INT_MIN)); }},
        {"largest sides", [](Bytes& b) { Put32(b, 4, 0x7FFFFFFF), Put32(b, 8, 0x7FFFFFFF); }},
        {"17 colours on 4 bits", [](Bytes& b) { Put32(b, 32, 17), b.insert(b.begin() + 56, 13 * 4, 0); }},
        {"table beyond the data", [](Bytes& b) { Put32(b, 32, 16), b.resize(40 + 4 * 15); }},
        {"pixels one byte short", [](Bytes& b) { b.pop_back(); }},
        {"top-down RLE", [](Bytes& b) { Put32(b, 16, BI_RLE4), Put32(b, 8, uint32_t(-2)); }},
        {"RLE larger than the data", [](Bytes& b) { Put32(b, 16, BI_RLE4), Put32(b, 20, 1000); }},
    };
    for (const Case& c : cases) {
        Bytes b = good;
        c.damage(b);
        Dib out;
        EXPECT_FALSE(ParseDib(b.data(), b.size(), out)) << c.what;
    }
}

// The packed DIB behind a file header whose pixel offset is `offBits` (0: right after the table).
Bytes MakeBmpFile(const Bytes& dib, size_t tableEnd, uint32_t offBits, size_t gap = 0) {
    Bytes file = {'B', 'M'};
    Add32(file, uint32_t(14 + dib.size() + gap));
    Add32(file, 0);
    Add32(file, offBits ? offBits : uint32_t(14 + tableEnd + gap));
    file.insert(file.end(), dib.begin(), dib.begin() + tableEnd);
    file.insert(file.end(), gap, 0xEE);
    file.insert(file.end(), dib.begin() + tableEnd, dib.end());
    return file;
}

TEST(BmpFile, PixelsStartWhereTheFileHeaderSays) {
    const Bytes dib = MakeDib({{1, 2}}, 8, kTable);
    const size_t tableEnd = 40 + 4 * kTable.size();
    Dib out;
    Bytes file = MakeBmpFile(dib, tableEnd, 0, 6);  // six bytes between the table and the pixels
    ASSERT_TRUE(zq::gdi::ParseBmpFile(file.data(), file.size(), out));
    EXPECT_EQ(out.pixels, (std::vector<uint32_t>{0xFF0000, 0x00FF00}));
    struct Case {
        const char* what;
        Bytes file;
    } cases[] = {
        {"not BM", [&] { Bytes f = MakeBmpFile(dib, tableEnd, 0); f[1] = 'A'; return f; }()},
        {"pixels inside the table", MakeBmpFile(dib, tableEnd, uint32_t(14 + tableEnd - 4))},
        {"pixels beyond the file", MakeBmpFile(dib, tableEnd, 5000)},
        {"file header alone", Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_FALSE(zq::gdi::ParseBmpFile(c.file.data(), c.file.size(), out)) << c.what;
}

const BITMAPINFO* Info(const Bytes& dib) { return reinterpret_cast<const BITMAPINFO*>(dib.data()); }
const BITMAPINFOHEADER* Header(const Bytes& dib) { return &Info(dib)->bmiHeader; }
const uint8_t* BitsOf(const Bytes& dib, size_t tableEntries) { return dib.data() + 40 + 4 * tableEntries; }
const zq::gdi::Surface& PixelsOf(HBITMAP b) { return *zq::gdi::FindBitmap(b)->surface; }

TEST(CreateDIBitmap, MakesABitmapCompatibleWithTheDC) {
    // Dark red, light grey, green, blue: monochrome takes the nearest of black and white.
    const std::vector<uint32_t> table = {0x800000, 0xC0C0C0, 0x00FF00, 0x0000FF};
    const Bytes dib = MakeDib({{0, 1}, {2, 3}}, 4, table);
    HBITMAP colour = CreateDIBitmap(HDC(), Header(dib), CBM_INIT, BitsOf(dib, 4), Info(dib), DIB_RGB_COLORS);
    ASSERT_TRUE(colour);
    EXPECT_FALSE(PixelsOf(colour).mono());
    EXPECT_EQ(PixelsOf(colour).pixels, (std::vector<uint32_t>{0x800000, 0xC0C0C0, 0x00FF00, 0x0000FF}));
    HDC memory = CreateCompatibleDC(HDC());  // holds a monochrome bitmap
    HBITMAP mono = CreateDIBitmap(memory, Header(dib), CBM_INIT, BitsOf(dib, 4), Info(dib), DIB_RGB_COLORS);
    ASSERT_TRUE(mono);
    EXPECT_TRUE(PixelsOf(mono).mono());
    EXPECT_EQ(PixelsOf(mono).pixels, (std::vector<uint32_t>{0x000000, 0xFFFFFF, 0x000000, 0x000000}));
    // Without CBM_INIT the size comes from the header and the pixels stay black.
    HBITMAP blank = CreateDIBitmap(HDC(), Header(dib), 0, nullptr, nullptr, DIB_RGB_COLORS);
    ASSERT_TRUE(blank);
    EXPECT_EQ(PixelsOf(blank).pixels, std::vector<uint32_t>(4, 0));
    // DIB_PAL_COLORS: the table holds WORD indices into the 16-colour palette.
    Bytes pal = MakeDib({{0, 1}}, 1, {});
    Put32(pal, 32, 2);
    pal.insert(pal.begin() + 40, {9, 0, 12, 0});
    HBITMAP fromPalette = CreateDIBitmap(HDC(), Header(pal), CBM_INIT, pal.data() + 44, Info(pal), DIB_PAL_COLORS);
    ASSERT_TRUE(fromPalette);
    EXPECT_EQ(PixelsOf(fromPalette).pixels, (std::vector<uint32_t>{0xFF0000, 0x0000FF}));
    // A bad header, a missing one, and CBM_INIT without the bits.
    Bytes bad = dib;
    Put32(bad, 0, 39);
    EXPECT_FALSE(CreateDIBitmap(HDC(), Header(bad), CBM_INIT, BitsOf(dib, 4), Info(dib), DIB_RGB_COLORS));
    EXPECT_FALSE(CreateDIBitmap(HDC(), Header(dib), CBM_INIT, BitsOf(dib, 4), Info(bad), DIB_RGB_COLORS));
    EXPECT_FALSE(CreateDIBitmap(HDC(), nullptr, 0, nullptr, nullptr, DIB_RGB_COLORS));
    EXPECT_FALSE(CreateDIBitmap(HDC(), Header(dib), CBM_INIT, nullptr, Info(dib), DIB_RGB_COLORS));
    DeleteDC(memory);
    for (HBITMAP b : {colour, mono, blank, fromPalette}) EXPECT_TRUE(DeleteObject(b));
}

TEST(SetDIBits, SetsTheScanLinesGivenCountedFromTheBottom) {
    // One pixel a row, none black; stored bottom-up, so scan 0 is the last row.
    const Bytes dib = MakeDib({{1}, {2}, {3}, {1}}, 8, kTable);
    HBITMAP b = CreateBitmap(1, 4, 1, 32, nullptr);
    // Scans 1 and 2 (rows 2 and 1); the bits start at scan 1.
    EXPECT_EQ(SetDIBits(HDC(), b, 1, 2, BitsOf(dib, 4) + 4, Info(dib), DIB_RGB_COLORS), 2);
    EXPECT_EQ(PixelsOf(b).pixels, (std::vector<uint32_t>{0, kTable[2], kTable[3], 0}));
    // More lines than the DIB has from the start scan: only those it has.
    EXPECT_EQ(SetDIBits(HDC(), b, 3, 10, BitsOf(dib, 4) + 12, Info(dib), DIB_RGB_COLORS), 1);
    EXPECT_EQ(PixelsOf(b).At(0, 0), kTable[1]);
    EXPECT_EQ(SetDIBits(HDC(), b, 4, 1, BitsOf(dib, 4), Info(dib), DIB_RGB_COLORS), 0);
    EXPECT_EQ(SetDIBits(HDC(), HBITMAP(), 0, 1, BitsOf(dib, 4), Info(dib), DIB_RGB_COLORS), 0);
    DeleteObject(b);
}

TEST(SetDIBitsToDevice, DrawsTheSourceRectangleFromItsBottomLeftCorner) {
    // 3 x 4, pixel (x, y) top-down = table index y, with column 2 blue.
    Picture rows = {{0, 0, 3}, {1, 1, 3}, {2, 2, 3}, {3, 3, 3}};
    const Bytes dib = MakeDib(rows, 8, kTable);
    HDC dc = CreateCompatibleDC(HDC());
    HBITMAP b = CreateBitmap(6, 6, 1, 32, nullptr);
    SelectObject(dc, b);
    for (uint32_t& p : zq::gdi::FindDC(dc)->surface->pixels) p = 0x777777;
    SetWindowOrg(dc, 1, 0);  // logical (x, y) is device (x - 1, y)
    // Source: columns 1..2, rows 1..2 counted from the bottom, i.e. top-down rows 1 and 2.
    EXPECT_EQ(SetDIBitsToDevice(dc, 3, 1, 2, 2, 1, 1, 0, 4, BitsOf(dib, 4), Info(dib), DIB_RGB_COLORS), 4);
    const zq::gdi::Surface& s = *zq::gdi::FindDC(dc)->surface;
    EXPECT_EQ(s.At(2, 1), kTable[1]);
    EXPECT_EQ(s.At(3, 1), kTable[3]);
    EXPECT_EQ(s.At(2, 2), kTable[2]);
    EXPECT_EQ(s.At(1, 1), 0x777777u);
    EXPECT_EQ(s.At(2, 3), 0x777777u);
    // Only scan 0 handed over (the bottom row): the rest of the rectangle is left alone.
    for (uint32_t& p : zq::gdi::FindDC(dc)->surface->pixels) p = 0x777777;
    EXPECT_EQ(SetDIBitsToDevice(dc, 1, 0, 3, 4, 0, 0, 0, 1, BitsOf(dib, 4), Info(dib), DIB_RGB_COLORS), 1);
    EXPECT_EQ(s.At(0, 3), kTable[3]);
    EXPECT_EQ(s.At(0, 2), 0x777777u);
    // A top-down DIB counts the source rectangle from its top-left corner.
    const Bytes topDown = MakeDib(rows, 8, kTable, true);
    EXPECT_EQ(SetDIBitsToDevice(dc, 1, 0, 1, 1, 0, 1, 0, 4, BitsOf(topDown, 4), Info(topDown), DIB_RGB_COLORS), 4);
    EXPECT_EQ(s.At(0, 0), kTable[1]);
    EXPECT_EQ(SetDIBitsToDevice(HDC(), 0, 0, 1, 1, 0, 0, 0, 4, BitsOf(dib, 4), Info(dib), DIB_RGB_COLORS), 0);
    DeleteDC(dc);
    DeleteObject(b);
}

}  // namespace
