// Cursors and icons: stock and resource ones behind their handles, the cursor shape the
// display is told, DrawIcon's transparency, and images read from icon data.
#include <fstream>
#include <iterator>

#include "gdi/png.h"
#include "input_fixture.h"
#include "kernel/module.h"
#include "user/input_internal.h"

namespace zq::user::test {
namespace {

class Cursors : public InputFixture {};

TEST_F(Cursors, StockCursorsAndIconsHaveOneHandleEach) {
    const HCURSOR arrow = LoadCursor(HINSTANCE(), IDC_ARROW);
    ASSERT_TRUE(arrow);
    EXPECT_EQ(LoadCursor(HINSTANCE(), IDC_ARROW), arrow);
    EXPECT_NE(LoadCursor(HINSTANCE(), IDC_IBEAM), arrow);
    // IDI_APPLICATION has IDC_ARROW's number, yet it is an icon.
    const HICON application = LoadIcon(HINSTANCE(), IDI_APPLICATION);
    ASSERT_TRUE(application);
    EXPECT_NE(application, arrow);
    EXPECT_FALSE(FindIcon(application)->cursor);
    EXPECT_TRUE(FindIcon(arrow)->cursor);
    for (LPCSTR id : {IDC_WAIT, IDC_CROSS, IDC_UPARROW, IDC_SIZE, IDC_ICON, IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE,
                      IDC_SIZENS})
        EXPECT_TRUE(LoadCursor(HINSTANCE(), id)) << LOWORD(id);
    for (LPCSTR id : {IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK}) EXPECT_TRUE(LoadIcon(HINSTANCE(), id));
    EXPECT_FALSE(LoadCursor(HINSTANCE(), MAKEINTRESOURCE(1)));
    EXPECT_FALSE(LoadIcon(HINSTANCE(), "APPLICATION"));
    // Destroying a stock picture leaves it in place.
    EXPECT_TRUE(DestroyCursor(arrow));
    EXPECT_TRUE(FindIcon(arrow));
}

TEST_F(Cursors, SetCursorReturnsThePreviousShapeAndTellsTheDisplayOfChanges) {
    const HCURSOR arrow = LoadCursor(HINSTANCE(), IDC_ARROW), beam = LoadCursor(HINSTANCE(), IDC_IBEAM);
    SetCursor(arrow);
    backend_->shapes.clear();
    EXPECT_EQ(SetCursor(beam), arrow);
    EXPECT_EQ(SetCursor(beam), beam);
    EXPECT_EQ(backend_->shapes, (std::vector<HCURSOR>{beam}));
    EXPECT_EQ(SetCursor(HCURSOR(0x7FFF)), HCURSOR());  // not a cursor: nothing changes
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_EQ(backend_->shapes, (std::vector<HCURSOR>{beam, HCURSOR(), beam}));
    EXPECT_EQ(SetCursor(arrow), beam);
}

TEST_F(Cursors, DrawIconLeavesThePixelsItsMaskKeeps) {
    HDC dc = CreateCompatibleDC(HDC());
    HBITMAP bitmap = CreateBitmap(40, 40, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, 40, 40};
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(dc, &all, green);
    EXPECT_TRUE(DrawIcon(dc, 4, 4, LoadIcon(HINSTANCE(), IDI_HAND)));
    EXPECT_EQ(GetPixel(dc, 4, 4), RGB(0, 255, 0));       // the icon's corner is transparent
    EXPECT_EQ(GetPixel(dc, 20, 8), RGB(255, 0, 0));      // the red disc
    EXPECT_EQ(GetPixel(dc, 20, 20), RGB(255, 255, 255));  // the white cross at its centre
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_FALSE(DrawIcon(dc, 0, 0, HICON(0x7FFF)));
    EXPECT_FALSE(DrawIcon(HDC(0x7FFF), 0, 0, LoadIcon(HINSTANCE(), IDI_HAND)));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteObject(green);
    DeleteDC(dc);
}

TEST_F(Cursors, ResourceIconsAreSharedByTheirLoadsAndTakeTheBestImage) {
    const HINSTANCE self = kernel::ProgramInstance();
    const HICON icon = LoadIcon(self, "TwoSizes");
    ASSERT_TRUE(icon);
    EXPECT_EQ(LoadIcon(self, "twosizes"), icon);
    const IconImage* image = FindIcon(icon);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->image->width, 32);
    // The 32 x 32 image is blue with its top-left corner clear; the 16 x 16 one is red.
    EXPECT_EQ(image->image->At(10, 10), 0x0000FFu);
    EXPECT_EQ(image->mask->At(10, 10), gdi::kBlack);
    EXPECT_EQ(image->mask->At(1, 1), gdi::kWhite);
    EXPECT_EQ(image->image->At(1, 1), gdi::kBlack);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_TRUE(FindIcon(icon));  // the second load still holds it
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(FindIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));

    const HCURSOR pointer = LoadCursor(self, "Pointer");
    ASSERT_TRUE(pointer);
    const IconImage* cursor = FindIcon(pointer);
    EXPECT_TRUE(cursor->cursor);
    EXPECT_EQ(cursor->hotspot.x, 5);
    EXPECT_EQ(cursor->hotspot.y, 7);
    EXPECT_EQ(cursor->mask->At(6, 8), gdi::kBlack);
    EXPECT_EQ(cursor->mask->At(0, 0), gdi::kWhite);
    EXPECT_TRUE(DestroyCursor(pointer));

    EXPECT_FALSE(LoadIcon(self, "Missing"));
    EXPECT_FALSE(LoadIcon(self, "Pointer"));  // a cursor, not an icon
    EXPECT_FALSE(LoadCursor(self, "TwoSizes"));
}

TEST(IconImages, PngDataIsReadAndScaledTo32By32) {
    auto surface = gdi::MakeSurface(16, 16, gdi::SurfaceFormat::Color, 0x112233);
    surface->Row(15)[15] = 0xABCDEF;
    const std::string path = testing::TempDir() + "zq_icon_image.png";
    ASSERT_TRUE(gdi::WritePng(*surface, path));
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> png{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::remove(path.c_str());

    IconImage image;
    ASSERT_TRUE(DecodeIconImage(png.data(), png.size(), false, image));
    ASSERT_EQ(image.image->width, 32);
    ASSERT_EQ(image.image->height, 32);
    EXPECT_EQ(image.image->At(0, 0), 0x112233u);
    EXPECT_EQ(image.image->At(31, 31), 0xABCDEFu);
    EXPECT_EQ(image.image->At(30, 30), 0xABCDEFu);
    EXPECT_EQ(image.image->At(29, 29), 0x112233u);
    EXPECT_EQ(image.mask->At(31, 31), gdi::kBlack);  // no alpha: opaque

    // Cut short, the data is refused.
    EXPECT_FALSE(DecodeIconImage(png.data(), png.size() / 2, false, image));
    EXPECT_FALSE(DecodeIconImage(png.data(), 3, true, image));  // no room for a hotspot
    const uint8_t header[40] = {40};
    EXPECT_FALSE(DecodeIconImage(header, sizeof header, false, image));
}

}  // namespace
}  // namespace zq::user::test
