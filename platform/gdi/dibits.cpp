// Device-independent bitmaps into device pixels: CreateDIBitmap, SetDIBits and
// SetDIBitsToDevice. The caller's header is checked; the bit data is trusted to be as
// long as the header says, as GDI trusts it (these calls carry no size for it).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "gdi/dc.h"
#include "gdi/dib.h"
#include "gdi/raster.h"

namespace zq::gdi {
namespace {

// The size given for memory the caller vouches for.
constexpr size_t kTrusted = SIZE_MAX;

// How many of the DIB's scan lines a call starting at `start` with `lines` of them covers.
int CountScans(const DibFormat& f, UINT start, UINT lines) {
    if (start >= static_cast<UINT>(f.height)) return 0;
    return static_cast<int>(std::min<UINT>(lines, static_cast<UINT>(f.height) - start));
}

// The scan lines a call hands over, decoded as they are asked for: uncompressed bits hold
// scans first..first + count - 1, RLE bits the whole picture.
class Scans {
public:
    Scans(const DibFormat& f, const uint8_t* bits, int first) : f_(f), bits_(bits), first_(first) {
        if (f.rle()) {
            // Compressed data is only trusted as far as the size its header gives.
            ok_ = f.imageBytes > 0 && DecodeDibPixels(f, bits, f.imageBytes, pixels_);
        } else {
            pixels_.resize(static_cast<size_t>(f.width));
            ok_ = true;
        }
    }
    bool ok() const { return ok_; }
    const uint32_t* Get(int scan) {
        if (f_.rle()) return pixels_.data() + static_cast<size_t>(f_.RowOfScan(scan)) * f_.width;
        if (scan != decoded_) {
            DecodeDibRow(f_, bits_ + f_.rowBytes * static_cast<size_t>(scan - first_), pixels_.data());
            decoded_ = scan;
        }
        return pixels_.data();
    }

private:
    const DibFormat& f_;
    const uint8_t* bits_;
    int first_;
    int decoded_ = -1;
    bool ok_ = false;
    std::vector<uint32_t> pixels_;
};

// Writes scan lines into a bitmap whose top-left the DIB's top-left meets. The number of
// scan lines set, or -1 when the bits cannot be read.
int PutScans(Surface& s, const DibFormat& f, const void* bits, UINT start, UINT lines) {
    int count = CountScans(f, start, lines);
    Scans scans(f, static_cast<const uint8_t*>(bits), static_cast<int>(start));
    if (!scans.ok()) return -1;
    int n = std::min(f.width, s.width);
    for (int scan = static_cast<int>(start); scan < static_cast<int>(start) + count; ++scan) {
        int y = f.RowOfScan(scan);
        if (y >= s.height) continue;
        const uint32_t* px = scans.Get(scan);
        uint32_t* row = s.Row(y);
        for (int x = 0; x < n; ++x) row[x] = s.Fit(px[x]);
    }
    return count;
}

const uint8_t* Bytes(const void* p) { return static_cast<const uint8_t*>(p); }

}  // namespace
}  // namespace zq::gdi

using namespace zq::gdi;

HBITMAP CreateDIBitmap(HDC handle, const BITMAPINFOHEADER FAR* header, DWORD init, const void FAR* bits,
                       const BITMAPINFO FAR* info, UINT usage) {
    DibFormat size;
    if (!ReadDibHeader(Bytes(header), kTrusted, size)) return HBITMAP();
    // Compatible with the DC: monochrome only for a memory DC holding a monochrome bitmap.
    bool mono = false;
    if (handle) {
        DeviceContext* dc = FindDC(handle);
        if (!dc) return HBITMAP();
        mono = dc->kind == DcKind::Memory && dc->surface && dc->surface->mono();
    }
    auto surface = MakeSurface(size.width, size.height, mono ? SurfaceFormat::Mono : SurfaceFormat::Color);
    if (!surface) return HBITMAP();
    if (init & CBM_INIT) {
        DibFormat f;
        if (!bits || !ReadDibFormat(Bytes(info), kTrusted, usage, f)) return HBITMAP();
        if (PutScans(*surface, f, bits, 0, static_cast<UINT>(f.height)) < 0) return HBITMAP();
    }
    return AddBitmap(std::move(surface));
}

int SetDIBits(HDC handle, HBITMAP bitmap, UINT startScan, UINT scanLines, const void FAR* bits,
              const BITMAPINFO FAR* info, UINT usage) {
    if (handle && !FindDC(handle)) return 0;
    Bitmap* b = FindBitmap(bitmap);
    DibFormat f;
    if (!b || !bits || !ReadDibFormat(Bytes(info), kTrusted, usage, f)) return 0;
    return std::max(0, PutScans(*b->surface, f, bits, startScan, scanLines));
}

int SetDIBitsToDevice(HDC handle, int x, int y, int width, int height, int srcX, int srcY, UINT startScan,
                      UINT scanLines, const void FAR* bits, const BITMAPINFO FAR* info, UINT usage) {
    DeviceContext* dc = FindDC(handle);
    DibFormat f;
    if (!dc || !dc->surface || !bits || !ReadDibFormat(Bytes(info), kTrusted, usage, f)) return 0;
    int count = CountScans(f, startScan, scanLines);
    if (width <= 0 || height <= 0 || count == 0) return count;
    // Row j of the destination shows stored scan line first + j * step: the source
    // rectangle's origin is its bottom-left corner in a bottom-up DIB, its top-left in a
    // top-down one.
    const int64_t step = f.topDown ? 1 : -1;
    const int64_t first = f.topDown ? int64_t{srcY} : int64_t{srcY} + height - 1;
    const int64_t lo = startScan, hi = int64_t{startScan} + count - 1;  // scans handed over
    int64_t j0 = f.topDown ? lo - first : first - hi, j1 = f.topDown ? hi - first : first - lo;
    j0 = std::max<int64_t>(j0, 0);
    j1 = std::min<int64_t>(j1, height - 1);
    int64_t i0 = std::max<int64_t>(0, -int64_t{srcX}), i1 = std::min<int64_t>(width, int64_t{f.width} - srcX);
    if (j0 > j1 || i0 >= i1) return count;

    POINT o = ToDevice(dc->state, {x, y});
    const int64_t ox = int64_t{o.x} + dc->surfaceOrigin.x, oy = int64_t{o.y} + dc->surfaceOrigin.y;
    Region clip = SurfaceClip(*dc);
    RECT box = clip.Box();
    // Only the part that can meet the clip is turned into a RECT, so nothing overflows.
    RECT area{static_cast<int>(std::clamp<int64_t>(ox + i0, box.left, box.right)),
              static_cast<int>(std::clamp<int64_t>(oy + j0, box.top, box.bottom)),
              static_cast<int>(std::clamp<int64_t>(ox + i1, box.left, box.right)),
              static_cast<int>(std::clamp<int64_t>(oy + j1 + 1, box.top, box.bottom))};
    Scans scans(f, Bytes(bits), static_cast<int>(startScan));
    if (!scans.ok()) return 0;
    Surface& s = *dc->surface;
    const int64_t column = srcX - ox;  // DIB column of surface column sx: sx + column
    ForEachClipped(clip, area, [&](const RECT& m) {
        for (int sy = m.top; sy < m.bottom; ++sy) {
            const uint32_t* px = scans.Get(static_cast<int>(first + (sy - oy) * step));
            uint32_t* row = s.Row(sy);
            for (int sx = m.left; sx < m.right; ++sx) row[sx] = s.Fit(px[sx + column]);
        }
        NoteDrawn(*dc, m);
    });
    return count;
}
