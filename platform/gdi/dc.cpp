// Device contexts: creation, the objects selected into them, SaveDC and RestoreDC, and the
// derived clip that every primitive draws through.
#include "gdi/dc.h"

#include <cstring>
#include <limits>

#include "gdi/screen.h"
#include "kernel/handles.h"

namespace zq::gdi {
namespace {

using kernel::HandleKind;

// A clip that starts as "everything" before the program narrows it.
constexpr int kFar = std::numeric_limits<int>::max() / 4;
const RECT kEverything{-kFar, -kFar, kFar, kFar};

void HoldState(const DcState& s) {
    Hold(s.pen);
    Hold(s.brush);
    Hold(s.font);
    Hold(s.bitmap);
}

void ReleaseState(const DcState& s) {
    Release(s.pen);
    Release(s.brush);
    Release(s.font);
    Release(s.bitmap);
    if (Bitmap* b = FindBitmap(s.bitmap); b && b->holders == 0) b->selectedInto = 0;
}

DcState DefaultState(DcKind kind) {
    DcState s;
    s.pen = HPEN(GetStockObject(BLACK_PEN));
    s.brush = HBRUSH(GetStockObject(WHITE_BRUSH));
    s.font = HFONT(GetStockObject(SYSTEM_FONT));
    if (kind == DcKind::Memory) s.bitmap = DefaultBitmap();
    return s;
}

HDC AddDC(std::unique_ptr<DeviceContext> dc) {
    uint16_t h = kernel::AllocHandle(HandleKind::DeviceContext, dc.get());
    if (h == 0) return HDC();
    dc->handle = h;
    HoldState(dc->state);
    if (Bitmap* b = FindBitmap(dc->state.bitmap)) b->selectedInto = h;
    dc.release();
    return HDC(h);
}

DWORD PackPoint(POINT p) { return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y))); }

// Replaces one origin and returns the old one.
POINT SwapPoint(POINT& field, POINT value) {
    POINT old = field;
    field = value;
    return old;
}

// The program's clip, made explicit ("everything" when none was set), in device coordinates.
Region& ProgramClip(DeviceContext& dc) {
    if (!dc.state.clip) dc.state.clip = Region(kEverything);
    return *dc.state.clip;
}

// The value the clip functions return: the kind of region that drawing is now limited to.
int ClipComplexity(const DeviceContext& dc) { return SurfaceClip(dc).Complexity(); }

}  // namespace

DeviceContext* FindDC(HDC dc) {
    return kernel::Lookup<DeviceContext>(static_cast<uint16_t>(dc), HandleKind::DeviceContext);
}

HDC CreateSurfaceDC(DcKind kind, std::shared_ptr<Surface> surface, POINT origin, SIZE deviceSize,
                    std::optional<Region> systemClip) {
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = kind;
    dc->surface = std::move(surface);
    dc->surfaceOrigin = origin;
    dc->deviceSize = deviceSize;
    dc->systemClip = std::move(systemClip);
    dc->state = DefaultState(kind);
    return AddDC(std::move(dc));
}

void SetSystemClip(HDC handle, std::optional<Region> systemClip) {
    if (DeviceContext* dc = FindDC(handle)) dc->systemClip = std::move(systemClip);
}

RECT ToDeviceRect(const DcState& s, const RECT& r) {
    POINT a = ToDevice(s, {r.left, r.top}), b = ToDevice(s, {r.right, r.bottom});
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.x < b.x ? b.x : a.x, a.y < b.y ? b.y : a.y};
}

Region SurfaceClip(const DeviceContext& dc) {
    if (!dc.surface) return Region();
    Region clip(RECT{0, 0, dc.surface->width, dc.surface->height});
    auto narrow = [&](const Region& deviceRegion) {
        Region r = deviceRegion;
        r.Offset(dc.surfaceOrigin.x, dc.surfaceOrigin.y);
        clip.Intersect(r);
    };
    if (dc.kind == DcKind::Window)
        narrow(Region(RECT{0, 0, dc.deviceSize.cx, dc.deviceSize.cy}));
    if (dc.systemClip) narrow(*dc.systemClip);
    if (dc.state.clip) narrow(*dc.state.clip);
    return clip;
}

void NoteDrawn(DeviceContext& dc, const RECT& surfaceRect) {
    if (dc.onDraw) dc.onDraw(surfaceRect);
}

