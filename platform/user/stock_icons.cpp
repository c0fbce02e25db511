// The platform's own pictures of the stock cursors and icons, drawn in code on a 32 x 32
// grid: cursors black with a white rim, icons in the 16 VGA colours.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "user/input_internal.h"

namespace zq::user {
namespace {

constexpr int kSide = 32;
constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF, kNavy = 0x000080,
                   kYellow = 0xFFFF00;

// A picture being drawn: colour per pixel, and which pixels are painted at all.
struct Canvas {
    std::array<uint32_t, kSide * kSide> color{};
    std::array<bool, kSide * kSide> painted{};

    void Set(int x, int y, uint32_t c) {
        if (x < 0 || y < 0 || x >= kSide || y >= kSide) return;
        color[y * kSide + x] = c;
        painted[y * kSide + x] = true;
    }
    bool Painted(int x, int y) const {
        return x >= 0 && y >= 0 && x < kSide && y < kSide && painted[y * kSide + x];
    }
    void Rect(int left, int top, int right, int bottom, uint32_t c) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) Set(x, y, c);
    }
    // The extra r leaves no lone pixels at the four poles.
    void Disc(int cx, int cy, int r, uint32_t c) {
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r + r) Set(x, y, c);
    }
    // Pixels whose centres lie inside the polygon (even-odd rule).
    void Polygon(std::initializer_list<POINT> points, uint32_t c) {
        const std::vector<POINT> p(points);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                bool inside = false;
                for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
                    const double xi = p[i].x, yi = p[i].y, xj = p[j].x, yj = p[j].y;
                    if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
                }
                if (inside) Set(x, y, c);
            }
    }
    void Line(int x0, int y0, int x1, int y1, uint32_t c) {
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        for (int err = dx + dy;;) {
            Set(x0, y0, c);
            if (x0 == x1 && y0 == y1) return;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
    // A glyph of rows of '#', each dot drawn as a square of `scale` pixels.
    void Glyph(std::initializer_list<const char*> rows, int left, int top, int scale, uint32_t c) {
        int y = top;
        for (const char* row : rows) {
            for (int i = 0; row[i]; ++i)
                if (row[i] == '#') Rect(left + i * scale, y, left + (i + 1) * scale, y + scale, c);
            y += scale;
        }
    }
    // Cursors: a white rim round what was painted, which is then black.
    void Rim() {
        Canvas shape = *this;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if (shape.Painted(x, y)) Set(x, y, kBlack);
                else if (shape.Painted(x - 1, y) || shape.Painted(x + 1, y) || shape.Painted(x, y - 1) ||
                         shape.Painted(x, y + 1))
                    Set(x, y, kWhite);
    }
};

int Sign(int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// A line with a filled head at its end, for the sizing cursors.
void Arrow(Canvas& c, int x0, int y0, int x1, int y1) {
    c.Line(x0, y0, x1, y1, kBlack);
    const int dx = Sign(x1 - x0), dy = Sign(y1 - y0);
    if (dx && dy) {  // diagonal: a right triangle with its corner at the tip
        for (int i = 0; i <= 5; ++i)
            for (int j = 0; i + j <= 5; ++j) c.Set(x1 - dx * i, y1 - dy * j, kBlack);
        return;
    }
    for (int k = 0; k <= 4; ++k)  // along an axis: widening by a pixel each side per row back
        for (int j = -k; j <= k; ++j) c.Set(x1 - dx * k + (dy ? j : 0), y1 - dy * k + (dx ? j : 0), kBlack);
}

bool DrawCursor(uint16_t id, Canvas& c, POINT& hotspot) {
    hotspot = {kSide / 2, kSide / 2};
    switch (id) {
        case 32512:  // IDC_ARROW
            c.Polygon({{1, 1}, {1, 18}, {5, 14}, {8, 21}, {11, 20}, {8, 13}, {13, 13}}, kBlack);
            hotspot = {1, 1};
            break;
        case 32513:  // IDC_IBEAM
            c.Line(16, 8, 16, 24, kBlack);
            c.Line(13, 7, 15, 7, kBlack);
            c.Line(17, 7, 19, 7, kBlack);
            c.Line(13, 25, 15, 25, kBlack);
            c.Line(17, 25, 19, 25, kBlack);
            break;
        case 32514:  // IDC_WAIT: an hourglass
            c.Rect(9, 4, 24, 6, kBlack);
            c.Rect(9, 27, 24, 29, kBlack);
            c.Polygon({{10, 6}, {23, 6}, {17, 16}, {23, 27}, {10, 27}, {16, 16}}, kBlack);
            break;
        case 32515:  // IDC_CROSS
            c.Line(16, 6, 16, 26, kBlack);
            c.Line(6, 16, 26, 16, kBlack);
            break;
        case 32516:  // IDC_UPARROW
            c.Polygon({{16, 2}, {24, 11}, {19, 11}, {19, 26}, {14, 26}, {14, 11}, {8, 11}}, kBlack);
            hotspot = {16, 2};
            break;
        case 32640:  // IDC_SIZE
            Arrow(c, 16, 16, 16, 4);
            Arrow(c, 16, 16, 16, 28);
            Arrow(c, 16, 16, 4, 16);
            Arrow(c, 16, 16, 28, 16);
            break;
        case 32641:  // IDC_ICON: an empty frame
            c.Rect(8, 8, 24, 10, kBlack);
            c.Rect(8, 22, 24, 24, kBlack);
            c.Rect(8, 8, 10, 24, kBlack);
            c.Rect(22, 8, 24, 24, kBlack);
            break;
        case 32642:  // IDC_SIZENWSE
            Arrow(c, 16, 16, 7, 7);
            Arrow(c, 16, 16, 25, 25);
            break;
        case 32643:  // IDC_SIZENESW
            Arrow(c, 16, 16, 25, 7);
            Arrow(c, 16, 16, 7, 25);
            break;
        case 32644:  // IDC_SIZEWE
            Arrow(c, 16, 16, 5, 16);
            Arrow(c, 16, 16, 27, 16);
            break;
        case 32645:  // IDC_SIZENS
            Arrow(c, 16, 16, 16, 5);
            Arrow(c, 16, 16, 16, 27);
            break;
        default: return false;
    }
    c.Rim();
    return true;
}

bool DrawIconPicture(uint16_t id, Canvas& c) {
    switch (id) {
        case 32512:  // IDI_APPLICATION: a window with its caption
            c.Rect(2, 4, 30, 28, kBlack);
            c.Rect(3, 5, 29, 27, kWhite);
            c.Rect(3, 5, 29, 10, kNavy);
            c.Rect(3, 10, 29, 11, kBlack);
            return true;
        case 32513:  // IDI_HAND: a stop sign
            c.Disc(16, 16, 14, kBlack);
            c.Disc(16, 16, 13, kRed);
            for (int t = -1; t <= 1; ++t) {
                c.Line(10 + t, 10, 22 + t, 22, kWhite);
                c.Line(22 + t, 10, 10 + t, 22, kWhite);
            }
            return true;
        case 32514:  // IDI_QUESTION
            c.Disc(16, 16, 14, kBlack);
            c.Disc(16, 16, 13, kWhite);
            c.Glyph({" ### ", "#   #", "    #", "   # ", "  #  ", "     ", "  #  "}, 9, 6, 3, kBlue);
            return true;
        case 32515:  // IDI_EXCLAMATION: a warning triangle
            c.Polygon({{16, 1}, {31, 29}, {1, 29}}, kBlack);
            c.Polygon({{16, 4}, {29, 28}, {3, 28}}, kYellow);
            c.Rect(15, 11, 18, 21, kBlack);
            c.Rect(15, 23, 18, 26, kBlack);
            return true;
        case 32516:  // IDI_ASTERISK: information
            c.Disc(16, 16, 14, kBlack);
            c.Disc(16, 16, 13, kBlue);
            c.Rect(14, 7, 18, 11, kWhite);
            c.Rect(14, 13, 18, 25, kWhite);
            c.Rect(12, 13, 14, 15, kWhite);
            c.Rect(12, 23, 20, 25, kWhite);
            return true;
        default: return false;
    }
}

}  // namespace

bool StockIconImage(uint16_t id, bool cursor, IconImage& out) {
    Canvas c;
    POINT hotspot{0, 0};
    if (!(cursor ? DrawCursor(id, c, hotspot) : DrawIconPicture(id, c))) return false;
    out.cursor = cursor;
    out.stockId = id;
    out.hotspot = cursor ? hotspot : POINT{kSide / 2, kSide / 2};
    out.image = gdi::MakeSurface(kSide, kSide, gdi::SurfaceFormat::Color, kBlack);
    out.mask = gdi::MakeSurface(kSide, kSide, gdi::SurfaceFormat::Mono, gdi::kWhite);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (c.Painted(x, y)) {
                out.image->Row(y)[x] = c.color[y * kSide + x];
                out.mask->Row(y)[x] = gdi::kBlack;
            }
    return true;
}

}  // namespace zq::user
