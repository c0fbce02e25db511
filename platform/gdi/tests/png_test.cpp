// PNG output: pixels survive the round trip, monochrome stays one bit deep, what a DC
// writes is what it shows, and a failed write leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "gdi/dc.h"
#include "gdi/objects.h"
#include "gdi/png.h"
#include "png_reader.h"
#include "testsupport/temp_root.h"
#include "windows.h"

namespace {

using namespace zq::gdi;
namespace fs = std::filesystem;
using zq::test::ReadPng;

// Every pixel different, every channel used, so a swapped channel or a shifted row shows.
std::shared_ptr<Surface> Gradient(int width, int height, SurfaceFormat format) {
    auto s = MakeSurface(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            s->Row(y)[x] = s->mono() ? ((x * 7 + y * 3) % 5 < 2 ? kWhite : kBlack)
                                     : uint32_t(x * 37 + 5) % 256 << 16 | uint32_t(y * 61 + 9) % 256 << 8 |
                                           uint32_t(x * y + 1) % 256;
    return s;
}

void ExpectSamePixels(const Surface& s, const zq::test::PngPicture& p, int left = 0, int top = 0) {
    ASSERT_TRUE(p.ok);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) ASSERT_EQ(p.At(x, y), s.At(left + x, top + y)) << x << "," << y;
}

std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class PngFile : public ::testing::Test {
protected:
    zq::test::TempRoot temp;
    std::string Path(const char* name) const { return temp.dir() + "/" + name; }
};

TEST_F(PngFile, ColourAndMonochromeReadBackPixelForPixel) {
    struct Case {
        SurfaceFormat format;
        int width, height;
        int bitDepth, colorType;
    };
    // Monochrome widths that do not fill their last byte, and one that does.
    const Case cases[] = {{SurfaceFormat::Color, 13, 7, 8, PNG_COLOR_TYPE_RGB},
                          {SurfaceFormat::Color, 1, 1, 8, PNG_COLOR_TYPE_RGB},
                          {SurfaceFormat::Mono, 11, 5, 1, PNG_COLOR_TYPE_GRAY},
                          {SurfaceFormat::Mono, 16, 3, 1, PNG_COLOR_TYPE_GRAY},
                          {SurfaceFormat::Mono, 1, 2, 1, PNG_COLOR_TYPE_GRAY}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " bits " << c.bitDepth);
        auto s = Gradient(c.width, c.height, c.format);
        ASSERT_TRUE(WritePng(*s, Path("out.png")));  // each case replaces the last file
        auto p = ReadPng(Path("out.png"));
        ASSERT_TRUE(p.ok);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        EXPECT_EQ(p.bitDepth, c.bitDepth);
        EXPECT_EQ(p.colorType, c.colorType);
        ExpectSamePixels(*s, p);
    }
    EXPECT_EQ(Entries(temp.dir()), (std::vector<std::string>{"out.png", "root"})) << "no temporary file stays";
}

TEST_F(PngFile, AFailedWriteLeavesNothingBehind) {
    auto s = Gradient(4, 4, SurfaceFormat::Color);
    EXPECT_FALSE(WritePng(*s, Path("missing/out.png")));
    HBITMAP bm = AddBitmap(s);
    EXPECT_FALSE(ZqSaveBitmapAsPng(bm, Path("missing/out.png").c_str()));
    DeleteObject(bm);
    // The encoding works but the rename cannot replace a directory: the temporary goes.
    fs::create_directory(Path("adir"));
    EXPECT_FALSE(WritePng(*s, Path("adir")));
    EXPECT_FALSE(WritePng(*s, Path("trailing/")));
    EXPECT_EQ(Entries(temp.dir()), (std::vector<std::string>{"adir", "root"}));
    EXPECT_TRUE(fs::is_empty(Path("adir")));
}

TEST_F(PngFile, ADcWritesWhatItShows) {
    // A memory DC: its whole bitmap.
    auto bits = Gradient(6, 4, SurfaceFormat::Color);
    HBITMAP bm = AddBitmap(bits);
    HDC mem = CreateCompatibleDC(HDC());
    HGDIOBJ old = SelectObject(mem, bm);
    ASSERT_TRUE(ZqSaveDCAsPng(mem, Path("mem.png").c_str()));
    auto p = ReadPng(Path("mem.png"));
    EXPECT_EQ(p.width, 6);
    EXPECT_EQ(p.height, 4);
    ExpectSamePixels(*bits, p);
    // A fresh memory DC shows its 1 x 1 monochrome bitmap.
    HDC fresh = CreateCompatibleDC(HDC());
    ASSERT_TRUE(ZqSaveDCAsPng(fresh, Path("fresh.png").c_str()));
    p = ReadPng(Path("fresh.png"));
    EXPECT_EQ(p.width, 1);
    EXPECT_EQ(p.bitDepth, 1);
    DeleteDC(fresh);

    // A window DC: only its client area inside the top-level surface, cut at the
    // surface's edge where it reaches past it.
    auto top = Gradient(20, 10, SurfaceFormat::Color);
    HDC win = CreateSurfaceDC(DcKind::Window, top, {3, 2}, {5, 4}, std::nullopt);
    ASSERT_TRUE(ZqSaveDCAsPng(win, Path("win.png").c_str()));
    p = ReadPng(Path("win.png"));
    EXPECT_EQ(p.width, 5);
    EXPECT_EQ(p.height, 4);
    ExpectSamePixels(*top, p, 3, 2);
    HDC edge = CreateSurfaceDC(DcKind::Window, top, {17, 8}, {5, 4}, std::nullopt);
    ASSERT_TRUE(ZqSaveDCAsPng(edge, Path("edge.png").c_str()));
    p = ReadPng(Path("edge.png"));
    EXPECT_EQ(p.width, 3);
    EXPECT_EQ(p.height, 2);
    ExpectSamePixels(*top, p, 17, 8);
    HDC outside = CreateSurfaceDC(DcKind::Window, top, {30, 0}, {5, 4}, std::nullopt);
    EXPECT_FALSE(ZqSaveDCAsPng(outside, Path("outside.png").c_str()));

    // A bitmap on its own, and what cannot be written.
    ASSERT_TRUE(ZqSaveBitmapAsPng(bm, Path("bm.png").c_str()));
    ExpectSamePixels(*bits, ReadPng(Path("bm.png")));
    HDC info = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_TRUE(info);
    EXPECT_FALSE(ZqSaveDCAsPng(info, Path("info.png").c_str()));
    EXPECT_FALSE(ZqSaveDCAsPng(HDC(), Path("none.png").c_str()));
    EXPECT_FALSE(ZqSaveBitmapAsPng(HBITMAP(), Path("none.png").c_str()));
    EXPECT_FALSE(ZqSaveBitmapAsPng(HBITMAP(GetStockObject(BLACK_PEN)), Path("none.png").c_str()));
    EXPECT_FALSE(ZqSaveDCAsPng(mem, nullptr));
    EXPECT_FALSE(fs::exists(Path("info.png")) || fs::exists(Path("none.png")) || fs::exists(Path("outside.png")));

    for (HDC dc : {info, win, edge, outside}) DeleteDC(dc);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bm);
}

}  // namespace