uint32_t ApplyRop2(int rop2, uint32_t p, uint32_t d) {
    switch (rop2) {
        case R2_COPYPEN: return p;
        case R2_XORPEN: return p ^ d;
        case R2_NOT: return ~d & 0xFFFFFF;
        case R2_NOP: return d;
        case R2_MASKPEN: return p & d;
        case R2_MERGEPEN: return p | d;
        default: break;
    }
    // The general case: rop2 - 1 is the truth table over (pen, destination), with bit
    // 2p + d giving the result for pen bit p and destination bit d.
    unsigned table = static_cast<unsigned>(rop2 - 1) & 0xF;
    uint32_t r = 0;
    if (table & 1) r |= ~p & ~d;
    if (table & 2) r |= ~p & d;
    if (table & 4) r |= p & ~d;
    if (table & 8) r |= p & d;
    return r & 0xFFFFFF;
}

uint32_t BrushPaint::At(int x, int y) const {
    if (!pattern) return solid;
    uint32_t v = pattern->At(((x - origin.x) % 8 + 8) % 8, ((y - origin.y) % 8 + 8) % 8);
    if (pattern->mono()) return v == kWhite ? patternBack : patternFore;
    return v;
}

BrushPaint PaintOf(const DeviceContext& dc, HBRUSH handle) {
    BrushPaint paint;
    Brush* b = FindBrush(handle);
    if (!b || b->style == BS_NULL || !dc.surface) return paint;
    const Surface& s = *dc.surface;
    paint.isNull = false;
    paint.solid = s.Fit(PixelFromColor(b->color));
    paint.patternFore = s.Fit(PixelFromColor(dc.state.textColor));
    paint.patternBack = s.Fit(PixelFromColor(dc.state.bkColor));
    paint.origin = {dc.state.brushOrg.x + dc.surfaceOrigin.x, dc.state.brushOrg.y + dc.surfaceOrigin.y};
    paint.pattern = b->pattern;
    if (b->pattern && !b->pattern->mono() && s.mono()) {
        // A colour pattern on a monochrome surface: each pixel to its nearest of the two.
        auto fitted = std::make_shared<Surface>(*b->pattern);
        for (uint32_t& v : fitted->pixels) v = MonoPixel(v);
        paint.pattern = std::move(fitted);
    }
    return paint;
}

}  // namespace zq::gdi

using namespace zq::gdi;

HDC CreateCompatibleDC(HDC) {
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DcKind::Memory;
    dc->state = DefaultState(DcKind::Memory);
    Bitmap* b = FindBitmap(dc->state.bitmap);
    dc->surface = b->surface;
    dc->deviceSize = {1, 1};
    return AddDC(std::move(dc));
}

HDC CreateDC(LPCSTR driver, LPCSTR, LPCSTR, const void FAR*) {
    if (!driver || strcasecmp(driver, "DISPLAY") != 0) return HDC();
    SIZE size = ScreenSize();
    return CreateSurfaceDC(DcKind::Screen, ScreenSurface(), {0, 0}, size, std::nullopt);
}

HDC CreateIC(LPCSTR driver, LPCSTR, LPCSTR, const void FAR*) {
    if (!driver || strcasecmp(driver, "DISPLAY") != 0) return HDC();
    return CreateSurfaceDC(DcKind::Info, nullptr, {0, 0}, ScreenSize(), std::nullopt);
}

BOOL DeleteDC(HDC handle) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) return FALSE;
    for (const DcState& s : dc->saved) ReleaseState(s);
    ReleaseState(dc->state);
    zq::kernel::FreeHandle(static_cast<uint16_t>(handle), zq::kernel::HandleKind::DeviceContext);
    delete dc;
    return TRUE;
}

int SaveDC(HDC handle) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) return 0;
    dc->saved.push_back(dc->state);
    HoldState(dc->state);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC handle, int level) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) return FALSE;
    int count = static_cast<int>(dc->saved.size());
    if (level < 0) level = count + 1 + level;
    if (level < 1 || level > count) return FALSE;
    // Drop the states saved after the one restored, then make it current.
    while (static_cast<int>(dc->saved.size()) > level) {
        ReleaseState(dc->saved.back());
        dc->saved.pop_back();
    }
    DcState restored = std::move(dc->saved.back());
    dc->saved.pop_back();
    DcState old = std::move(dc->state);
    dc->state = std::move(restored);  // its holds move with it
    ReleaseState(old);
    if (dc->kind == DcKind::Memory) {
        Bitmap* b = FindBitmap(dc->state.bitmap);
        if (b) {
            b->selectedInto = dc->handle;
            dc->surface = b->surface;
            dc->deviceSize = {b->surface->width, b->surface->height};
        }
    }
    return TRUE;
}

