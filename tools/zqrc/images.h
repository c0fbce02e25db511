// Pictures for BITMAP, ICON and CURSOR statements: .bmp and .png to DIBs, .ico and .cur
// split into their images, .png to a single-image icon with its mask from alpha.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zqrc {

// A fault in a picture file (the caller adds file and line).
struct ImageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A packed DIB (BITMAPINFOHEADER, colour table, bits) for an RT_BITMAP resource.
std::string BitmapFromFile(const std::string& path, const std::string& bytes);

struct IconImage {
    std::string data;  // an RT_ICON image, or an RT_CURSOR image with its hotspot first
    uint16_t width = 0, height = 0;  // in pixels
    uint8_t colorCount = 0;
    uint16_t planes = 1, bitCount = 0;
};

std::vector<IconImage> IconImagesFromFile(const std::string& path, const std::string& bytes, bool cursor);

}  // namespace zqrc
