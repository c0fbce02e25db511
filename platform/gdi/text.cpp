// Font objects and text output: CreateFont, TextOut and ExtTextOut with Windows' alignment
// and background rules, and the measuring functions.
#include "gdi/text.h"

#include <algorithm>
#include <cstring>

#include "gdi/raster.h"
#include "zq/bounded.h"

namespace zq::gdi {
namespace {

// A glyph's coverage over the destination: blended on colour surfaces, thresholded on
// monochrome ones (which hold only black and white).
void BlitGlyph(Surface& s, const Region& clip, const Glyph& g, int ox, int oy, uint32_t colour) {
    RECT box{ox, oy, ox + g.width, oy + g.height};
    const bool mono = s.mono();
    const unsigned cr = (colour >> 16) & 0xFF, cg = (colour >> 8) & 0xFF, cb = colour & 0xFF;
    ForEachClipped(clip, box, [&](const RECT& m) {
        for (int y = m.top; y < m.bottom; ++y) {
            const uint8_t* cover = g.coverage.data() + static_cast<size_t>(y - oy) * g.width - ox;
            uint32_t* row = s.Row(y);
            for (int x = m.left; x < m.right; ++x) {
                unsigned a = cover[x];
                if (a == 0) continue;
                if (a == 255 || (mono && a >= 128)) {
                    row[x] = colour;
                } else if (!mono) {
                    uint32_t d = row[x];
                    auto mix = [a](unsigned dst, unsigned src) {
                        return (dst * (255 - a) + src * a + 127) / 255;
                    };
                    row[x] = mix((d >> 16) & 0xFF, cr) << 16 | mix((d >> 8) & 0xFF, cg) << 8 | mix(d & 0xFF, cb);
                }
            }
        }
    });
}

RECT Unite(const RECT& a, const RECT& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

}  // namespace

const FontFace& SelectedFace(DeviceContext& dc) {
    static const FontFace kNone;
    Font* font = FindFont(dc.state.font);
    if (!font) return kNone;
    if (!font->face) font->face = RealizeFont(font->logFont);
    return *font->face;
}

int RunWidth(const FontFace& face, std::string_view text, int extra) {
    int width = 0;
    for (unsigned char c : text) width += face.Advance(c) + extra;
    return width;
}

void PaintRun(DeviceContext& dc, const FontFace& face, const Region& clip, POINT at, std::string_view text,
              const int* dx, int extra) {
    if (!dc.surface || face.null() || clip.empty()) return;
    Surface& s = *dc.surface;
    const TEXTMETRIC& tm = face.metrics;
    const uint32_t colour = s.Fit(PixelFromColor(dc.state.textColor));
    const int baseline = at.y + tm.tmAscent;
    int x = at.x;
    RECT touched{at.x, at.y, at.x, at.y + tm.tmHeight};
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        const Glyph& g = face.GlyphOf(c);
        if (g.width > 0) {
            int gx = x + g.left, gy = baseline - g.top;
            BlitGlyph(s, clip, g, gx, gy, colour);
            touched = Unite(touched, {gx, gy, gx + g.width, gy + g.height});
        }
        x += dx ? dx[i] : face.Advance(c) + extra;
    }
    const int left = std::min(at.x, x), right = std::max(at.x, x);
    touched = Unite(touched, {left, at.y, right, at.y + tm.tmHeight});
    if (tm.tmUnderlined)
        FillSurfaceRect(dc, clip, {left, at.y + face.underlineTop, right, at.y + face.underlineTop + face.underlineHeight},
                        colour, R2_COPYPEN);
    if (tm.tmStruckOut)
        FillSurfaceRect(dc, clip, {left, at.y + face.strikeTop, right, at.y + face.strikeTop + face.strikeHeight},
                        colour, R2_COPYPEN);
    RECT box = clip.Box();
    RECT drawn{std::max(touched.left, box.left), std::max(touched.top, box.top), std::min(touched.right, box.right),
               std::min(touched.bottom, box.bottom)};
    if (drawn.left < drawn.right && drawn.top < drawn.bottom) NoteDrawn(dc, drawn);
}

}  // namespace zq::gdi

using namespace zq::gdi;

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                 BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                 BYTE pitchAndFamily, LPCSTR face) {
    LOGFONT lf{height,  width,        escapement,    orientation, weight,         italic, underline, strikeOut,
               charSet, outPrecision, clipPrecision, quality,     pitchAndFamily, {}};
    zq::CopyString(lf.lfFaceName, face ? std::string_view(face) : std::string_view());
    return CreateFontIndirect(&lf);
}

HFONT CreateFontIndirect(const LOGFONT FAR* font) {
    if (!font) return HFONT();
    auto f = std::make_unique<Font>();
    f->logFont = *font;
    // The program's name need not be terminated within the field.
    zq::CopyString(f->logFont.lfFaceName, std::string_view(font->lfFaceName, strnlen(font->lfFaceName, LF_FACESIZE)));
    return HFONT(AddObject(std::move(f)));
}

