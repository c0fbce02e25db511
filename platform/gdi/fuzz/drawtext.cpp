// Fuzz target: DrawText with arbitrary text, format, rectangle and font height. Layout
// must not crash or loop, DT_CALCRECT draws nothing, and without DT_NOCLIP nothing is
// drawn outside the rectangle.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gdi/dc.h"
#include "gdi/objects.h"
#include "windows.h"

using namespace zq::gdi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 7) return 0;
    const UINT format = data[0] | data[1] << 8;
    RECT rect{static_cast<int8_t>(data[2]), static_cast<int8_t>(data[3]), static_cast<int8_t>(data[4]),
              static_cast<int8_t>(data[5])};
    const int height = static_cast<int8_t>(data[6]);
    const std::string text(reinterpret_cast<const char*>(data + 7), size - 7);

    constexpr int kSide = 64;
    auto surface = MakeSurface(kSide, kSide, SurfaceFormat::Color, kWhite);
    HDC dc = CreateCompatibleDC(HDC());
    HBITMAP bitmap = AddBitmap(surface);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HFONT font = CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkColor(dc, RGB(255, 0, 0));

    RECT r = rect;
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, format);

    // With DT_TABSTOP the high byte is a tab size, so the flags there are off.
    const UINT flags = format & DT_TABSTOP ? format & 0xFF : format;
    const bool calc = flags & DT_CALCRECT, clipped = !(flags & DT_NOCLIP);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
            if ((calc || (clipped && !inside)) && surface->At(x, y) != kWhite) __builtin_trap();
        }

    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return 0;
}
