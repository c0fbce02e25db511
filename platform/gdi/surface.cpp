// Allocation of surfaces with checked sizes.
#include "gdi/surface.h"

namespace zq::gdi {

std::shared_ptr<Surface> MakeSurface(int width, int height, SurfaceFormat format, uint32_t fill) {
    if (width <= 0 || height <= 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) return nullptr;
    auto s = std::make_shared<Surface>();
    s->width = width;
    s->height = height;
    s->format = format;
    s->pixels.assign(static_cast<size_t>(width) * height, format == SurfaceFormat::Mono ? MonoPixel(fill) : fill);
    return s;
}

}  // namespace zq::gdi
