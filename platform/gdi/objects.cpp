// The object table: creation of pens and brushes, stock objects, GetObject and the
// Windows rules of DeleteObject (a stock object is never freed, a selected one neither).
#include "gdi/objects.h"

#include <cstring>

#include "kernel/handles.h"
#include "zq/bounded.h"

namespace zq::gdi {
namespace {

using kernel::HandleKind;

HGDIOBJ g_stock[SYSTEM_FIXED_FONT + 1];
HBITMAP g_defaultBitmap;

HGDIOBJ AddStock(std::unique_ptr<GdiObject> o) {
    o->stock = true;
    return AddObject(std::move(o));
}

HGDIOBJ StockPen(int style, COLORREF c) {
    auto p = std::make_unique<Pen>();
    p->style = style;
    p->color = c;
    return AddStock(std::move(p));
}

HGDIOBJ StockBrush(int style, COLORREF c) {
    auto b = std::make_unique<Brush>();
    b->style = style;
    b->color = c;
    return AddStock(std::move(b));
}

HGDIOBJ StockFont(int height, int weight, BYTE pitchAndFamily, const char* face) {
    auto f = std::make_unique<Font>();
    f->logFont.lfHeight = height;
    f->logFont.lfWeight = weight;
    f->logFont.lfCharSet = ANSI_CHARSET;
    f->logFont.lfPitchAndFamily = pitchAndFamily;
    CopyString(f->logFont.lfFaceName, face);
    return AddStock(std::move(f));
}

HGDIOBJ MakeStock(int index) {
    switch (index) {
        case WHITE_BRUSH: return StockBrush(BS_SOLID, RGB(255, 255, 255));
        case LTGRAY_BRUSH: return StockBrush(BS_SOLID, RGB(192, 192, 192));
        case GRAY_BRUSH: return StockBrush(BS_SOLID, RGB(128, 128, 128));
        case DKGRAY_BRUSH: return StockBrush(BS_SOLID, RGB(64, 64, 64));
        case BLACK_BRUSH: return StockBrush(BS_SOLID, RGB(0, 0, 0));
        case NULL_BRUSH: return StockBrush(BS_NULL, 0);
        case WHITE_PEN: return StockPen(PS_SOLID, RGB(255, 255, 255));
        case BLACK_PEN: return StockPen(PS_SOLID, RGB(0, 0, 0));
        case NULL_PEN: return StockPen(PS_NULL, 0);
        case OEM_FIXED_FONT: return StockFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Terminal");
        case ANSI_FIXED_FONT: return StockFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier");
        case ANSI_VAR_FONT: return StockFont(12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "Helv");
        case SYSTEM_FONT:
        case DEVICE_DEFAULT_FONT: return StockFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
        case SYSTEM_FIXED_FONT: return StockFont(15, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Fixedsys");
        case DEFAULT_PALETTE: {
            auto p = std::make_unique<GdiObject>(ObjectType::Palette);
            return AddStock(std::move(p));
        }
        default: return HGDIOBJ();
    }
}

template <class T>
int CopyOut(const T& value, int size, void* out) {
    if (!out) return sizeof(T);
    int n = size < static_cast<int>(sizeof(T)) ? size : static_cast<int>(sizeof(T));
    if (n <= 0) return 0;
    std::memcpy(out, &value, n);
    return n;
}

}  // namespace

HGDIOBJ AddObject(std::unique_ptr<GdiObject> object) {
    uint16_t h = kernel::AllocHandle(HandleKind::GdiObject, object.get());
    if (h == 0) return HGDIOBJ();
    object.release();
    return HGDIOBJ(h);
}

GdiObject* FindObject(HGDIOBJ handle) {
    return kernel::Lookup<GdiObject>(static_cast<uint16_t>(handle), HandleKind::GdiObject);
}

void Hold(HGDIOBJ handle) {
    if (GdiObject* o = FindObject(handle)) ++o->holders;
}

void Release(HGDIOBJ handle) {
    if (GdiObject* o = FindObject(handle); o && o->holders > 0) --o->holders;
}

HBITMAP AddBitmap(std::shared_ptr<Surface> surface) {
    if (!surface) return HBITMAP();
    auto b = std::make_unique<Bitmap>();
    b->surface = std::move(surface);
    return HBITMAP(AddObject(std::move(b)));
}

HBITMAP DefaultBitmap() {
    if (!g_defaultBitmap) {
        auto b = std::make_unique<Bitmap>();
        b->surface = MakeSurface(1, 1, SurfaceFormat::Mono, kBlack);
        b->stock = true;
        g_defaultBitmap = HBITMAP(AddObject(std::move(b)));
    }
    return g_defaultBitmap;
}

unsigned CountObjects(ObjectType type) {
    unsigned n = 0;
    for (unsigned h = kernel::kFirstHandle; h <= 0xFFFF; ++h) {
        GdiObject* o = FindObject(HGDIOBJ(h));
        if (o && !o->stock && o->type == type) ++n;
    }
    return n;
}

}  // namespace zq::gdi

using namespace zq::gdi;

HGDIOBJ GetStockObject(int index) {
    if (index < 0 || index > SYSTEM_FIXED_FONT) return HGDIOBJ();
    if (!g_stock[index]) g_stock[index] = MakeStock(index);
    return g_stock[index];
}

HPEN CreatePen(int style, int width, COLORREF colour) {
    if (style < PS_SOLID || style > PS_INSIDEFRAME) return HPEN();
    auto p = std::make_unique<Pen>();
    p->style = style;
    // Styled pens are one pixel wide whatever was asked, as in Windows.
    p->width = (style >= PS_DASH && style <= PS_DASHDOTDOT) || width < 1 ? 1 : width;
    p->color = colour & 0x00FFFFFF;
    return HPEN(AddObject(std::move(p)));
}

HPEN CreatePenIndirect(const LOGPEN FAR* pen) {
    return pen ? CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : HPEN();
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    auto b = std::make_unique<Brush>();
    b->color = colour & 0x00FFFFFF;
    return HBRUSH(AddObject(std::move(b)));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    Bitmap* bm = FindBitmap(bitmap);
    if (!bm) return HBRUSH();
    const Surface& src = *bm->surface;
    auto pattern = MakeSurface(8, 8, src.format);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) pattern->Row(y)[x] = src.At(x % src.width, y % src.height);
    auto b = std::make_unique<Brush>();
    b->style = BS_PATTERN;
    b->pattern = std::move(pattern);
    return HBRUSH(AddObject(std::move(b)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH FAR* brush) {
    if (!brush) return HBRUSH();
    switch (brush->lbStyle) {
        case BS_SOLID: return CreateSolidBrush(brush->lbColor);
        case BS_NULL: return HBRUSH(GetStockObject(NULL_BRUSH));
        case BS_PATTERN: return CreatePatternBrush(HBITMAP(static_cast<uint16_t>(brush->lbHatch)));
        default: return HBRUSH();  // hatched brushes are not served
    }
}

BOOL DeleteObject(HGDIOBJ handle) {
    GdiObject* o = FindObject(handle);
    if (!o) return FALSE;
    if (o->stock) return TRUE;
    if (o->holders > 0 || o->selectedInto != 0) return FALSE;
    zq::kernel::FreeHandle(static_cast<uint16_t>(handle), zq::kernel::HandleKind::GdiObject);
    delete o;
    return TRUE;
}

BOOL UnrealizeObject(HGDIOBJ handle) { return FindObject(handle) ? TRUE : FALSE; }

int GetObject(HGDIOBJ handle, int size, void FAR* out) {
    GdiObject* o = FindObject(handle);
    if (!o) return 0;
    switch (o->type) {
        case ObjectType::Pen: {
            auto* p = static_cast<Pen*>(o);
            LOGPEN lp{static_cast<UINT>(p->style), {p->width, 0}, p->color};
            return CopyOut(lp, size, out);
        }
        case ObjectType::Brush: {
            auto* b = static_cast<Brush*>(o);
            LOGBRUSH lb{static_cast<UINT>(b->style), b->color, 0};
            return CopyOut(lb, size, out);
        }
        case ObjectType::Font: return CopyOut(static_cast<Font*>(o)->logFont, size, out);
        case ObjectType::Bitmap: {
            const Surface& s = *static_cast<Bitmap*>(o)->surface;
            BITMAP bm{};
            bm.bmWidth = s.width;
            bm.bmHeight = s.height;
            bm.bmPlanes = 1;
            bm.bmBitsPixel = s.mono() ? 1 : 32;
            bm.bmWidthBytes = s.mono() ? (s.width + 15) / 16 * 2 : s.width * 4;
            return CopyOut(bm, size, out);
        }
        case ObjectType::Palette: {
            WORD entries = 20;
            return CopyOut(entries, size, out);
        }
        case ObjectType::Region: return 0;
    }
    return 0;
}
