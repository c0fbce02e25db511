// Screenshots: what an X window shows (the whole screen for the root), as a PNG file
// through the platform's PNG writer.
#include "x11/display.h"

#include "gdi/png.h"
#include "gdi/png_library.h"
#include "x11/connection.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace zq::x11 {

bool WriteXWindowAsPng(::Window xid, const std::string& nativePath) {
    Display* d = XConnection();
    if (!d || !gdi::libpng::Available()) return false;  // no PNG writer: no reason to read the screen
    const ::Window window = xid ? xid : DefaultRootWindow(d);
    XErrorTrap trap;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, window, &a) || a.map_state != IsViewable) return false;
    // The window's own pixels with those of its children, as the screen shows them.
    XImage* image = XGetImage(d, window, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                              AllPlanes, ZPixmap);
    if (!image) return false;
    std::shared_ptr<gdi::Surface> surface = gdi::MakeSurface(a.width, a.height, gdi::SurfaceFormat::Color);
    if (surface)
        for (int y = 0; y < a.height; ++y) {
            uint32_t* row = surface->Row(y);
            for (int x = 0; x < a.width; ++x) row[x] = static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
        }
    XDestroyImage(image);
    return surface && trap.Check() == 0 && gdi::WritePng(*surface, nativePath);
}

}  // namespace zq::x11
