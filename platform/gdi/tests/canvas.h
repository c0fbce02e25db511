// A drawing fixture for pixel tests: a memory DC over a bitmap of our own, and its pixels
// as text so that a failure shows the picture.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gdi/dc.h"
#include "gdi/objects.h"
#include "windows.h"

namespace zq::gdi::test {

class Canvas {
public:
    Canvas(int width, int height, SurfaceFormat format = SurfaceFormat::Color, uint32_t fill = kWhite)
        : surface(MakeSurface(width, height, format, fill)) {
        dc = CreateCompatibleDC(HDC());
        bitmap = AddBitmap(surface);
        old = SelectObject(dc, bitmap);
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
        for (HGDIOBJ o : owned) DeleteObject(o);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Selects a new pen or brush; it is freed with the canvas.
    void Use(HGDIOBJ object) {
        SelectObject(dc, object);
        owned.push_back(object);
    }
    void SetPen(int style, int width, COLORREF colour = RGB(0, 0, 0)) { Use(CreatePen(style, width, colour)); }
    void SetBrush(COLORREF colour) { Use(CreateSolidBrush(colour)); }
    void NoBrush() { SelectObject(dc, GetStockObject(NULL_BRUSH)); }

    // One character a pixel: '.' white, '#' black, 'r' 'g' 'b' red, green, blue,
    // '+' grey (128), '?' anything else; rows end with a line break.
    std::string Text(int left, int top, int right, int bottom) const {
        std::string out;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) out += Char(surface->At(x, y));
            out += '\n';
        }
        return out;
    }
    std::string Text() const { return Text(0, 0, surface->width, surface->height); }

    // Surface pixels that are not `background`.
    std::set<std::pair<int, int>> Marked(uint32_t background = kWhite) const {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < surface->height; ++y)
            for (int x = 0; x < surface->width; ++x)
                if (surface->At(x, y) != background) out.insert({x, y});
        return out;
    }

    static char Char(uint32_t p) {
        static const std::map<uint32_t, char> names = {{kWhite, '.'},    {kBlack, '#'},    {0xFF0000, 'r'},
                                                       {0x00FF00, 'g'},  {0x0000FF, 'b'},  {0x808080, '+'}};
        auto it = names.find(p);
        return it == names.end() ? '?' : it->second;
    }

    std::shared_ptr<Surface> surface;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    std::vector<HGDIOBJ> owned;
};

// A picture written as rows, for comparison with Canvas::Text.
inline std::string Rows(std::initializer_list<const char*> rows) {
    std::string out;
    for (const char* r : rows) (out += r) += '\n';
    return out;
}

}  // namespace zq::gdi::test
