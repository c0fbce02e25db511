// The level meter "zq_vu_h": how many of its segments a level lights, and their colours.
#pragma once

#include <windows.h>

namespace zq::widg {

inline constexpr int kVuSegmentPitch = 4;  // 3 pixels lit, 1 pixel gap

// Segments across an inner width (the meter less its 1-pixel edge).
int VuSegmentCount(int innerWidth);
// Segments lit by a level 0..255: none at 0, all at 255, rounded to the nearest.
int VuLitSegments(int level, int segments);
// The colour of segment i of n, lit or not: green, then yellow from 70 %, red from 85 %.
COLORREF VuSegmentColour(int i, int n, bool lit);

bool RegisterVuClass(HINSTANCE instance);

}  // namespace zq::widg
