// The text forms of the common settings: reading a colour or a position as the applets
// read them, and writing numbers in their "%d" or "%u" forms.
#pragma once

#include <windows.h>

namespace zq::frame {

inline constexpr COLORREF kDefaultDisplayColor = RGB(0, 255, 255);

// "0,128,255", "0 128 255": the first three numbers between commas and blanks, each
// modulo 256. A missing one is 0, or with `missingIsDefault` the default's component.
COLORREF ParseDisplayColor(const char* text, bool missingIsDefault);
// Each component becomes (c + 1) / 4: 255 gives 64.
COLORREF DimColor(COLORREF colour);
// x and y split like the colour, missing numbers 0, each read as a 16-bit signed value
// (a coordinate written as "%u" of -50, 65486, comes back as -50).
POINT ParsePosition(const char* text);

// Writes the numbers in `form` ("%d", "%u", "%d, %d", "%u %u %u" ...): a "%u" shows a
// value's 16 bits as a 16-bit program does.
void FormatNumbers(char* out, int outSize, const char* form, int a, int b = 0, int c = 0);

}  // namespace zq::frame
