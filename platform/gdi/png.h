// Writing a surface as a PNG file, for tests, screenshots and the sample sheet.
#pragma once

#include <string>

#include "gdi/surface.h"

namespace zq::gdi {

// 8-bit RGB for a colour surface, 1-bit grey (a set bit is white) for a monochrome one.
// The file is written beside the target and renamed over it, so a failure leaves the
// old file (or none) and no partial one. False on any failure.
bool WritePng(const Surface& surface, const std::string& nativePath);
// The same for the platform's Zq…AsPng functions, whose path is what a program has: a DOS
// path ("Z:\tmp\x.png", "C:\SHOTS\A.PNG") or a native one ("/tmp/x.png").
bool WritePngAt(const Surface& surface, const char* path);

}  // namespace zq::gdi
