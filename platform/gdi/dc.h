// Device contexts: where drawing goes, the attributes it is drawn with, and the clip.
//
// Coordinates pass through three spaces. Logical (what the program gives) becomes device
// (the DC's own pixels) by `device = logical - windowOrg + viewportOrg`; device becomes
// surface (the pixels of the target) by adding `surfaceOrigin`, which is where a window's
// client area lies inside its top-level window's backing surface (0, 0 for a memory DC).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "gdi/objects.h"
#include "gdi/region.h"
#include "gdi/surface.h"
#include "win/gdi.h"

namespace zq::gdi {

enum class DcKind : uint8_t { Memory, Window, Screen, Info };

// What SaveDC keeps and RestoreDC brings back.
struct DcState {
    HPEN pen;
    HBRUSH brush;
    HFONT font;
    HBITMAP bitmap;  // memory DCs only
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    int textExtra = 0;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    POINT position{0, 0};
    POINT windowOrg{0, 0};
    POINT viewportOrg{0, 0};
    POINT brushOrg{0, 0};
    // The program's clip (SelectClipRgn, IntersectClipRect …) in device coordinates;
    // none means the whole DC.
    std::optional<Region> clip;
};

struct DeviceContext {
    DcKind kind = DcKind::Memory;
    std::shared_ptr<Surface> surface;  // nullptr for an information context
    POINT surfaceOrigin{0, 0};
    // The window system's part of the clip (the window's visible area, during painting
    // its update region), in device coordinates; none means the whole surface.
    std::optional<Region> systemClip;
    // Device size that GetClipBox reports when no clip applies (a window's client size).
    SIZE deviceSize{0, 0};
    DcState state;
    std::vector<DcState> saved;
    uint16_t handle = 0;
    // Told when the DC draws, with the surface rectangle touched (a window's backend
    // pushes only what changed).
    std::function<void(const RECT&)> onDraw;
};

// The live DC behind a handle, or nullptr.
DeviceContext* FindDC(HDC dc);

// For the window system: a DC drawing into `surface` with the client area at `origin`,
// clipped to `systemClip` (device coordinates). The DC's objects are the stock defaults.
HDC CreateSurfaceDC(DcKind kind, std::shared_ptr<Surface> surface, POINT origin, SIZE deviceSize,
                    std::optional<Region> systemClip);
void SetSystemClip(HDC dc, std::optional<Region> systemClip);

// Coordinate helpers.
inline POINT ToDevice(const DcState& s, POINT p) {
    return {p.x - s.windowOrg.x + s.viewportOrg.x, p.y - s.windowOrg.y + s.viewportOrg.y};
}
inline POINT ToLogical(const DcState& s, POINT p) {
    return {p.x + s.windowOrg.x - s.viewportOrg.x, p.y + s.windowOrg.y - s.viewportOrg.y};
}
RECT ToDeviceRect(const DcState& s, const RECT& r);  // also orders the sides

// The pixels drawing may touch, in surface coordinates: the surface, the system clip
// and the program's clip together. Empty when nothing can be drawn.
Region SurfaceClip(const DeviceContext& dc);

// Tells the DC's observer that a surface rectangle was drawn into.
void NoteDrawn(DeviceContext& dc, const RECT& surfaceRect);

// Does a destination-only binary operation on a pixel.
uint32_t ApplyRop2(int rop2, uint32_t pen, uint32_t dest);

// The colour of a brush at a surface pixel, as that surface stores it; false for a null brush.
// Pattern brushes repeat every 8 pixels from the DC's brush origin.
struct BrushPaint {
    bool isNull = true;
    uint32_t solid = 0;                      // a solid brush's colour
    std::shared_ptr<const Surface> pattern;  // a pattern brush's 8 x 8, fitted to the surface
    uint32_t patternFore = 0, patternBack = 0;  // a monochrome pattern's 0 and 1 colours
    POINT origin{0, 0};  // surface position of the pattern's (0, 0)
    bool null() const { return isNull; }
    uint32_t At(int x, int y) const;
};
BrushPaint PaintOf(const DeviceContext& dc, HBRUSH brush);

}  // namespace zq::gdi
