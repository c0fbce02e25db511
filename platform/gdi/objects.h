// Drawing objects behind HGDIOBJ handles: pens, brushes, fonts, bitmaps, regions.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "gdi/region.h"
#include "gdi/surface.h"
#include "win/gdi.h"

namespace zq::gdi {

struct FontFace;  // a realized font (gdi/font.h)

enum class ObjectType : uint8_t { Pen, Brush, Font, Bitmap, Region, Palette };

struct GdiObject {
    explicit GdiObject(ObjectType t) : type(t) {}
    virtual ~GdiObject() = default;
    ObjectType type;
    bool stock = false;
    // How many DC states (current or saved) hold the object: a held object is not freed.
    int holders = 0;
    // A bitmap is selected into at most one DC at a time.
    uint16_t selectedInto = 0;
};

struct Pen : GdiObject {
    Pen() : GdiObject(ObjectType::Pen) {}
    int style = PS_SOLID;
    int width = 1;  // at least 1
    COLORREF color = 0;
};

struct Brush : GdiObject {
    Brush() : GdiObject(ObjectType::Brush) {}
    int style = BS_SOLID;
    COLORREF color = 0;
    // BS_PATTERN: an 8 x 8 picture; a monochrome one takes the DC's text and background colours.
    std::shared_ptr<Surface> pattern;
};

struct Font : GdiObject {
    Font() : GdiObject(ObjectType::Font) {}
    LOGFONT logFont{};
    std::shared_ptr<FontFace> face;  // realized on first use
};

struct Bitmap : GdiObject {
    Bitmap() : GdiObject(ObjectType::Bitmap) {}
    std::shared_ptr<Surface> surface;
};

struct RegionObject : GdiObject {
    RegionObject() : GdiObject(ObjectType::Region) {}
    Region region;
};

// Creates the object's handle; NULL when the table is full (the object is then freed).
HGDIOBJ AddObject(std::unique_ptr<GdiObject> object);
// The live object behind a handle, or nullptr.
GdiObject* FindObject(HGDIOBJ handle);
template <class T>
T* Find(HGDIOBJ handle, ObjectType type) {
    GdiObject* o = FindObject(handle);
    return o && o->type == type ? static_cast<T*>(o) : nullptr;
}
inline Pen* FindPen(HGDIOBJ h) { return Find<Pen>(h, ObjectType::Pen); }
inline Brush* FindBrush(HGDIOBJ h) { return Find<Brush>(h, ObjectType::Brush); }
inline Font* FindFont(HGDIOBJ h) { return Find<Font>(h, ObjectType::Font); }
inline Bitmap* FindBitmap(HGDIOBJ h) { return Find<Bitmap>(h, ObjectType::Bitmap); }
inline RegionObject* FindRegion(HGDIOBJ h) { return Find<RegionObject>(h, ObjectType::Region); }

// A DC state takes or lets go of an object it holds (NULL is ignored).
void Hold(HGDIOBJ handle);
void Release(HGDIOBJ handle);

// The 1 x 1 monochrome bitmap every memory DC starts with.
HBITMAP DefaultBitmap();

// A new bitmap object around a surface; NULL on failure.
HBITMAP AddBitmap(std::shared_ptr<Surface> surface);

// Live objects of one type, stock ones left out (for leak checks in tests).
unsigned CountObjects(ObjectType type);

}  // namespace zq::gdi
