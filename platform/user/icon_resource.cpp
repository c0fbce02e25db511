// Cursor and icon resources: choosing the image of a directory and decoding it (a DIB with
// its AND mask, or PNG data) into a 32 x 32 picture.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gdi/dib.h"
#include "gdi/png_library.h"
#include "kernel/resformat.h"
#include "kernel/resformat_bytes.h"
#include "user/input_internal.h"
#include "user/metrics.h"

namespace zq::user {
namespace {

using gdi::kBlack;
using gdi::kWhite;

struct Decoded {
    int width = 0, height = 0;
    std::vector<uint32_t> image;  // colour, black where transparent
    std::vector<uint32_t> mask;   // white where transparent
};

// Told by the signature alone, so that an image is known for PNG data without libpng.
bool IsPng(const uint8_t* data, size_t size) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

// Without libpng a PNG image cannot be read, as a damaged one cannot.
bool DecodePng(const uint8_t* data, size_t size, Decoded& out) {
    namespace libpng = gdi::libpng;
    if (!libpng::Available()) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!libpng::png_image_begin_read_from_memory(&image, data, size)) return false;
    // An icon image is at most 256 pixels a side.
    if (image.width == 0 || image.height == 0 || image.width > 256 || image.height > 256) {
        libpng::png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!libpng::png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        libpng::png_image_free(&image);
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    const size_t count = static_cast<size_t>(out.width) * out.height;
    out.image.assign(count, kBlack);
    out.mask.assign(count, kWhite);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = &rgba[i * 4];
        if (p[3] < 128) continue;  // transparent
        out.image[i] = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
        out.mask[i] = kBlack;
    }
    return true;
}

// The header's height counts the colour image and the mask below it.
bool DecodeDib(const uint8_t* data, size_t size, Decoded& out) {
    gdi::DibFormat f;
    if (!gdi::ReadDibFormat(data, size, DIB_RGB_COLORS, f) || f.rle() || f.height < 2) return false;
    f.height /= 2;
    f.imageBytes = f.rowBytes * f.height;
    size_t offset = f.headerBytes;
    if (size - offset < f.imageBytes || !gdi::DecodeDibPixels(f, data + offset, f.imageBytes, out.image))
        return false;
    offset += f.imageBytes;
    gdi::DibFormat m;
    m.width = f.width;
    m.height = f.height;
    m.topDown = f.topDown;
    m.bitCount = 1;
    m.colors = {kBlack, kWhite};
    m.rowBytes = (static_cast<size_t>(f.width) + 31) / 32 * 4;
    m.imageBytes = m.rowBytes * m.height;
    // An image without its mask is drawn opaque.
    if (size - offset < m.imageBytes || !gdi::DecodeDibPixels(m, data + offset, m.imageBytes, out.mask))
        out.mask.assign(out.image.size(), kBlack);
    out.width = f.width;
    out.height = f.height;
    return true;
}

std::shared_ptr<gdi::Surface> Scaled(const std::vector<uint32_t>& pixels, int width, int height, int toWidth,
                                     int toHeight, gdi::SurfaceFormat format) {
    auto s = gdi::MakeSurface(toWidth, toHeight, format);
    if (!s) return nullptr;
    for (int y = 0; y < toHeight; ++y)
        for (int x = 0; x < toWidth; ++x)
            s->Row(y)[x] = s->Fit(pixels[static_cast<size_t>(y * height / toHeight) * width + x * width / toWidth]);
    return s;
}

// Bytes of one resource of the module, copied out.
bool ResourceBytes(HINSTANCE instance, LPCSTR name, LPCSTR type, std::vector<uint8_t>& out) {
    HRSRC found = FindResource(instance, name, type);
    if (!found) return false;
    HGLOBAL loaded = LoadResource(instance, found);
    const auto* data = static_cast<const uint8_t*>(LockResource(loaded));
    if (data) out.assign(data, data + SizeofResource(instance, found));
    FreeResource(loaded);
    return data != nullptr;
}

// The entry nearest to the wanted size, with the most colours among equals.
const kernel::IconDirEntry* BestEntry(const std::vector<kernel::IconDirEntry>& entries, bool cursor) {
    const kernel::IconDirEntry* best = nullptr;
    long bestScore = 0;
    for (const kernel::IconDirEntry& e : entries) {
        const int height = cursor ? e.height / 2 : e.height;  // a cursor's counts its mask
        const long score = (std::labs(e.width - 32L) + std::labs(height - 32L)) * 64 - e.bitCount;
        if (!best || score < bestScore) {
            best = &e;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace

bool DecodeIconImage(const uint8_t* data, size_t size, bool cursor, IconImage& out) {
    if (!data) return false;
    POINT hotspot{0, 0};
    if (cursor) {
        kernel::ByteReader r(data, size);
        hotspot.x = r.U16();
        hotspot.y = r.U16();
        if (!r.ok()) return false;
        data += 4;
        size -= 4;
    }
    Decoded d;
    if (!(IsPng(data, size) ? DecodePng(data, size, d) : DecodeDib(data, size, d))) return false;
    const int side = cursor ? metrics::kCxCursor : metrics::kCxIcon;
    out.cursor = cursor;
    out.stockId = 0;
    out.hotspot = {hotspot.x * side / d.width, hotspot.y * side / d.height};
    out.image = Scaled(d.image, d.width, d.height, side, side, gdi::SurfaceFormat::Color);
    out.mask = Scaled(d.mask, d.width, d.height, side, side, gdi::SurfaceFormat::Mono);
    return out.image && out.mask;
}

bool LoadIconResource(HINSTANCE instance, LPCSTR name, bool cursor, IconImage& out) {
    std::vector<uint8_t> directory, image;
    std::vector<kernel::IconDirEntry> entries;
    if (!ResourceBytes(instance, name, cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON, directory) ||
        !kernel::ParseIconDirectory(directory.data(), directory.size(),
                                    cursor ? kernel::IconKind::Cursor : kernel::IconKind::Icon, entries))
        return false;
    const kernel::IconDirEntry* best = BestEntry(entries, cursor);
    return best && ResourceBytes(instance, MAKEINTRESOURCE(best->id), cursor ? RT_CURSOR : RT_ICON, image) &&
           DecodeIconImage(image.data(), image.size(), cursor, out);
}

}  // namespace zq::user
