// The DIB reader: BITMAPCOREHEADER, BITMAPINFOHEADER and its longer forms, colour tables,
// 1-, 4-, 8-, 16-, 24- and 32-bit rows, BI_BITFIELDS masks and RLE8 / RLE4 data.
#include "gdi/dib.h"

#include <algorithm>
#include <bit>

#include "gdi/surface.h"

namespace zq::gdi {
namespace {

constexpr size_t kCoreHeader = 12, kInfoHeader = 40, kV4Header = 108, kV5Header = 124;

// The colours a DIB_PAL_COLORS table indexes: the default palette of a 16-colour display.
constexpr uint32_t kVgaColours[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// What the header says about the bytes between it and the pixel data.
struct TableLayout {
    size_t entries = 0;        // colour table entries stored (also for deeper DIBs, which skip them)
    bool core = false;         // RGBTRIPLE entries
    bool masksFollow = false;  // three DWORD masks after a 40-byte header
};

bool ReadHeader(const uint8_t* data, size_t size, DibFormat& f, TableLayout& t) {
    if (!data || size < 4) return false;
    size_t headerSize = U32(data);
    if (headerSize != kCoreHeader && headerSize != kInfoHeader && headerSize != kV4Header &&
        headerSize != kV5Header)
        return false;
    if (size < headerSize) return false;  // the header itself must be there
    f = DibFormat();
    t = TableLayout();
    int64_t width, height;
    unsigned planes, clrUsed = 0;
    uint32_t sizeImage = 0;
    if (headerSize == kCoreHeader) {
        t.core = true;
        width = U16(data + 4);
        height = U16(data + 6);
        planes = U16(data + 8);
        f.bitCount = U16(data + 10);
    } else {
        width = static_cast<int32_t>(U32(data + 4));
        height = static_cast<int32_t>(U32(data + 8));
        planes = U16(data + 12);
        f.bitCount = U16(data + 14);
        f.compression = U32(data + 16);
        sizeImage = U32(data + 20);
        clrUsed = U32(data + 32);
    }
    if (planes != 1) return false;
    switch (f.bitCount) {
        case 1:
        case 24: if (f.compression != BI_RGB) return false; break;
        case 4: if (f.compression != BI_RGB && f.compression != BI_RLE4) return false; break;
        case 8: if (f.compression != BI_RGB && f.compression != BI_RLE8) return false; break;
        case 16:
        case 32: if (f.compression != BI_RGB && f.compression != kBiBitfields) return false; break;
        default: return false;
    }
    if (t.core && f.bitCount > 8 && f.bitCount != 24) return false;
    // Sides are checked before any size is derived from them, so the products below
    // (at most 16384 * 32 bits a row, 16384 rows) cannot overflow.
    if (width <= 0 || width > kMaxSurfaceSide || height == 0 || height > kMaxSurfaceSide ||
        height < -kMaxSurfaceSide)
        return false;
    f.width = static_cast<int>(width);
    f.topDown = height < 0;
    f.height = static_cast<int>(f.topDown ? -height : height);
    if (f.topDown && f.rle()) return false;  // RLE data is bottom-up by definition
    f.rowBytes = (static_cast<size_t>(f.width) * f.bitCount + 31) / 32 * 4;
    f.imageBytes = f.rle() ? sizeImage : f.rowBytes * f.height;

    if (f.bitCount <= 8) {
        size_t full = size_t{1} << f.bitCount;
        if (clrUsed > full) return false;  // more colours than the indices can reach
        t.entries = clrUsed ? clrUsed : full;
    } else {
        t.entries = clrUsed;  // an optional table a deeper DIB carries; skipped, not read
    }
    if (f.bitCount == 16) {
        f.masks[0] = 0x7C00, f.masks[1] = 0x03E0, f.masks[2] = 0x001F;
    } else if (f.bitCount == 32) {
        f.masks[0] = 0xFF0000, f.masks[1] = 0x00FF00, f.masks[2] = 0x0000FF;
    }
    if (f.compression == kBiBitfields) {
        if (headerSize == kInfoHeader) {
            t.masksFollow = true;
        } else {
            for (int i = 0; i < 3; ++i) f.masks[i] = U32(data + 40 + 4 * i);
        }
    }
    f.headerBytes = headerSize;
    return true;
}

// One colour channel of a masked pixel, scaled to 8 bits.
uint32_t Channel(uint32_t value, uint32_t mask) {
    if (mask == 0) return 0;
    int shift = std::countr_zero(mask);
    uint32_t top = mask >> shift, v = (value >> shift) & top;
    int width = std::bit_width(top);
    if (width >= 8) return (v >> (width - 8)) & 0xFF;
    return (v * 255 + top / 2) / top;
}

uint32_t Masked(const DibFormat& f, uint32_t value) {
    return (Channel(value, f.masks[0]) << 16) | (Channel(value, f.masks[1]) << 8) | Channel(value, f.masks[2]);
}

uint32_t Indexed(const DibFormat& f, unsigned index) {
    return index < f.colors.size() ? f.colors[index] : kBlack;  // beyond the table: black
}

void DecodeRle(const DibFormat& f, const uint8_t* bits, size_t size, std::vector<uint32_t>& pixels) {
    const bool eight = f.compression == BI_RLE8;
    const int w = f.width, h = f.height;
    int x = 0, y = 0;  // y counts scan lines from the bottom
    auto put = [&](unsigned index) {
        if (x < w) pixels[static_cast<size_t>(f.RowOfScan(y)) * w + x++] = Indexed(f, index);
    };
    auto nibbleOrByte = [&](const uint8_t* run, unsigned k, uint8_t value) -> unsigned {
        if (eight) return run ? run[k] : value;
        uint8_t b = run ? run[k / 2] : value;
        return k % 2 ? b & 0x0F : b >> 4;
    };
    size_t i = 0;
    while (y < h && i + 2 <= size) {
        uint8_t count = bits[i], value = bits[i + 1];
        i += 2;
        if (count > 0) {  // a run of one value (RLE4: two alternating nibbles)
            for (unsigned k = 0; k < count; ++k) put(nibbleOrByte(nullptr, k, value));
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of bitmap
            return;
        } else if (value == 2) {  // delta: move right and up
            if (i + 2 > size) return;
            x = std::min(w, x + bits[i]);
            y += bits[i + 1];
            i += 2;
        } else {  // absolute: `value` pixels follow, padded to a word
            size_t bytes = eight ? value : (value + 1u) / 2;
            if (bytes > size - i) return;  // cut short: what came before stays
            for (unsigned k = 0; k < value; ++k) put(nibbleOrByte(bits + i, k, 0));
            i += (bytes + 1) & ~size_t{1};
        }
    }
}

bool DecodePacked(DibFormat format, const uint8_t* bits, size_t available, Dib& out) {
    // RLE data without a size in the header runs to the end of what was given.
    if (format.rle() && format.imageBytes == 0) format.imageBytes = available;
    if (format.imageBytes > available) return false;  // pixel data beyond the bytes given
    if (!DecodeDibPixels(format, bits, format.imageBytes, out.pixels)) return false;
    out.format = std::move(format);
    return true;
}

}  // namespace

bool ReadDibHeader(const uint8_t* data, size_t size, DibFormat& out) {
    TableLayout t;
    return ReadHeader(data, size, out, t);
}

bool ReadDibFormat(const uint8_t* data, size_t size, UINT usage, DibFormat& f) {
    TableLayout t;
    if (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS) return false;
    if (!ReadHeader(data, size, f, t)) return false;
    size_t offset = f.headerBytes;
    if (t.masksFollow) {
        if (size - offset < 12) return false;
        for (int i = 0; i < 3; ++i) f.masks[i] = U32(data + offset + 4 * i);
        offset += 12;
    }
    size_t entrySize = usage == DIB_PAL_COLORS ? 2 : t.core ? 3 : 4;
    // The table must fit in what was given; dividing keeps the test free of overflow.
    if (t.entries > (size - offset) / entrySize) return false;
    if (f.bitCount <= 8) {
        f.colors.resize(t.entries);  // at most 256, checked by ReadHeader
        for (size_t i = 0; i < t.entries; ++i) {
            const uint8_t* e = data + offset + i * entrySize;
            if (usage == DIB_PAL_COLORS) {
                unsigned index = U16(e);
                f.colors[i] = index < 16 ? kVgaColours[index] : kBlack;
            } else {
                f.colors[i] = (uint32_t{e[2]} << 16) | (uint32_t{e[1]} << 8) | e[0];
            }
        }
    }
    f.headerBytes = offset + t.entries * entrySize;
    return true;
}

void DecodeDibRow(const DibFormat& f, const uint8_t* row, uint32_t* out) {
    for (int x = 0; x < f.width; ++x) {
        switch (f.bitCount) {
            case 1: out[x] = Indexed(f, (row[x / 8] >> (7 - x % 8)) & 1); break;
            case 4: out[x] = Indexed(f, x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4); break;
            case 8: out[x] = Indexed(f, row[x]); break;
            case 16: out[x] = Masked(f, U16(row + 2 * x)); break;
            case 24: {
                const uint8_t* p = row + 3 * x;
                out[x] = (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
                break;
            }
            default: out[x] = Masked(f, U32(row + 4 * x)); break;
        }
    }
}

bool DecodeDibPixels(const DibFormat& f, const uint8_t* bits, size_t size, std::vector<uint32_t>& pixels) {
    if (!bits || f.width <= 0 || f.height <= 0) return false;
    if (!f.rle() && size < f.imageBytes) return false;
    pixels.assign(static_cast<size_t>(f.width) * f.height, kBlack);
    if (f.rle()) {
        DecodeRle(f, bits, size, pixels);
        return true;
    }
    for (int scan = 0; scan < f.height; ++scan)
        DecodeDibRow(f, bits + f.rowBytes * scan, pixels.data() + static_cast<size_t>(f.RowOfScan(scan)) * f.width);
    return true;
}

bool ParseDib(const uint8_t* data, size_t size, Dib& out) {
    DibFormat f;
    if (!ReadDibFormat(data, size, DIB_RGB_COLORS, f)) return false;
    size_t offBits = f.headerBytes;
    return DecodePacked(std::move(f), data + offBits, size - offBits, out);
}

bool ParseBmpFile(const uint8_t* data, size_t size, Dib& out) {
    constexpr size_t kFileHeader = 14;
    if (!data || size < kFileHeader || data[0] != 'B' || data[1] != 'M') return false;
    DibFormat f;
    if (!ReadDibFormat(data + kFileHeader, size - kFileHeader, DIB_RGB_COLORS, f)) return false;
    size_t offBits = U32(data + 10);
    // The pixels start where the file header says, after the colour table and within the file.
    if (offBits < kFileHeader + f.headerBytes || offBits > size) return false;
    return DecodePacked(std::move(f), data + offBits, size - offBits, out);
}

}  // namespace zq::gdi