int GetDeviceCaps(HDC handle, int index) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) return 0;
    bool mono = dc->surface && dc->surface->mono();
    SIZE screen = ScreenSize();
    switch (index) {
        case HORZRES: return screen.cx;
        case VERTRES: return screen.cy;
        case HORZSIZE: return screen.cx * 254 / 960;  // millimetres at 96 pixels an inch
        case VERTSIZE: return screen.cy * 254 / 960;
        case BITSPIXEL: return mono ? 1 : 32;
        case PLANES: return 1;
        case NUMCOLORS: return mono ? 2 : -1;
        case NUMBRUSHES: return -1;
        case NUMPENS: return -1;
        case NUMFONTS: return 0;
        case LOGPIXELSX:
        case LOGPIXELSY: return 96;
        case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT;
        case SIZEPALETTE:
        case NUMRESERVED: return 0;
        case COLORRES: return 24;
        default: return 0;
    }
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
    DeviceContext* dc = FindDC(handle);
    GdiObject* o = FindObject(object);
    if (!dc || !o) return HGDIOBJ();
    DcState& s = dc->state;
    auto swap = [&](auto& slot) -> HGDIOBJ {
        using H = std::remove_reference_t<decltype(slot)>;
        HGDIOBJ old = slot;
        Hold(object);
        slot = H(object);
        Release(old);
        return old;
    };
    switch (o->type) {
        case ObjectType::Pen: return swap(s.pen);
        case ObjectType::Brush: return swap(s.brush);
        case ObjectType::Font: return swap(s.font);
        case ObjectType::Bitmap: {
            if (dc->kind != DcKind::Memory) return HGDIOBJ();
            auto* b = static_cast<Bitmap*>(o);
            if (b->selectedInto != 0 && b->selectedInto != dc->handle) return HGDIOBJ();  // in another DC
            HBITMAP old = s.bitmap;
            Hold(object);
            s.bitmap = HBITMAP(object);
            b->selectedInto = dc->handle;
            DcState released;  // holds nothing but the bitmap let go
            released.bitmap = old;
            ReleaseState(released);
            dc->surface = b->surface;
            dc->deviceSize = {b->surface->width, b->surface->height};
            return old;
        }
        case ObjectType::Region: {
            int kind = SelectClipRgn(handle, HRGN(object));
            return HGDIOBJ(kind);
        }
        case ObjectType::Palette: return object;
    }
    return HGDIOBJ();
}

HGDIOBJ GetCurrentObject(HDC handle, UINT type) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) return HGDIOBJ();
    switch (type) {
        case OBJ_PEN: return dc->state.pen;
        case OBJ_BRUSH: return dc->state.brush;
        case OBJ_FONT: return dc->state.font;
        case OBJ_BITMAP: return dc->state.bitmap;
        case OBJ_PAL: return GetStockObject(DEFAULT_PALETTE);
        default: return HGDIOBJ();
    }
}

// Attributes: each setter returns the old value, or the documented failure value for a
// handle that is no DC.
namespace {
template <class T, class Field>
T SetAttribute(HDC handle, Field DcState::*field, T value, T failure) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) return failure;
    T old = static_cast<T>(dc->state.*field);
    dc->state.*field = static_cast<Field>(value);
    return old;
}
template <class T, class Field>
T GetAttribute(HDC handle, Field DcState::*field, T failure) {
    DeviceContext* dc = FindDC(handle);
    return dc ? static_cast<T>(dc->state.*field) : failure;
}
}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF c) { return SetAttribute(dc, &DcState::textColor, c & 0xFFFFFF, CLR_INVALID); }
COLORREF GetTextColor(HDC dc) { return GetAttribute(dc, &DcState::textColor, CLR_INVALID); }
COLORREF SetBkColor(HDC dc, COLORREF c) { return SetAttribute(dc, &DcState::bkColor, c & 0xFFFFFF, CLR_INVALID); }
COLORREF GetBkColor(HDC dc) { return GetAttribute(dc, &DcState::bkColor, CLR_INVALID); }

int SetBkMode(HDC dc, int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return SetAttribute(dc, &DcState::bkMode, mode, 0);
}
int GetBkMode(HDC dc) { return GetAttribute(dc, &DcState::bkMode, 0); }

int SetROP2(HDC dc, int mode) {
    if (mode < R2_BLACK || mode > R2_WHITE) return 0;
    return SetAttribute(dc, &DcState::rop2, mode, 0);
}
int GetROP2(HDC dc) { return GetAttribute(dc, &DcState::rop2, 0); }

