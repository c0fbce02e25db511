// Reading device-independent bitmaps: packed DIBs (the form of a bitmap resource), .bmp
// files, and the headers programs hand to CreateDIBitmap and SetDIBits. Everything read
// here may come from a file: sizes are checked before anything is allocated or read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "win/gdi.h"

namespace zq::gdi {

// Compression of 16- and 32-bit DIBs with explicit colour masks.
inline constexpr uint32_t kBiBitfields = 3;

// What a DIB header and its colour table say about the pixel data that follows.
struct DibFormat {
    int width = 0;
    int height = 0;        // rows, always positive
    bool topDown = false;  // a negative height in the header: the first stored row is the top
    int bitCount = 0;
    uint32_t compression = BI_RGB;
    uint32_t masks[3] = {};        // red, green, blue of 16- and 32-bit pixels
    std::vector<uint32_t> colors;  // the colour table as pixels (0x00RRGGBB)
    size_t headerBytes = 0;        // header, masks and colour table: where a packed DIB's bits start
    size_t rowBytes = 0;           // bytes of one stored row (a multiple of 4)
    size_t imageBytes = 0;         // bytes of the pixel data: rows * rowBytes, or the RLE size given
    bool rle() const { return compression == BI_RLE8 || compression == BI_RLE4; }
    // The row of the picture (top-down) that a stored scan line (in file order) holds.
    int RowOfScan(int scan) const { return topDown ? scan : height - 1 - scan; }
};

// Reads a header and what follows it (masks, colour table) from `size` bytes; SIZE_MAX
// when the caller vouches for the memory, as CreateDIBitmap's callers do. With
// DIB_PAL_COLORS the table holds WORD indices into the default 16-colour palette.
// False for a header this reader does not take.
bool ReadDibFormat(const uint8_t* data, size_t size, UINT usage, DibFormat& out);
// The header alone, without masks and colour table (the `header` of CreateDIBitmap).
bool ReadDibHeader(const uint8_t* data, size_t size, DibFormat& out);

// One stored row of an uncompressed DIB (format.rowBytes bytes) to format.width pixels.
void DecodeDibRow(const DibFormat& format, const uint8_t* row, uint32_t* out);
// All of the pixel data, top-down rows of format.width pixels. False when `size` bytes
// cannot hold it; RLE data may end early (the rest stays black).
bool DecodeDibPixels(const DibFormat& format, const uint8_t* bits, size_t size, std::vector<uint32_t>& pixels);

// A DIB read whole.
struct Dib {
    DibFormat format;
    std::vector<uint32_t> pixels;  // top-down rows of format.width pixels
};

// A packed DIB: header, colour table and pixel data in `size` bytes.
bool ParseDib(const uint8_t* data, size_t size, Dib& out);
// A .bmp file: BITMAPFILEHEADER ("BM"), then a packed DIB whose pixels start at bfOffBits.
bool ParseBmpFile(const uint8_t* data, size_t size, Dib& out);

}  // namespace zq::gdi
