// Text painting shared by TextOut, ExtTextOut and DrawText: the DC's realized font, the
// width of a run of characters and the painting of one.
#pragma once

#include <string_view>

#include "gdi/dc.h"
#include "gdi/font.h"

namespace zq::gdi {

// The realized font selected into the DC, realized now if this is its first use.
const FontFace& SelectedFace(DeviceContext& dc);

// Pixels a run of cp1252 characters advances: each character's advance plus `extra`.
int RunWidth(const FontFace& face, std::string_view text, int extra);

// Paints the run's glyphs, underline and strike-out in the DC's text colour with the
// top-left of its cell at surface point `at`, only inside `clip`. Each character advances
// by dx[i] when dx is given, else by its advance plus `extra`. The background is the
// caller's.
void PaintRun(DeviceContext& dc, const FontFace& face, const Region& clip, POINT at, std::string_view text,
              const int* dx, int extra);

}  // namespace zq::gdi
