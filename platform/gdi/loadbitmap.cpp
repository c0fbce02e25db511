// LoadBitmap: a bitmap resource (a packed DIB) as a device-dependent bitmap.
#include <utility>

#include "gdi/dib.h"
#include "gdi/objects.h"
#include "win/kernel.h"

namespace {

using namespace zq::gdi;

// A two-colour DIB of black and white becomes a monochrome bitmap, so that programs can
// paint it through the text and background colours; every other DIB keeps its colours.
bool IsBlackAndWhite(const DibFormat& f) {
    if (f.bitCount != 1) return false;
    uint32_t c0 = f.colors.size() > 0 ? f.colors[0] : kBlack, c1 = f.colors.size() > 1 ? f.colors[1] : kBlack;
    return (c0 == kBlack && c1 == kWhite) || (c0 == kWhite && c1 == kBlack);
}

HBITMAP FromDib(Dib& dib) {
    bool mono = IsBlackAndWhite(dib.format);
    auto surface = MakeSurface(dib.format.width, dib.format.height, mono ? SurfaceFormat::Mono : SurfaceFormat::Color);
    if (!surface) return HBITMAP();
    surface->pixels = std::move(dib.pixels);  // the table's colours already say which pixels are white
    return AddBitmap(std::move(surface));
}

}  // namespace

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
    HRSRC found = FindResource(instance, name, RT_BITMAP);
    if (!found) return HBITMAP();
    HGLOBAL loaded = LoadResource(instance, found);
    const auto* data = static_cast<const uint8_t*>(LockResource(loaded));
    DWORD size = SizeofResource(instance, found);
    Dib dib;
    bool ok = data && ParseDib(data, size, dib);
    FreeResource(loaded);
    return ok ? FromDib(dib) : HBITMAP();
}