int SetPolyFillMode(HDC dc, int mode) {
    if (mode != ALTERNATE && mode != WINDING) return 0;
    return SetAttribute(dc, &DcState::polyFillMode, mode, 0);
}
int GetPolyFillMode(HDC dc) { return GetAttribute(dc, &DcState::polyFillMode, 0); }

int SetStretchBltMode(HDC dc, int mode) {
    if (mode < BLACKONWHITE || mode > COLORONCOLOR) return 0;
    return SetAttribute(dc, &DcState::stretchMode, mode, 0);
}
int GetStretchBltMode(HDC dc) { return GetAttribute(dc, &DcState::stretchMode, 0); }

UINT SetTextAlign(HDC dc, UINT align) { return SetAttribute(dc, &DcState::textAlign, align, static_cast<UINT>(0)); }
UINT GetTextAlign(HDC dc) { return GetAttribute(dc, &DcState::textAlign, static_cast<UINT>(0)); }
int SetTextCharacterExtra(HDC dc, int extra) { return SetAttribute(dc, &DcState::textExtra, extra, static_cast<int>(0x80000000)); }
int GetTextCharacterExtra(HDC dc) { return GetAttribute(dc, &DcState::textExtra, static_cast<int>(0x80000000)); }

COLORREF GetNearestColor(HDC handle, COLORREF c) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) return CLR_INVALID;
    c &= 0xFFFFFF;
    return dc->surface && dc->surface->mono() ? ColorFromPixel(MonoPixel(PixelFromColor(c))) : c;
}

int SetMapMode(HDC handle, int mode) { return FindDC(handle) && mode == MM_TEXT ? MM_TEXT : 0; }
int GetMapMode(HDC handle) { return FindDC(handle) ? MM_TEXT : 0; }

// Origins
namespace {
DWORD SetOrigin(HDC handle, POINT DcState::*field, POINT value, bool relative) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) return 0;
    POINT& f = dc->state.*field;
    if (relative) value = {f.x + value.x, f.y + value.y};
    return PackPoint(SwapPoint(f, value));
}
DWORD GetOrigin(HDC handle, POINT DcState::*field) {
    DeviceContext* dc = FindDC(handle);
    return dc ? PackPoint(dc->state.*field) : 0;
}
BOOL SetOriginEx(HDC handle, POINT DcState::*field, POINT value, LPPOINT old) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) return FALSE;
    POINT was = SwapPoint(dc->state.*field, value);
    if (old) *old = was;
    return TRUE;
}
}  // namespace

DWORD SetWindowOrg(HDC dc, int x, int y) { return SetOrigin(dc, &DcState::windowOrg, {x, y}, false); }
DWORD GetWindowOrg(HDC dc) { return GetOrigin(dc, &DcState::windowOrg); }
BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT old) { return SetOriginEx(dc, &DcState::windowOrg, {x, y}, old); }
DWORD OffsetWindowOrg(HDC dc, int dx, int dy) { return SetOrigin(dc, &DcState::windowOrg, {dx, dy}, true); }
DWORD SetViewportOrg(HDC dc, int x, int y) { return SetOrigin(dc, &DcState::viewportOrg, {x, y}, false); }
DWORD GetViewportOrg(HDC dc) { return GetOrigin(dc, &DcState::viewportOrg); }
BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT old) {
    return SetOriginEx(dc, &DcState::viewportOrg, {x, y}, old);
}
DWORD OffsetViewportOrg(HDC dc, int dx, int dy) { return SetOrigin(dc, &DcState::viewportOrg, {dx, dy}, true); }
DWORD SetBrushOrg(HDC dc, int x, int y) { return SetOrigin(dc, &DcState::brushOrg, {x, y}, false); }
DWORD GetBrushOrg(HDC dc) { return GetOrigin(dc, &DcState::brushOrg); }
DWORD GetCurrentPosition(HDC dc) { return GetOrigin(dc, &DcState::position); }

BOOL DPtoLP(HDC handle, LPPOINT points, int count) {
    DeviceContext* dc = FindDC(handle);
    if (!dc || (!points && count > 0)) return FALSE;
    for (int i = 0; i < count; ++i) points[i] = ToLogical(dc->state, points[i]);
    return TRUE;
}

BOOL LPtoDP(HDC handle, LPPOINT points, int count) {
    DeviceContext* dc = FindDC(handle);
    if (!dc || (!points && count > 0)) return FALSE;
    for (int i = 0; i < count; ++i) points[i] = ToDevice(dc->state, points[i]);
    return TRUE;
}

