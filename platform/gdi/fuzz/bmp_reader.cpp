// Fuzz target: arbitrary bytes as a .bmp file and as a packed DIB. The reader must refuse
// or decode without reading outside the input, and a decoded picture has every pixel.
#include <cstddef>
#include <cstdint>

#include "gdi/dib.h"

using namespace zq::gdi;

namespace {

void CheckDecoded(bool ok, const Dib& dib) {
    if (!ok) return;
    const DibFormat& f = dib.format;
    if (f.width <= 0 || f.height <= 0 || dib.pixels.size() != static_cast<size_t>(f.width) * f.height)
        __builtin_trap();
    for (uint32_t p : dib.pixels)
        if (p > 0xFFFFFF) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Dib file;
    CheckDecoded(ParseBmpFile(data, size, file), file);
    Dib packed;
    CheckDecoded(ParseDib(data, size, packed), packed);
    if (size > 14) {
        Dib inner;  // what a bitmap resource made from the same file would hold
        CheckDecoded(ParseDib(data + 14, size - 14, inner), inner);
        DibFormat f;
        ReadDibFormat(data + 14, size - 14, DIB_PAL_COLORS, f);
    }
    return 0;
}
