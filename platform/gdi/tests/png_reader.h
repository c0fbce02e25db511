// Reads a PNG file back for tests: its header fields and its pixels as 0x00RRGGBB.
#pragma once

#include <png.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace zq::test {

struct PngPicture {
    bool ok = false;
    int width = 0, height = 0;
    int bitDepth = 0, colorType = 0;  // as the file's header has them
    std::vector<uint32_t> pixels;     // rows top-down
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline PngPicture ReadPng(const std::string& path) {
    PngPicture p;
    // The header fields straight from the IHDR chunk, which always comes first.
    unsigned char head[26] = {};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return p;
    p.bitDepth = head[24];
    p.colorType = head[25];

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        png_image_free(&image);
        return p;
    }
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    p.pixels.resize(static_cast<size_t>(p.width) * p.height);
    for (size_t i = 0; i < p.pixels.size(); ++i)
        p.pixels[i] = uint32_t(bytes[3 * i]) << 16 | uint32_t(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
    p.ok = true;
    return p;
}

}  // namespace zq::test
