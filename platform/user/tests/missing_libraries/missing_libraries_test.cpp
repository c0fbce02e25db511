// The platform's picture and font code built as if libpng and fontconfig were not
// installed (this program names libraries that do not exist for them): every path that
// needs one fails the way its callers already handle, and nothing that needs neither is
// lost.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "gdi/font.h"
#include "gdi/font_files.h"
#include "gdi/png.h"
#include "user/input_internal.h"

namespace zq::user::test {
namespace {

// A PNG that libpng itself (linked into this program, unlike the code under test) reads.
std::vector<uint8_t> SomePng() {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = image.height = 2;
    image.format = PNG_FORMAT_RGB;
    const uint8_t pixels[12] = {0x11, 0x22, 0x33, 0x11, 0x22, 0x33, 0x11, 0x22, 0x33, 0x11, 0x22, 0x33};
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr)) return {};
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, nullptr)) return {};
    out.resize(size);
    return out;
}

// A 2 x 2 24-bit icon image with its mask: the header's height counts both.
std::vector<uint8_t> SomeDibIcon() {
    std::vector<uint8_t> dib(40 + 2 * 8 + 2 * 4, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) dib[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, 2);
    put32(8, 4);
    dib[12] = 1;   // planes
    dib[14] = 24;  // bits per pixel
    for (size_t row = 0; row < 2; ++row)
        for (size_t x = 0; x < 2; ++x) {
            dib[40 + row * 8 + x * 3] = 0x33;  // blue, green, red
            dib[40 + row * 8 + x * 3 + 1] = 0x22;
            dib[40 + row * 8 + x * 3 + 2] = 0x11;
        }
    return dib;  // the mask rows stay 0: opaque
}

TEST(WithoutLibpng, PngIconImagesAreUnreadableAndDibOnesAreNot) {
    testing::internal::CaptureStderr();  // quiet: the line saying libpng is missing
    const std::vector<uint8_t> png = SomePng();
    ASSERT_FALSE(png.empty());
    IconImage image;
    EXPECT_FALSE(DecodeIconImage(png.data(), png.size(), false, image));
    const std::vector<uint8_t> dib = SomeDibIcon();
    ASSERT_TRUE(DecodeIconImage(dib.data(), dib.size(), false, image));
    EXPECT_EQ(image.image->At(0, 0), 0x112233u);
    testing::internal::GetCapturedStderr();
}

TEST(WithoutLibpng, PicturesAreNotWrittenAndNoFileIsLeft) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "zq_missing_libpng";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto surface = gdi::MakeSurface(4, 4, gdi::SurfaceFormat::Color, 0x112233);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(gdi::WritePng(*surface, (dir / "a.png").string()));
    EXPECT_FALSE(gdi::WritePngAt(*surface, (dir / "b.png").c_str()));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    std::filesystem::remove_all(dir);
}

TEST(WithoutFontconfig, EveryFaceIsServedByItsLiberationFamily) {
    gdi::FontLocation at;
    LOGFONT probe{};
    if (!gdi::FindLiberationFile(gdi::Generic::Sans, probe, at)) GTEST_SKIP() << "fonts-liberation is not installed";
    struct Case {
        const char* face;
        BYTE pitchAndFamily;
        const char* family;
    } cases[] = {
        {"Arial", 0, "Liberation Sans"},
        {"MS Sans Serif", 0, "Liberation Sans"},
        {"Courier New", 0, "Liberation Mono"},
        // Other names need fontconfig: without it they fall back by pitch and family.
        {"DejaVu Sans", 0, "Liberation Sans"},
        {"DejaVu Serif", FF_ROMAN, "Liberation Serif"},
    };
    testing::internal::CaptureStderr();
    for (const Case& k : cases)
        for (int weight : {FW_NORMAL, FW_BOLD}) {
            SCOPED_TRACE(std::string(k.face) + " " + std::to_string(weight));
            LOGFONT lf{};
            lf.lfHeight = -12;
            lf.lfWeight = weight;
            lf.lfPitchAndFamily = k.pitchAndFamily;
            std::strncpy(lf.lfFaceName, k.face, LF_FACESIZE - 1);
            std::shared_ptr<gdi::FontFace> face = gdi::RealizeFont(lf);
            EXPECT_EQ(face->family, k.family);
            EXPECT_EQ(face->metrics.tmWeight, weight);
        }
    testing::internal::GetCapturedStderr();
}

}  // namespace
}  // namespace zq::user::test
