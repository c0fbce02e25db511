// Writing a surface as a PNG file, for tests, screenshots and the sample sheet.
#pragma once

#include <string>

#include "gdi/surface.h"

namespace zq::gdi {

// 8-bit RGB for a colour surface, 1-bit grey (a set bit is white) for a monochrome one.
// The file is written beside the target and renamed over it, so a failure leaves the
// old file (or none) and no partial one. False on any failure.
bool WritePng(const Surface& surface, const std::string& nativePath);

}  // namespace zq::gdi