BOOL ExtTextOut(HDC handle, int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT count, const int FAR* dx) {
    DeviceContext* dc = FindDC(handle);
    if (!dc || (count > 0 && !text)) return FALSE;
    DcState& s = dc->state;
    const FontFace& face = SelectedFace(*dc);
    const TEXTMETRIC& tm = face.metrics;
    std::string_view str(text ? text : "", count);

    int width = 0;
    if (dx) {
        for (UINT i = 0; i < count; ++i) width += dx[i];
    } else {
        width = RunWidth(face, str, s.textExtra);
    }
    // The reference point is the left, centre or right of the text, at the top of its
    // cell, on its baseline or at the bottom of its cell.
    const bool updateCp = (s.textAlign & TA_UPDATECP) != 0;
    const POINT ref = updateCp ? s.position : POINT{x, y};
    const UINT horizontal = s.textAlign & TA_CENTER, vertical = s.textAlign & TA_BASELINE;
    int left = horizontal == TA_CENTER ? ref.x - width / 2 : horizontal == TA_RIGHT ? ref.x - width : ref.x;
    int top = vertical == TA_BASELINE ? ref.y - tm.tmAscent : vertical == TA_BOTTOM ? ref.y - tm.tmHeight : ref.y;

    if (dc->surface) {
        Region clip = SurfaceClip(*dc);
        const uint32_t background = PixelFromColor(s.bkColor);
        if (rect && (options & (ETO_OPAQUE | ETO_CLIPPED))) {
            RECT r = ToDeviceRect(s, *rect);
            OffsetRect(&r, dc->surfaceOrigin.x, dc->surfaceOrigin.y);
            if (options & ETO_OPAQUE) FillSurfaceRect(*dc, clip, r, background, R2_COPYPEN);
            if (options & ETO_CLIPPED) clip.Intersect(r);
        }
        if (count > 0) {
            POINT device = ToDevice(s, {left, top});
            POINT at{device.x + dc->surfaceOrigin.x, device.y + dc->surfaceOrigin.y};
            if (s.bkMode == OPAQUE) {
                RECT cell{std::min(at.x, at.x + width), at.y, std::max(at.x, at.x + width), at.y + tm.tmHeight};
                FillSurfaceRect(*dc, clip, cell, background, R2_COPYPEN);
            }
            PaintRun(*dc, face, clip, at, str, dx, s.textExtra);
        }
    }
    // The current position moves past the text in the direction it was laid out.
    if (updateCp && horizontal != TA_CENTER) s.position.x += horizontal == TA_RIGHT ? -width : width;
    return TRUE;
}

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count) {
    if (count < 0) return FALSE;
    return ExtTextOut(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

BOOL GetTextExtentPoint(HDC handle, LPCSTR text, int count, LPSIZE size) {
    DeviceContext* dc = FindDC(handle);
    if (!dc || !size || count < 0 || (count > 0 && !text)) return FALSE;
    const FontFace& face = SelectedFace(*dc);
    size->cx = RunWidth(face, std::string_view(text ? text : "", static_cast<size_t>(count)), dc->state.textExtra);
    size->cy = face.metrics.tmHeight;
    return TRUE;
}

DWORD GetTextExtent(HDC dc, LPCSTR text, int count) {
    SIZE size;
    if (!GetTextExtentPoint(dc, text, count, &size)) return 0;
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)));
}

BOOL GetTextMetrics(HDC handle, LPTEXTMETRIC metrics) {
    DeviceContext* dc = FindDC(handle);
    if (!dc || !metrics) return FALSE;
    *metrics = SelectedFace(*dc).metrics;
    return TRUE;
}

int GetTextFace(HDC handle, int size, LPSTR out) {
    DeviceContext* dc = FindDC(handle);
    Font* font = dc ? FindFont(dc->state.font) : nullptr;
    if (!font || !out || size <= 0) return 0;
    // The name the program asked for; the family found when it asked for none.
    std::string_view asked(font->logFont.lfFaceName, strnlen(font->logFont.lfFaceName, LF_FACESIZE));
    std::string_view name = asked.empty() ? std::string_view(SelectedFace(*dc).family) : asked;
    return static_cast<int>(zq::CopyString(out, static_cast<size_t>(size), name));
}

BOOL GetCharWidth(HDC handle, UINT first, UINT last, LPINT widths) {
    DeviceContext* dc = FindDC(handle);
    if (!dc || !widths || first > last || last > 0xFF) return FALSE;
    const FontFace& face = SelectedFace(*dc);
    for (UINT c = first; c <= last; ++c) widths[c - first] = face.Advance(c);
    return TRUE;
}
