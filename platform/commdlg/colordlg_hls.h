// Colours as the colour dialog shows them: hue, luminosity and saturation on the 0-240
// scale of its edit fields (hue 0-239), to and from red, green and blue.
#pragma once

#include "windows.h"

namespace zq::commdlg {

inline constexpr int kHlsMax = 240;
inline constexpr int kRgbMax = 255;
// The hue of a grey, which has none of its own.
inline constexpr int kGreyHue = kHlsMax * 2 / 3;

struct Hls {
    int hue = 0;  // 0 .. kHlsMax - 1
    int lum = 0;  // 0 .. kHlsMax
    int sat = 0;  // 0 .. kHlsMax
    friend bool operator==(const Hls&, const Hls&) = default;
};

Hls RgbToHls(COLORREF colour);
COLORREF HlsToRgb(const Hls& hls);

}  // namespace zq::commdlg