// Clipping
int SelectClipRgn(HDC handle, HRGN region) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) return ERROR;
    if (!region) {
        dc->state.clip.reset();
        return ClipComplexity(*dc);
    }
    RegionObject* r = FindRegion(region);
    if (!r) return ERROR;
    dc->state.clip = r->region;  // regions are in device coordinates
    return ClipComplexity(*dc);
}

int IntersectClipRect(HDC handle, int left, int top, int right, int bottom) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) return ERROR;
    ProgramClip(*dc).Intersect(ToDeviceRect(dc->state, RECT{left, top, right, bottom}));
    return ClipComplexity(*dc);
}

int ExcludeClipRect(HDC handle, int left, int top, int right, int bottom) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) return ERROR;
    ProgramClip(*dc).Subtract(ToDeviceRect(dc->state, RECT{left, top, right, bottom}));
    return ClipComplexity(*dc);
}

int OffsetClipRgn(HDC handle, int dx, int dy) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) return ERROR;
    if (dc->state.clip) dc->state.clip->Offset(dx, dy);
    return ClipComplexity(*dc);
}

int GetClipBox(HDC handle, LPRECT box) {
    DeviceContext* dc = FindDC(handle);
    if (!dc || !box) return ERROR;
    Region clip = SurfaceClip(*dc);
    RECT b = clip.Box();
    if (!clip.empty()) {
        OffsetRect(&b, -dc->surfaceOrigin.x, -dc->surfaceOrigin.y);
        POINT a = ToLogical(dc->state, {b.left, b.top}), c = ToLogical(dc->state, {b.right, b.bottom});
        b = {a.x, a.y, c.x, c.y};
    }
    *box = b;
    return clip.Complexity();
}

BOOL PtVisible(HDC handle, int x, int y) {
    DeviceContext* dc = FindDC(handle);
    if (!dc) return FALSE;
    POINT p = ToDevice(dc->state, {x, y});
    return SurfaceClip(*dc).Contains(p.x + dc->surfaceOrigin.x, p.y + dc->surfaceOrigin.y);
}

BOOL RectVisible(HDC handle, LPCRECT rect) {
    DeviceContext* dc = FindDC(handle);
    if (!dc || !rect) return FALSE;
    RECT r = ToDeviceRect(dc->state, *rect);
    OffsetRect(&r, dc->surfaceOrigin.x, dc->surfaceOrigin.y);
    return SurfaceClip(*dc).Meets(r);
}

// Region objects
HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto r = std::make_unique<RegionObject>();
    r->region.Set(RECT{left < right ? left : right, top < bottom ? top : bottom, left < right ? right : left,
                       top < bottom ? bottom : top});
    return HRGN(AddObject(std::move(r)));
}

HRGN CreateRectRgnIndirect(LPCRECT rect) {
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : HRGN();
}

void SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    if (RegionObject* r = FindRegion(region)) r->region.Set(RECT{left, top, right, bottom});
}

int CombineRgn(HRGN out, HRGN a, HRGN b, int mode) {
    RegionObject* o = FindRegion(out);
    RegionObject* ra = FindRegion(a);
    RegionObject* rb = mode == RGN_COPY ? ra : FindRegion(b);
    if (!o || !ra || !rb || mode < RGN_AND || mode > RGN_COPY) return ERROR;
    Region result = ra->region;
    switch (mode) {
        case RGN_AND: result.Intersect(rb->region); break;
        case RGN_OR: result.Unite(rb->region); break;
        case RGN_XOR: result.Xor(rb->region); break;
        case RGN_DIFF: result.Subtract(rb->region); break;
        case RGN_COPY: break;
    }
    o->region = std::move(result);
    return o->region.Complexity();
}

int OffsetRgn(HRGN region, int dx, int dy) {
    RegionObject* r = FindRegion(region);
    if (!r) return ERROR;
    r->region.Offset(dx, dy);
    return r->region.Complexity();
}

int GetRgnBox(HRGN region, LPRECT box) {
    RegionObject* r = FindRegion(region);
    if (!r || !box) return ERROR;
    *box = r->region.Box();
    return r->region.Complexity();
}

BOOL PtInRegion(HRGN region, int x, int y) {
    RegionObject* r = FindRegion(region);
    return r && r->region.Contains(x, y);
}

BOOL RectInRegion(HRGN region, LPCRECT rect) {
    RegionObject* r = FindRegion(region);
    return r && rect && r->region.Meets(*rect);
}

BOOL EqualRgn(HRGN a, HRGN b) {
    RegionObject* ra = FindRegion(a);
    RegionObject* rb = FindRegion(b);
    return ra && rb && ra->region.SameArea(rb->region);
}
