// Hue, luminosity and saturation to and from red, green and blue, in integers rounded to
// the nearest, on the scales of the colour dialog (the usual hexcone model).
#include "commdlg/colordlg_hls.h"

#include <algorithm>

namespace zq::commdlg {
namespace {

// A component of the colour from the two levels of the model, at one hue.
int HueToComponent(int low, int high, int hue) {
    if (hue < 0) hue += kHlsMax;
    if (hue > kHlsMax) hue -= kHlsMax;
    const int sixth = kHlsMax / 6;
    if (hue < sixth) return low + ((high - low) * hue + sixth / 2) / sixth;
    if (hue < kHlsMax / 2) return high;
    if (hue < kHlsMax * 2 / 3) return low + ((high - low) * (kHlsMax * 2 / 3 - hue) + sixth / 2) / sixth;
    return low;
}

int Scale(int level) { return std::clamp((level * kRgbMax + kHlsMax / 2) / kHlsMax, 0, kRgbMax); }

}  // namespace

Hls RgbToHls(COLORREF colour) {
    const int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    const int high = std::max({r, g, b}), low = std::min({r, g, b});
    Hls out;
    out.lum = ((high + low) * kHlsMax + kRgbMax) / (2 * kRgbMax);
    if (high == low) {
        out.hue = kGreyHue;
        return out;
    }
    const int spread = high - low;
    out.sat = out.lum <= kHlsMax / 2 ? (spread * kHlsMax + (high + low) / 2) / (high + low)
                                     : (spread * kHlsMax + (2 * kRgbMax - high - low) / 2) / (2 * kRgbMax - high - low);
    const int sixth = kHlsMax / 6;
    const int dr = ((high - r) * sixth + spread / 2) / spread;
    const int dg = ((high - g) * sixth + spread / 2) / spread;
    const int db = ((high - b) * sixth + spread / 2) / spread;
    int hue = r == high ? db - dg : g == high ? kHlsMax / 3 + dr - db : 2 * kHlsMax / 3 + dg - dr;
    if (hue < 0) hue += kHlsMax;
    if (hue >= kHlsMax) hue -= kHlsMax;
    out.hue = hue;
    return out;
}

COLORREF HlsToRgb(const Hls& hls) {
    const int lum = std::clamp(hls.lum, 0, kHlsMax), sat = std::clamp(hls.sat, 0, kHlsMax);
    if (sat == 0) {
        const int grey = Scale(lum);
        return RGB(grey, grey, grey);
    }
    const int high = lum <= kHlsMax / 2 ? (lum * (kHlsMax + sat) + kHlsMax / 2) / kHlsMax
                                        : lum + sat - (lum * sat + kHlsMax / 2) / kHlsMax;
    const int low = 2 * lum - high;
    const int hue = std::clamp(hls.hue, 0, kHlsMax - 1);
    return RGB(Scale(HueToComponent(low, high, hue + kHlsMax / 3)), Scale(HueToComponent(low, high, hue)),
               Scale(HueToComponent(low, high, hue - kHlsMax / 3)));
}

}  // namespace zq::commdlg
