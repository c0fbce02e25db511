// placeholder replaced by the bitmap work
#include "gdi/objects.h"
#include "gdi/dc.h"
using namespace zq::gdi;
HBITMAP CreateCompatibleBitmap(HDC handle, int w, int h) {
    DeviceContext* dc = FindDC(handle);
    SurfaceFormat f = dc && dc->surface && dc->surface->mono() ? SurfaceFormat::Mono : SurfaceFormat::Color;
    return AddBitmap(MakeSurface(w, h, f));
}
