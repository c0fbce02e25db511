// Conversion of picture files into the resource forms of bitmaps, icons and cursors.
#include "images.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "kernel/resformat_bytes.h"

namespace zqrc {
using zq::kernel::ByteReader;
using zq::kernel::PutU16;
using zq::kernel::PutU32;
using zq::kernel::PutU8;

namespace {

constexpr uint32_t kMaxPixels = 4096u * 4096u;

bool EndsWithNoCase(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
    return true;
}

bool IsPng(const std::string& bytes) { return bytes.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) == 0; }

struct Rgba {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;  // RGBA, top row first
};

Rgba DecodePng(const std::string& bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        throw ImageError(std::string("bad PNG: ") + image.message);
    if (image.width == 0 || image.height == 0 || uint64_t{image.width} * image.height > kMaxPixels) {
        png_image_free(&image);
        throw ImageError("PNG too large");
    }
    image.format = PNG_FORMAT_RGBA;
    Rgba out;
    out.width = image.width;
    out.height = image.height;
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        std::string message = image.message;
        png_image_free(&image);
        throw ImageError("bad PNG: " + message);
    }
    return out;
}

// The DIB of an RGB picture: 4 or 8 bits with a palette when it has few colours, else 24
// bits. `opaque` says which pixels count (an icon's transparent pixels are black in
// its colour image). Returns the header, palette and bits; `colours` the palette size.
std::string DibFromRgba(const Rgba& img, const std::vector<bool>& opaque, uint32_t heightInHeader,
                        unsigned* bitCountOut, unsigned* coloursOut) {
    auto rgbAt = [&](size_t i) -> uint32_t {
        if (!opaque[i]) return 0;
        const uint8_t* p = &img.pixels[i * 4];
        return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    };
    std::map<uint32_t, uint8_t> palette;
    size_t count = size_t{img.width} * img.height;
    for (size_t i = 0; i < count && palette.size() <= 256; ++i) palette.emplace(rgbAt(i), 0);
    unsigned bits = palette.size() <= 16 ? 4 : palette.size() <= 256 ? 8 : 24;
    unsigned colours = bits == 24 ? 0 : static_cast<unsigned>(palette.size());
    uint8_t index = 0;
    for (auto& entry : palette) entry.second = index++;

    uint32_t stride = ((img.width * bits + 31) / 32) * 4;
    std::string out;
    PutU32(out, 40);
    PutU32(out, img.width);
    PutU32(out, heightInHeader);
    PutU16(out, 1);
    PutU16(out, bits);
    PutU32(out, 0);  // BI_RGB
    PutU32(out, stride * img.height);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, colours);
    PutU32(out, 0);
    if (bits != 24)
        for (auto& entry : palette) {
            PutU8(out, entry.first & 0xFF);          // blue
            PutU8(out, (entry.first >> 8) & 0xFF);   // green
            PutU8(out, entry.first >> 16);           // red
            PutU8(out, 0);
        }
    for (uint32_t row = img.height; row-- > 0;) {  // bottom row first
        std::string line(stride, '\0');
        for (uint32_t x = 0; x < img.width; ++x) {
            size_t i = size_t{row} * img.width + x;
            uint32_t rgb = rgbAt(i);
            if (bits == 24) {
                line[x * 3] = static_cast<char>(rgb & 0xFF);
                line[x * 3 + 1] = static_cast<char>((rgb >> 8) & 0xFF);
                line[x * 3 + 2] = static_cast<char>(rgb >> 16);
            } else if (bits == 8) {
                line[x] = static_cast<char>(palette[rgb]);
            } else {
                uint8_t v = palette[rgb];
                line[x / 2] = static_cast<char>(line[x / 2] | (x % 2 ? v : v << 4));
            }
        }
        out.append(line);
    }
    *bitCountOut = bits;
    *coloursOut = colours;
    return out;
}

