// Device-dependent bitmaps: creation in the monochrome and colour formats, and the
// GetBitmapBits / SetBitmapBits byte layout (rows padded to 16 bits, as the classic GDI has).
#include <algorithm>
#include <cstring>
#include <vector>

#include "gdi/dc.h"
#include "gdi/objects.h"

namespace zq::gdi {
namespace {

// Bytes of one row in the CreateBitmap layout of a depth (1, 24 or 32 bits a pixel).
size_t RowBytes(int width, int depth) {
    size_t bits = static_cast<size_t>(width) * depth;
    return (bits + 15) / 16 * 2;
}

int DepthOf(const Surface& s) { return s.mono() ? 1 : 32; }

void DecodeRow(const uint8_t* in, int depth, uint32_t* out, int width) {
    for (int x = 0; x < width; ++x) {
        if (depth == 1) {
            out[x] = in[x / 8] & (0x80 >> (x % 8)) ? kWhite : kBlack;
        } else {
            const uint8_t* px = in + static_cast<size_t>(x) * (depth / 8);
            out[x] = (uint32_t{px[2]} << 16) | (uint32_t{px[1]} << 8) | px[0];
        }
    }
}

void EncodeRow(const uint32_t* in, int depth, uint8_t* out, int width) {
    std::memset(out, 0, RowBytes(width, depth));
    for (int x = 0; x < width; ++x) {
        if (depth == 1) {
            if (in[x] == kWhite) out[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        } else {
            uint8_t* px = out + static_cast<size_t>(x) * 4;
            px[0] = in[x] & 0xFF;
            px[1] = (in[x] >> 8) & 0xFF;
            px[2] = (in[x] >> 16) & 0xFF;
        }
    }
}

// What every creation function gives for a zero side: a fresh 1 x 1 monochrome bitmap.
HBITMAP OnePixelBitmap() { return AddBitmap(MakeSurface(1, 1, SurfaceFormat::Mono)); }

}  // namespace
}  // namespace zq::gdi

using namespace zq::gdi;

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void FAR* bits) {
    uint64_t depth = uint64_t{planes} * bitsPerPixel;  // both are the caller's: keep the product exact
    if (width < 0 || height < 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) return HBITMAP();
    if (depth != 1 && depth != 24 && depth != 32) return HBITMAP();
    if (width == 0 || height == 0) return OnePixelBitmap();
    auto surface = MakeSurface(width, height, depth == 1 ? SurfaceFormat::Mono : SurfaceFormat::Color);
    if (!surface) return HBITMAP();
    if (bits) {
        const auto* in = static_cast<const uint8_t*>(bits);
        size_t stride = RowBytes(width, static_cast<int>(depth));
        for (int y = 0; y < height; ++y) DecodeRow(in + stride * y, static_cast<int>(depth), surface->Row(y), width);
    }
    return AddBitmap(std::move(surface));
}

HBITMAP CreateBitmapIndirect(const BITMAP FAR* bm) {
    // The row length follows from the width and depth, as for CreateBitmap; bmWidthBytes
    // only reports it.
    return bm ? CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits) : HBITMAP();
}

HBITMAP CreateCompatibleBitmap(HDC handle, int width, int height) {
    DeviceContext* dc = FindDC(handle);
    if (!dc || width < 0 || height < 0) return HBITMAP();
    if (width == 0 || height == 0) return OnePixelBitmap();
    // A memory DC gives the format of the bitmap it holds (a fresh one holds the 1 x 1
    // monochrome bitmap, so its compatible bitmaps are monochrome); every other DC is colour.
    bool mono = dc->kind == DcKind::Memory && dc->surface && dc->surface->mono();
    return AddBitmap(MakeSurface(width, height, mono ? SurfaceFormat::Mono : SurfaceFormat::Color));
}

HBITMAP CreateDiscardableBitmap(HDC dc, int width, int height) { return CreateCompatibleBitmap(dc, width, height); }

LONG GetBitmapBits(HBITMAP bitmap, LONG bytes, void FAR* out) {
    Bitmap* b = FindBitmap(bitmap);
    if (!b || !out || bytes <= 0) return 0;
    const Surface& s = *b->surface;
    int depth = DepthOf(s);
    size_t rowBytes = RowBytes(s.width, depth), left = static_cast<size_t>(bytes);
    std::vector<uint8_t> row(rowBytes);
    auto* to = static_cast<uint8_t*>(out);
    for (int y = 0; y < s.height && left > 0; ++y) {
        EncodeRow(s.Row(y), depth, row.data(), s.width);
        size_t n = std::min(left, rowBytes);
        std::memcpy(to, row.data(), n);
        to += n;
        left -= n;
    }
    return static_cast<LONG>(static_cast<size_t>(bytes) - left);
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD bytes, const void FAR* bits) {
    Bitmap* b = FindBitmap(bitmap);
    if (!b || !bits || bytes == 0) return 0;
    Surface& s = *b->surface;
    int depth = DepthOf(s);
    size_t rowBytes = RowBytes(s.width, depth), left = bytes;
    std::vector<uint8_t> row(rowBytes);
    const auto* from = static_cast<const uint8_t*>(bits);
    for (int y = 0; y < s.height && left > 0; ++y) {
        size_t n = std::min(left, rowBytes);
        // A last, partial row keeps the pixels the bytes do not reach.
        if (n < rowBytes) EncodeRow(s.Row(y), depth, row.data(), s.width);
        std::memcpy(row.data(), from, n);
        DecodeRow(row.data(), depth, s.Row(y), s.width);
        from += n;
        left -= n;
    }
    return static_cast<LONG>(bytes - left);
}
