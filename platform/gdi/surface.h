// The pixel store every DC draws into: a bitmap's pixels, a window's backing surface.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "win/types.h"

namespace zq::gdi {

// A pixel is 0x00RRGGBB, the order of a 24-bit X11 visual, so a window's surface goes to
// the display without conversion. A monochrome surface holds only 0 and 0xFFFFFF: a set
// bit of the bitmap is white.
inline constexpr uint32_t kBlack = 0x000000;
inline constexpr uint32_t kWhite = 0xFFFFFF;

inline uint32_t PixelFromColor(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF ColorFromPixel(uint32_t p) {
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}
// The colour a monochrome surface takes for a colour: white for the light half.
inline uint32_t MonoPixel(uint32_t p) {
    unsigned sum = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
    return sum >= 384 ? kWhite : kBlack;
}

enum class SurfaceFormat : uint8_t { Color, Mono };

struct Surface {
    int width = 0;
    int height = 0;
    SurfaceFormat format = SurfaceFormat::Color;
    std::vector<uint32_t> pixels;  // rows top-down, width pixels each

    bool mono() const { return format == SurfaceFormat::Mono; }
    uint32_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
    const uint32_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
    uint32_t At(int x, int y) const { return Row(y)[x]; }
    // The pixel as this surface stores it.
    uint32_t Fit(uint32_t p) const { return mono() ? MonoPixel(p) : p; }
};

// Sizes above this on either side are refused: a bitmap from a file cannot ask for
// gigabytes, and width * height always fits an int.
inline constexpr int kMaxSurfaceSide = 16384;

// nullptr when a side is not positive or too large; pixels are set to `fill`.
std::shared_ptr<Surface> MakeSurface(int width, int height, SurfaceFormat format, uint32_t fill = kBlack);

}  // namespace zq::gdi