std::string BitmapFromBmp(const std::string& bytes) {
    // Drop the 14-byte file header; what follows must be a DIB header the platform reads.
    ByteReader r(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (r.U8() != 'B' || r.U8() != 'M' || !r.Skip(12)) throw ImageError("not a BMP file");
    uint32_t headerSize = r.U32();
    if (!r.ok() || (headerSize != 12 && headerSize != 40 && headerSize != 108 && headerSize != 124) ||
        bytes.size() < 14 + headerSize)
        throw ImageError("BMP file has no valid bitmap header");
    return bytes.substr(14);
}

// The images of an .ico or .cur file, each as stored (a DIB with its mask, or a PNG).
std::vector<IconImage> SplitIconFile(const std::string& bytes, bool cursor) {
    ByteReader r(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    uint16_t reserved = r.U16(), type = r.U16(), count = r.U16();
    if (!r.ok() || reserved != 0 || type != (cursor ? 2 : 1) || count == 0)
        throw ImageError(cursor ? "not a cursor file" : "not an icon file");
    std::vector<IconImage> images;
    for (uint16_t i = 0; i < count; ++i) {
        IconImage img;
        uint8_t w = r.U8(), h = r.U8();
        img.colorCount = r.U8();
        r.U8();
        uint16_t planesOrHotX = r.U16(), bitsOrHotY = r.U16();
        uint32_t size = r.U32(), offset = r.U32();
        if (!r.ok() || offset > bytes.size() || size > bytes.size() - offset || size < 4)
            throw ImageError("image directory entry out of range");
        img.width = w ? w : 256;
        img.height = h ? h : 256;
        std::string data = bytes.substr(offset, size);
        // Planes and bit count come from the image's own header where it has one.
        ByteReader header(reinterpret_cast<const uint8_t*>(data.data()), data.size());
        uint32_t headerSize = header.U32();
        header.Skip(8);
        uint16_t planes = header.U16(), bitCount = header.U16();
        if (headerSize == 40 && header.ok()) {
            img.planes = planes;
            img.bitCount = bitCount;
        } else if (!cursor) {
            img.planes = planesOrHotX;
            img.bitCount = bitsOrHotY;
        }
        if (cursor) {
            std::string withHotspot;
            PutU16(withHotspot, planesOrHotX);
            PutU16(withHotspot, bitsOrHotY);
            img.data = withHotspot + data;
        } else {
            img.data = std::move(data);
        }
        images.push_back(std::move(img));
    }
    return images;
}

IconImage IconFromPng(const std::string& bytes) {
    Rgba img = DecodePng(bytes);
    if (img.width > 256 || img.height > 256) throw ImageError("an icon is at most 256 x 256 pixels");
    std::vector<bool> opaque(size_t{img.width} * img.height);
    for (size_t i = 0; i < opaque.size(); ++i) opaque[i] = img.pixels[i * 4 + 3] >= 128;
    unsigned bits, colours;
    IconImage icon;
    icon.data = DibFromRgba(img, opaque, img.height * 2, &bits, &colours);
    // The AND mask: 1 where the picture is transparent, rows of whole double words.
    uint32_t stride = ((img.width + 31) / 32) * 4;
    for (uint32_t row = img.height; row-- > 0;) {
        std::string line(stride, '\0');
        for (uint32_t x = 0; x < img.width; ++x)
            if (!opaque[size_t{row} * img.width + x]) line[x / 8] = static_cast<char>(line[x / 8] | (0x80 >> (x % 8)));
        icon.data.append(line);
    }
    icon.width = static_cast<uint16_t>(img.width);
    icon.height = static_cast<uint16_t>(img.height);
    icon.colorCount = bits == 4 ? 16 : 0;
    icon.planes = 1;
    icon.bitCount = static_cast<uint16_t>(bits);
    return icon;
}

}  // namespace

std::string BitmapFromFile(const std::string& path, const std::string& bytes) {
    if (IsPng(bytes)) {
        Rgba img = DecodePng(bytes);
        std::vector<bool> opaque(size_t{img.width} * img.height, true);
        unsigned bits, colours;
        return DibFromRgba(img, opaque, img.height, &bits, &colours);
    }
    if (EndsWithNoCase(path, ".png")) throw ImageError("not a PNG file");
    return BitmapFromBmp(bytes);
}

std::vector<IconImage> IconImagesFromFile(const std::string& path, const std::string& bytes, bool cursor) {
    if (IsPng(bytes)) {
        if (cursor) throw ImageError("a cursor is read from a .cur file");
        return {IconFromPng(bytes)};
    }
    if (EndsWithNoCase(path, ".png")) throw ImageError("not a PNG file");
    return SplitIconFile(bytes, cursor);
}

}  // namespace zqrc
