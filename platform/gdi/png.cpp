// PNG output of surfaces, bitmaps and DCs through libpng (opened on the first picture
// written), written atomically.
#include "gdi/png.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include "gdi/dc.h"
#include "gdi/objects.h"
#include "gdi/png_library.h"
#include "kernel/dospath.h"

namespace zq::gdi {
namespace {

// Packs one surface row into the bytes of a PNG row.
void PackRow(const Surface& s, int y, png_byte* out) {
    const uint32_t* row = s.Row(y);
    if (s.mono()) {
        const int bytes = (s.width + 7) / 8;
        for (int i = 0; i < bytes; ++i) out[i] = 0;
        for (int x = 0; x < s.width; ++x)
            if (row[x] == kWhite) out[x / 8] |= static_cast<png_byte>(0x80 >> (x % 8));
        return;
    }
    for (int x = 0; x < s.width; ++x) {
        out[3 * x] = static_cast<png_byte>(row[x] >> 16);
        out[3 * x + 1] = static_cast<png_byte>(row[x] >> 8);
        out[3 * x + 2] = static_cast<png_byte>(row[x]);
    }
}

void QuietWarning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp, so this function holds nothing that needs a
// destructor: `rowBuffer` belongs to the caller.
bool Encode(FILE* file, const Surface& s, png_byte* rowBuffer) {
    png_structp png = libpng::png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, QuietWarning);
    if (!png) return false;
    png_infop info = libpng::png_create_info_struct(png);
    if (!info) {
        libpng::png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // What png_jmpbuf() expands to, through the library's table.
    if (setjmp(*libpng::png_set_longjmp_fn(png, std::longjmp, sizeof(std::jmp_buf)))) {
        libpng::png_destroy_write_struct(&png, &info);
        return false;
    }
    libpng::png_init_io(png, file);
    libpng::png_set_IHDR(png, info, static_cast<png_uint_32>(s.width), static_cast<png_uint_32>(s.height),
                         s.mono() ? 1 : 8, s.mono() ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                         PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    libpng::png_write_info(png, info);
    for (int y = 0; y < s.height; ++y) {
        PackRow(s, y, rowBuffer);
        libpng::png_write_row(png, rowBuffer);
    }
    libpng::png_write_end(png, info);
    libpng::png_destroy_write_struct(&png, &info);
    return true;
}

// A new file beside `path`, created here and so nobody else's; -1 on failure. Mode 0666
// lets the umask decide, as an ordinary create would.
int CreateTempBeside(const std::string& path, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    const size_t cut = path.rfind('/') + 1;  // 0 when there is no directory part
    const std::string dir = path.substr(0, cut), name = path.substr(cut);
    if (name.empty()) return -1;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = dir + "." + name + "." + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".tmp";
        int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The part of a surface that a window or screen DC covers, or nullptr when it covers none.
std::shared_ptr<Surface> DeviceArea(const DeviceContext& dc) {
    const Surface& s = *dc.surface;
    RECT r{dc.surfaceOrigin.x, dc.surfaceOrigin.y, dc.surfaceOrigin.x + dc.deviceSize.cx,
           dc.surfaceOrigin.y + dc.deviceSize.cy};
    RECT whole{0, 0, s.width, s.height};
    if (!IntersectRect(&r, &r, &whole)) return nullptr;
    auto area = MakeSurface(r.right - r.left, r.bottom - r.top, s.format);
    if (!area) return nullptr;
    for (int y = r.top; y < r.bottom; ++y) {
        const uint32_t* from = s.Row(y) + r.left;
        std::copy(from, from + area->width, area->Row(y - r.top));
    }
    return area;
}

}  // namespace

bool WritePng(const Surface& surface, const std::string& nativePath) {
    if (surface.width <= 0 || surface.height <= 0 ||
        surface.pixels.size() != static_cast<size_t>(surface.width) * surface.height)
        return false;
    if (!libpng::Available()) return false;  // before any file is made
    std::string tempPath;
    int fd = CreateTempBeside(nativePath, tempPath);
    if (fd < 0) return false;
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(tempPath.c_str());
        return false;
    }
    std::vector<png_byte> row(static_cast<size_t>(surface.width) * 3);
    bool ok = Encode(file, surface, row.data());
    ok = fflush(file) == 0 && ok;
    ok = fsync(fileno(file)) == 0 && ok;
    ok = fclose(file) == 0 && ok;
    ok = ok && rename(tempPath.c_str(), nativePath.c_str()) == 0;
    if (!ok) unlink(tempPath.c_str());
    return ok;
}

bool WritePngAt(const Surface& surface, const char* path) {
    if (!path || !*path) return false;
    bool dosPath = std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
    std::string native;
    if (!dosPath) native = path;
    else if (!kernel::DosToNative(path, native)) return false;
    return WritePng(surface, native);
}

}  // namespace zq::gdi

using namespace zq::gdi;

BOOL ZqSaveBitmapAsPng(HBITMAP bitmap, LPCSTR path) {
    Bitmap* b = FindBitmap(bitmap);
    return b && b->surface && WritePngAt(*b->surface, path);
}

BOOL ZqSaveDCAsPng(HDC handle, LPCSTR path) {
    DeviceContext* dc = FindDC(handle);
    if (!dc || !dc->surface || dc->kind == DcKind::Info) return FALSE;
    if (dc->kind == DcKind::Memory) return WritePngAt(*dc->surface, path);
    std::shared_ptr<Surface> area = DeviceArea(*dc);
    return area && WritePngAt(*area, path);
}
