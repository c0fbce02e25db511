// Draws a sheet of GDI samples (lines, shapes, raster operations, colour conversion, the
// dot-matrix and seven-segment displays, text, bitmaps) into a memory DC and writes it as
// PNG, so that the rasterizer's pictures can be looked at. With --zoom it also writes an
// enlarged crop of the sheet, made with StretchBlt.
//
//   gdisheet SHEET.png [--zoom LEFT TOP WIDTH HEIGHT SCALE ZOOM.png]...
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "windows.h"

namespace {

constexpr int kSheetWidth = 1000, kSheetHeight = 1440;

const COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0),
               kBlue = RGB(0, 0, 255), kGrey = RGB(192, 192, 192), kYellow = RGB(255, 255, 0),
               kLitCyan = RGB(0, 255, 255), kDimCyan = RGB(0, 64, 64);

HFONT g_label, g_heading, g_small;

HFONT MakeFont(int height, int weight, const char* face, BYTE italic = 0, BYTE underline = 0) {
    return CreateFont(height, 0, 0, 0, weight, italic, underline, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

// A label: the DC's font, colours and mode stay as they were.
void Text(HDC dc, int x, int y, const char* text, HFONT font = g_label, COLORREF colour = kBlack) {
    HGDIOBJ old = SelectObject(dc, font);
    int mode = SetBkMode(dc, TRANSPARENT);
    COLORREF was = SetTextColor(dc, colour);
    TextOut(dc, x, y, text, static_cast<int>(std::strlen(text)));
    SetTextColor(dc, was);
    SetBkMode(dc, mode);
    SelectObject(dc, old);
}

void Heading(HDC dc, const char* text) { Text(dc, 0, 0, text, g_heading, RGB(0, 0, 128)); }

void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    RECT r{left, top, right, bottom};
    HBRUSH b = CreateSolidBrush(colour);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

// A one-pixel frame just outside a box: a figure drawn exactly inside the box touches it.
void Guide(HDC dc, int left, int top, int right, int bottom) {
    RECT r{left - 1, top - 1, right + 1, bottom + 1};
    HBRUSH b = CreateSolidBrush(kRed);
    FrameRect(dc, &r, b);
    DeleteObject(b);
}

void Line(HDC dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

// A monochrome bitmap from a predicate: true is a set bit (white).
HBITMAP MonoBitmap(int width, int height, const std::function<bool(int, int)>& set) {
    const int stride = (width + 15) / 16 * 2;
    std::vector<BYTE> bits(static_cast<size_t>(stride) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (set(x, y)) bits[static_cast<size_t>(y) * stride + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
    return CreateBitmap(width, height, 1, 1, bits.data());
}

// A colour bitmap compatible with the sheet, painted by `paint` through a memory DC.
HBITMAP ColourBitmap(HDC sheet, int width, int height, const std::function<void(HDC)>& paint) {
    HBITMAP bm = CreateCompatibleBitmap(sheet, width, height);
    HDC dc = CreateCompatibleDC(sheet);
    HGDIOBJ old = SelectObject(dc, bm);
    paint(dc);
    SelectObject(dc, old);
    DeleteDC(dc);
    return bm;
}

// Blits a bitmap with a temporary memory DC.
void Blit(HDC to, int x, int y, int width, int height, HBITMAP bm, DWORD rop) {
    HDC src = CreateCompatibleDC(to);
    HGDIOBJ old = SelectObject(src, bm);
    BitBlt(to, x, y, width, height, src, 0, 0, rop);
    SelectObject(src, old);
    DeleteDC(src);
}

// ---------------------------------------------------------------------------------------
void DrawLines(HDC dc) {
    Heading(dc, "Lines: widths 1-4 in 16 directions (red end points are left out), styles, R2_XORPEN");
    for (int w = 1; w <= 4; ++w) {
        const int cx = 60 + (w - 1) * 125, cy = 85;
        HPEN pen = CreatePen(PS_SOLID, w, kBlack);
        HGDIOBJ old = SelectObject(dc, pen);
        for (int k = 0; k < 16; ++k) {
            const double a = k * M_PI / 8;
            const int ex = cx + static_cast<int>(std::lround(50 * std::cos(a)));
            const int ey = cy - static_cast<int>(std::lround(50 * std::sin(a)));
            SetPixel(dc, ex, ey, kRed);  // a line that left its last point out keeps it red
            Line(dc, cx, cy, ex, ey);
        }
        SelectObject(dc, old);
        DeleteObject(pen);
        char label[16];
        std::snprintf(label, sizeof label, "width %d", w);
        Text(dc, cx - 20, cy + 56, label);
    }

    // Styles over a grey band: transparent gaps show grey, opaque ones the background colour.
    Fill(dc, 520, 20, 720, 170, kGrey);
    struct Style {
        int style;
        int mode;
        const char* name;
    };
    const Style styles[] = {{PS_SOLID, TRANSPARENT, "PS_SOLID"},
                            {PS_DOT, TRANSPARENT, "PS_DOT"},
                            {PS_DASH, TRANSPARENT, "PS_DASH"},
                            {PS_DOT, OPAQUE, "PS_DOT opaque"},
                            {PS_DASH, OPAQUE, "PS_DASH opaque"}};
    int y = 30;
    for (const Style& s : styles) {
        HPEN pen = CreatePen(s.style, 1, kBlue);
        HGDIOBJ old = SelectObject(dc, pen);
        SetBkMode(dc, s.mode);
        SetBkColor(dc, kYellow);
        Line(dc, 530, y, 630, y);
        Line(dc, 640, y - 6, 700, y + 14);
        SelectObject(dc, old);
        DeleteObject(pen);
        Text(dc, 725, y - 7, s.name);
        y += 27;
    }
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, kWhite);

    // XOR with a white pen swaps blue and yellow; a line drawn twice is gone, and where two
    // lines cross the pixel flips back.
    Fill(dc, 820, 20, 900, 150, kBlue);
    Fill(dc, 900, 20, 980, 150, kYellow);
    SetROP2(dc, R2_XORPEN);
    HPEN white = CreatePen(PS_SOLID, 1, kWhite), wide = CreatePen(PS_SOLID, 3, kWhite);
    HGDIOBJ old = SelectObject(dc, white);
    Line(dc, 825, 30, 975, 30);
    Line(dc, 825, 45, 975, 45);
    Line(dc, 825, 45, 975, 45);  // twice: nothing left
    Line(dc, 830, 60, 970, 140);
    Line(dc, 830, 140, 970, 60);
    SelectObject(dc, wide);
    Line(dc, 825, 100, 975, 120);  // once over every pixel of the wide line
    SelectObject(dc, old);
    DeleteObject(white);
    DeleteObject(wide);
    SetROP2(dc, R2_COPYPEN);
    Text(dc, 820, 152, "XOR once, twice, crossed, wide");
}

// ---------------------------------------------------------------------------------------
void DrawShapes(HDC dc) {
    Heading(dc, "Rectangles and shapes (red guides lie just outside the box given)");
    HBRUSH green = CreateSolidBrush(RGB(128, 255, 128));
    HGDIOBJ oldBrush = SelectObject(dc, green);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));

    Rectangle(dc, 0, 25, 60, 85);
    Text(dc, 0, 90, "pen + brush");

    struct Framed {
        int style, width, x;
        const char* name;
    };
    const Framed framed[] = {{PS_INSIDEFRAME, 2, 80, "INSIDEFRAME 2"},
                             {PS_INSIDEFRAME, 4, 170, "INSIDEFRAME 4"},
                             {PS_SOLID, 4, 260, "SOLID 4"},
                             {PS_NULL, 1, 350, "PS_NULL pen"}};
    for (const Framed& f : framed) {
        Guide(dc, f.x, 25, f.x + 60, 85);
        HPEN pen = CreatePen(f.style, f.width, kBlue);
        HGDIOBJ old = SelectObject(dc, pen);
        Rectangle(dc, f.x, 25, f.x + 60, 85);
        SelectObject(dc, old);
        DeleteObject(pen);
        Text(dc, f.x, 90, f.name);
    }

    // A hollow rectangle over stripes.
    for (int x = 440; x < 500; x += 4) Fill(dc, x, 25, x + 2, 85, kGrey);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 440, 25, 500, 85);
    SelectObject(dc, green);
    Text(dc, 440, 90, "NULL_BRUSH");

    // FillRect with a pattern, FrameRect, InvertRect over black, white and colour.
    HBITMAP checkBits = MonoBitmap(8, 8, [](int x, int y) { return (x / 2 + y / 2) % 2 == 0; });
    HBRUSH checker = CreatePatternBrush(checkBits);
    SetTextColor(dc, RGB(128, 0, 128));  // a monochrome pattern's 0 bits
    SetBkColor(dc, kYellow);             // and its 1 bits
    RECT r{520, 25, 580, 85};
    FillRect(dc, &r, checker);
    SetTextColor(dc, kBlack);
    SetBkColor(dc, kWhite);
    Text(dc, 520, 90, "FillRect pattern");
    HBRUSH blue = CreateSolidBrush(kBlue);
    for (int i = 0; i < 3; ++i) {
        RECT f{600 + 6 * i, 25 + 6 * i, 660 - 6 * i, 85 - 6 * i};
        FrameRect(dc, &f, blue);
    }
    Text(dc, 600, 90, "FrameRect");
    Fill(dc, 680, 25, 710, 85, kBlack);
    Fill(dc, 710, 25, 740, 55, RGB(255, 128, 0));
    RECT inv{690, 35, 740, 75};
    InvertRect(dc, &inv);
    Text(dc, 680, 90, "InvertRect");
    Fill(dc, 760, 25, 820, 85, kGrey);
    RECT focus{765, 30, 815, 50}, twice{765, 60, 815, 80};
    DrawFocusRect(dc, &focus);
    DrawFocusRect(dc, &twice);
    DrawFocusRect(dc, &twice);
    Text(dc, 760, 90, "focus 1x, 2x");

    // A five-pointed star: the middle is a hole in ALTERNATE, filled in WINDING.
    HBRUSH orange = CreateSolidBrush(RGB(255, 160, 0));
    SelectObject(dc, orange);
    for (int i = 0; i < 2; ++i) {
        POINT star[5];
        const int cx = 870 + 80 * i, cy = 58;
        for (int k = 0; k < 5; ++k) {
            double a = -M_PI / 2 + k * 4 * M_PI / 5;
            star[k] = {cx + static_cast<int>(std::lround(34 * std::cos(a))),
                       cy + static_cast<int>(std::lround(34 * std::sin(a)))};
        }
        SetPolyFillMode(dc, i == 0 ? ALTERNATE : WINDING);
        Polygon(dc, star, 5);
        Text(dc, cx - 30, 96, i == 0 ? "ALTERNATE" : "WINDING");
    }
    SetPolyFillMode(dc, ALTERNATE);

    // Ellipses: thin and thick pens, tiny, a circle, and without a pen.
    SelectObject(dc, green);
    Ellipse(dc, 0, 120, 80, 170);
    HPEN thick = CreatePen(PS_SOLID, 3, kBlue);
    SelectObject(dc, thick);
    Ellipse(dc, 95, 120, 135, 190);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    Ellipse(dc, 150, 120, 156, 126);
    Ellipse(dc, 150, 135, 153, 138);
    Ellipse(dc, 165, 120, 215, 170);
    Guide(dc, 230, 120, 280, 170);
    SelectObject(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, 230, 120, 280, 170);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    Text(dc, 0, 192, "Ellipse: pen 1, pen 3, 6x6, 3x3, circle, no pen (guide)");

    // SetPixel dots in a grid of colours.
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 16; ++i)
            SetPixel(dc, 420 + 4 * i, 125 + 4 * j, RGB(i * 17, j * 36, 255 - i * 17));
    Text(dc, 420, 160, "SetPixel");

    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    for (HGDIOBJ o : {HGDIOBJ(green), HGDIOBJ(checker), HGDIOBJ(blue), HGDIOBJ(orange), HGDIOBJ(thick)})
        DeleteObject(o);
    DeleteObject(checkBits);
}

// ---------------------------------------------------------------------------------------
// All 256 ternary operations. The section's origin is a multiple of 8, so every tile meets
// the 8 x 8 pattern at the same phase: each tile shows all eight combinations of pattern
// (horizontal stripes), source (vertical stripes) and destination (diagonal halves).
constexpr int kTile = 20, kPitch = 24;

void DrawRops(HDC dc) {
    Heading(dc, "Ternary raster operations: row = high digit, column = low digit");
    HBITMAP source = ColourBitmap(dc, kTile, kTile, [](HDC s) {
        Fill(s, 0, 0, kTile, kTile, kBlack);
        for (int x = 0; x < kTile; x += 10) Fill(s, x, 0, x + 5, kTile, kWhite);
    });
    HBITMAP dest = ColourBitmap(dc, kTile, kTile, [](HDC d) {
        Fill(d, 0, 0, kTile, kTile, kBlack);
        for (int y = 0; y < kTile; ++y) Fill(d, 0, y, kTile - 1 - y, y + 1, kWhite);
    });
    HBITMAP stripes = ColourBitmap(dc, 8, 8, [](HDC p) {
        Fill(p, 0, 0, 8, 4, kWhite);
        Fill(p, 0, 4, 8, 8, kBlack);
    });
    HBRUSH pattern = CreatePatternBrush(stripes);
    HDC src = CreateCompatibleDC(dc);
    HGDIOBJ oldSrc = SelectObject(src, source);
    HGDIOBJ oldBrush = SelectObject(dc, pattern);
    const char* hex = "0123456789ABCDEF";
    for (int i = 0; i < 16; ++i) {
        char digit[2] = {hex[i], 0};
        Text(dc, 24 + i * kPitch + 6, 24, digit, g_small);
        Text(dc, 8, 40 + i * kPitch + 4, digit, g_small);
    }
    Fill(dc, 20, 36, 24 + 16 * kPitch, 40 + 16 * kPitch, kGrey);  // white tiles show against it
    for (int row = 0; row < 16; ++row)
        for (int col = 0; col < 16; ++col) {
            const int x = 24 + col * kPitch, y = 40 + row * kPitch;
            Blit(dc, x, y, kTile, kTile, dest, SRCCOPY);
            BitBlt(dc, x, y, kTile, kTile, src, 0, 0, static_cast<DWORD>(row * 16 + col) << 16);
        }

    // PatBlt with the common pattern operations over the same destination.
    struct Pat {
        DWORD rop;
        const char* name;
    };
    const Pat pats[] = {{PATCOPY, "PATCOPY"},     {PATINVERT, "PATINVERT"}, {DSTINVERT, "DSTINVERT"},
                        {BLACKNESS, "BLACKNESS"}, {WHITENESS, "WHITENESS"}, {0x000A0329, "0A (DPna)"}};
    for (int i = 0; i < 6; ++i) {
        const int x = 24 + i * 70, y = 440;
        Guide(dc, x, y, x + kTile, y + kTile);
        Blit(dc, x, y, kTile, kTile, dest, SRCCOPY);
        PatBlt(dc, x, y, kTile, kTile, pats[i].rop);
        Text(dc, x, y + kTile + 2, pats[i].name, g_small);
    }
    Text(dc, 24, 480, "PatBlt over the tile's destination", g_small);

    SelectObject(dc, oldBrush);
    SelectObject(src, oldSrc);
    DeleteDC(src);
    DeleteObject(pattern);
    for (HBITMAP b : {source, dest, stripes}) DeleteObject(b);
}

// ---------------------------------------------------------------------------------------
// Monochrome to colour: a 0 bit takes the text colour, a 1 bit the background colour.
// Colour to monochrome: the source's background colour becomes 1 (white), all else 0.
void DrawMonoColour(HDC dc) {
    Heading(dc, "Monochrome <-> colour");
    HBITMAP mono = MonoBitmap(32, 32, [](int x, int y) {
        int dx = x - 16, dy = y - 16;
        return (dx * dx + dy * dy < 196 && dx * dx + dy * dy > 64) || x == y;
    });
    struct Pair {
        COLORREF text, back;
        const char* name;
    };
    const Pair pairs[] = {{kBlack, kWhite, "default"}, {kRed, kYellow, "red/yellow"}, {kWhite, kBlue, "white/blue"}};
    for (int i = 0; i < 3; ++i) {
        SetTextColor(dc, pairs[i].text);
        SetBkColor(dc, pairs[i].back);
        Blit(dc, i * 70, 25, 32, 32, mono, SRCCOPY);
        Text(dc, i * 70, 60, pairs[i].name, g_small);
    }
    SetTextColor(dc, kBlack);
    SetBkColor(dc, kWhite);
    Text(dc, 210, 35, "text/bk colours of the destination", g_small);

    const COLORREF patches[] = {kRed, RGB(0, 255, 0), kBlue, kWhite};
    HBITMAP colour = ColourBitmap(dc, 48, 24, [&](HDC c) {
        for (int i = 0; i < 4; ++i) Fill(c, i * 12, 0, i * 12 + 12, 24, patches[i]);
    });
    Blit(dc, 0, 85, 48, 24, colour, SRCCOPY);
    Text(dc, 0, 112, "source", g_small);
    HDC src = CreateCompatibleDC(dc), to = CreateCompatibleDC(dc);
    HGDIOBJ oldSrc = SelectObject(src, colour);
    HBITMAP monoOut = CreateBitmap(48, 24, 1, 1, nullptr);
    HGDIOBJ oldTo = SelectObject(to, monoOut);
    const COLORREF keys[] = {RGB(0, 255, 0), kRed, kWhite};
    const char* keyNames[] = {"bk green", "bk red", "bk white"};
    for (int i = 0; i < 3; ++i) {
        SetBkColor(src, keys[i]);
        BitBlt(to, 0, 0, 48, 24, src, 0, 0, SRCCOPY);
        BitBlt(dc, 70 + i * 70, 85, 48, 24, to, 0, 0, SRCCOPY);
        Text(dc, 70 + i * 70, 112, keyNames[i], g_small);
    }
    SelectObject(src, oldSrc);
    SelectObject(to, oldTo);
    DeleteDC(src);
    DeleteDC(to);
    for (HBITMAP b : {mono, colour, monoOut}) DeleteObject(b);
}

// ---------------------------------------------------------------------------------------
// The dot-matrix display: 5 x 7 dots of 2 x 2 pixels in 16 x 21 cells.
struct Glyph {
    char c;
    BYTE rows[7];  // 0x10 is the leftmost dot
};
const Glyph kGlyphs[] = {
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}}, {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'N', {0x11, 0x19, 0x1D, 0x15, 0x17, 0x13, 0x11}}, {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'A', {0x04, 0x0A, 0x11, 0x11, 0x1F, 0x11, 0x11}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'2', {0x0F, 0x11, 0x02, 0x04, 0x08, 0x10, 0x0F}},
    {'3', {0x0E, 0x11, 0x01, 0x06, 0x01, 0x11, 0x0E}}, {' ', {0, 0, 0, 0, 0, 0, 0}},
};
constexpr int kCellW = 16, kCellH = 21;

const BYTE* GlyphRows(char c) {
    for (const Glyph& g : kGlyphs)
        if (g.c == c) return g.rows;
    return kGlyphs[11].rows;
}

HBITMAP DotBitmap(const BYTE* rows) {
    return MonoBitmap(kCellW, kCellH, [rows](int x, int y) {
        if (x < 1 || y < 1 || (x - 1) % 3 == 2 || (y - 1) % 3 == 2) return false;
        int c = (x - 1) / 3, r = (y - 1) / 3;
        return c < 5 && r < 7 && (rows[r] & (0x10 >> c)) != 0;
    });
}

// Draws the text in cells from (x, y), doing the first `steps` of the three.
void DotMatrix(HDC dc, int x, int y, const char* text, int steps) {
    const int n = static_cast<int>(std::strlen(text));
    Fill(dc, x, y, x + n * kCellW, y + kCellH, kBlack);
    const BYTE all[7] = {0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F};
    HBITMAP mask = DotBitmap(all);
    HBRUSH dim = CreateSolidBrush(kDimCyan), lit = CreateSolidBrush(kLitCyan);
    HGDIOBJ oldBrush = SelectObject(dc, dim);
    for (int i = 0; i < n; ++i) {
        const int cx = x + i * kCellW;
        SelectObject(dc, dim);
        Blit(dc, cx, y, kCellW, kCellH, mask, MERGECOPY);
        if (steps < 2) continue;
        HBITMAP glyph = DotBitmap(GlyphRows(text[i]));
        Blit(dc, cx, y, kCellW, kCellH, glyph, 0x220326);  // clears the lit dots
        if (steps >= 3) {
            SelectObject(dc, lit);
            Blit(dc, cx, y, kCellW, kCellH, glyph, 0x6A01E9);  // and paints them bright
        }
        DeleteObject(glyph);
    }
    SelectObject(dc, oldBrush);
    DeleteObject(dim);
    DeleteObject(lit);
    DeleteObject(mask);
}

void DrawDotMatrix(HDC dc) {
    Heading(dc, "Dot matrix: mask MERGECOPY dim, glyph 0x220326, glyph 0x6A01E9 lit");
    const char* names[] = {"mask", "+ 220326", "+ 6A01E9"};
    for (int s = 1; s <= 3; ++s) {
        DotMatrix(dc, 0, 2 + s * 24, "TUNESTACK 123", s);
        Text(dc, 13 * kCellW + 8, 2 + s * 24 + 4, names[s - 1], g_small);
    }
    // The finished line twice as large.
    HDC zoom = CreateCompatibleDC(dc);
    HBITMAP bm = CreateCompatibleBitmap(dc, 13 * kCellW, kCellH);
    HGDIOBJ old = SelectObject(zoom, bm);
    DotMatrix(zoom, 0, 0, "TUNESTACK 123", 3);
    StretchBlt(dc, 0, 100, 26 * kCellW, 2 * kCellH, zoom, 0, 0, 13 * kCellW, kCellH, SRCCOPY);
    SelectObject(zoom, old);
    DeleteDC(zoom);
    DeleteObject(bm);
}

// ---------------------------------------------------------------------------------------
// Seven-segment digits in 9 x 18 cells.
enum Segment { kTop, kMiddle, kBottom, kUpperLeft, kUpperRight, kLowerLeft, kLowerRight };
const POINT kSegments[7][2] = {{{3, 1}, {6, 1}},  {{3, 9}, {6, 9}},  {{3, 17}, {6, 17}}, {{1, 3}, {1, 7}},
                               {{8, 3}, {8, 7}}, {{1, 11}, {1, 15}}, {{8, 11}, {8, 15}}};
constexpr int S(Segment s) { return 1 << s; }
const int kDigitSegments[10] = {
    0x7F & ~S(kMiddle),
    S(kUpperRight) | S(kLowerRight),
    S(kTop) | S(kMiddle) | S(kBottom) | S(kUpperRight) | S(kLowerLeft),
    S(kTop) | S(kMiddle) | S(kBottom) | S(kUpperRight) | S(kLowerRight),
    S(kMiddle) | S(kUpperLeft) | S(kUpperRight) | S(kLowerRight),
    S(kTop) | S(kMiddle) | S(kBottom) | S(kUpperLeft) | S(kLowerRight),
    0x7F & ~S(kUpperRight),
    S(kTop) | S(kUpperRight) | S(kLowerRight),
    0x7F,
    0x7F & ~(S(kBottom) | S(kLowerLeft)),
};

void SevenSegment(HDC dc, int x, int y) {
    Fill(dc, x, y, x + 10 * 9, y + 18, kBlack);
    HPEN lit = CreatePen(PS_INSIDEFRAME, 2, kLitCyan), dim = CreatePen(PS_INSIDEFRAME, 2, kDimCyan);
    HGDIOBJ old = SelectObject(dc, dim);
    for (int d = 0; d < 10; ++d)
        for (int s = 0; s < 7; ++s) {
            SelectObject(dc, (kDigitSegments[d] & (1 << s)) ? lit : dim);
            Line(dc, x + 9 * d + kSegments[s][0].x, y + kSegments[s][0].y, x + 9 * d + kSegments[s][1].x,
                 y + kSegments[s][1].y);
        }
    SelectObject(dc, old);
    DeleteObject(lit);
    DeleteObject(dim);
}

void DrawSevenSegment(HDC dc) {
    Heading(dc, "Seven segments: 2-pixel PS_INSIDEFRAME lines, 1x and 4x");
    SevenSegment(dc, 0, 24);
    StretchBlt(dc, 0, 50, 360, 72, dc, 0, 24, 90, 18, SRCCOPY);
}

// ---------------------------------------------------------------------------------------
// Device-independent bitmaps made here: 4 bits bottom-up, 8 bits top-down.
HBITMAP MakeDib(HDC dc, int bits, int width, int height, bool topDown) {
    const int colours = 1 << bits;
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD));
    auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
    bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi->bmiHeader.biWidth = width;
    bi->bmiHeader.biHeight = topDown ? -height : height;
    bi->bmiHeader.biPlanes = 1;
    bi->bmiHeader.biBitCount = static_cast<WORD>(bits);
    bi->bmiHeader.biCompression = BI_RGB;
    RGBQUAD* palette = bi->bmiColors;
    for (int i = 0; i < colours; ++i) {
        if (bits == 4) {  // the 16 colours of a VGA
            int level = (i & 8) ? 255 : 128;
            palette[i] = {BYTE((i & 1) ? level : 0), BYTE((i & 2) ? level : 0), BYTE((i & 4) ? level : 0), 0};
            if (i == 7) palette[i] = {192, 192, 192, 0};
            if (i == 8) palette[i] = {128, 128, 128, 0};
        } else {  // red grows to the right, green downwards
            palette[i] = {128, BYTE((i >> 4) * 17), BYTE((i & 15) * 17), 0};
        }
    }
    const int stride = (width * bits + 31) / 32 * 4;
    std::vector<BYTE> pixels(static_cast<size_t>(stride) * height, 0);
    for (int y = 0; y < height; ++y) {
        BYTE* row = pixels.data() + static_cast<size_t>(topDown ? y : height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            int index = bits == 4 ? (y < 3 ? 12 : x / 2) : (y / 4) * 16 + x / 4;
            if (bits == 4)
                row[x / 2] |= static_cast<BYTE>(x % 2 ? index : index << 4);
            else
                row[x] = static_cast<BYTE>(index);
        }
    }
    return CreateDIBitmap(dc, &bi->bmiHeader, CBM_INIT, pixels.data(), bi, DIB_RGB_COLORS);
}

void DrawBitmaps(HDC dc) {
    Heading(dc, "DIBs (4-bit: red band on top; 8-bit: red right, green down) and StretchBlt");
    HBITMAP dib4 = MakeDib(dc, 4, 32, 16, false), dib8 = MakeDib(dc, 8, 64, 64, true);
    HDC src = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(src, dib4);
    BitBlt(dc, 0, 25, 32, 16, src, 0, 0, SRCCOPY);
    StretchBlt(dc, 0, 50, 64, 32, src, 0, 0, 32, 16, SRCCOPY);
    Text(dc, 0, 85, "4-bit 1x, 2x", g_small);
    SelectObject(src, dib8);
    struct Stretch {
        int x, w, h;  // destination; a negative width or height mirrors
        const char* name;
    };
    const Stretch stretches[] = {{80, 64, 64, "8-bit 1x"},     {160, 128, 128, "2x"},      {300, 32, 32, "0.5x"},
                                 {350, -64, 64, "mirrored x"}, {430, 64, -64, "mirrored y"}};
    for (const Stretch& s : stretches) {
        const int w = s.w < 0 ? -s.w : s.w, h = s.h < 0 ? -s.h : s.h;
        Guide(dc, s.x, 25, s.x + w, 25 + h);
        // A negative extent runs back from the position given, so the mirrored pictures
        // start from the far edge of their guided box.
        StretchBlt(dc, s.w < 0 ? s.x + w : s.x, s.h < 0 ? 25 + h : 25, s.w, s.h, src, 0, 0, 64, 64, SRCCOPY);
        Text(dc, s.x, 28 + (h > 64 ? h : 64) + 4, s.name, g_small);
    }
    SelectObject(src, old);
    DeleteDC(src);
    DeleteObject(dib4);
    DeleteObject(dib8);
}

// ---------------------------------------------------------------------------------------
// Draws a sample in a font made for it, then frees the font; returns where the next
// sample starts.
int Sample(HDC dc, int x, int y, const char* text, HFONT font, int gap) {
    Text(dc, x, y, text, font);
    HGDIOBJ old = SelectObject(dc, font);
    const int width = LOWORD(GetTextExtent(dc, text, static_cast<int>(std::strlen(text))));
    SelectObject(dc, old);
    DeleteObject(font);
    return x + width + gap;
}

void DrawFaces(HDC dc) {
    Heading(dc, "Fonts: heights -8 to -14, 8 to 16; bold, italic, underline at -12");
    const char* faces[] = {"Arial", "MS Sans Serif", "System", "Courier New", "Times New Roman"};
    int y = 22;
    for (const char* face : faces) {
        Text(dc, 0, y + 2, face, g_small, RGB(0, 0, 128));
        // Character heights (negative) on one line, cell heights on the next.
        for (int sign : {-1, 1}) {
            int x = 110;
            for (int h = 8; h <= (sign < 0 ? 14 : 16); ++h) {
                char text[16];
                std::snprintf(text, sizeof text, "Ag%d", sign * h);
                x = Sample(dc, x, y, text, MakeFont(sign * h, FW_NORMAL, face), 8);
            }
            y += 19;
        }
        struct Variant {
            int weight;
            BYTE italic, underline;
            const char* text;
        };
        const Variant variants[] = {{FW_NORMAL, 0, 0, "Regular"},
                                    {FW_BOLD, 0, 0, "Bold"},
                                    {FW_NORMAL, 1, 0, "Italic"},
                                    {FW_NORMAL, 0, 1, "Underline"},
                                    {FW_BOLD, 1, 1, "Bold italic underline"}};
        int x = 110;
        for (const Variant& v : variants)
            x = Sample(dc, x, y, v.text, MakeFont(-12, v.weight, face, v.italic, v.underline), 12);
        y += 23;
    }
}

void Cross(HDC dc, int x, int y) {
    HPEN red = CreatePen(PS_SOLID, 1, kRed);
    HGDIOBJ old = SelectObject(dc, red);
    Line(dc, x - 6, y, x + 7, y);
    Line(dc, x, y - 6, x, y + 7);
    SelectObject(dc, old);
    DeleteObject(red);
}

void DrawTextSamples(HDC dc) {
    Heading(dc, "Alignment (red cross: the point given), ExtTextOut");
    HFONT font = MakeFont(-13, FW_NORMAL, "Arial");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    struct Align {
        UINT align;
        int x, y;
        const char* text;
    };
    const Align aligns[] = {{TA_LEFT | TA_TOP, 10, 30, "left top"},
                            {TA_CENTER | TA_BASELINE, 170, 40, "centre baseline"},
                            {TA_RIGHT | TA_BOTTOM, 350, 40, "right bottom"}};
    for (const Align& a : aligns) {
        Cross(dc, a.x, a.y);
        SetTextAlign(dc, a.align);
        TextOut(dc, a.x, a.y, a.text, static_cast<int>(std::strlen(a.text)));
    }
    SetTextAlign(dc, TA_LEFT | TA_TOP);

    // ExtTextOut: an opaque rectangle larger than the text, and a clip smaller than it.
    SetBkColor(dc, RGB(255, 255, 160));
    RECT opaque{10, 60, 170, 84};
    const char* sample = "ExtTextOut opaque";
    ExtTextOut(dc, 16, 64, ETO_OPAQUE, &opaque, sample, static_cast<UINT>(std::strlen(sample)), nullptr);
    RECT clipped{200, 62, 290, 76};
    Guide(dc, clipped.left, clipped.top, clipped.right, clipped.bottom);
    const char* cut = "ExtTextOut clipped";
    ExtTextOut(dc, 196, 60, ETO_CLIPPED | ETO_OPAQUE, &clipped, cut, static_cast<UINT>(std::strlen(cut)), nullptr);
    SetBkColor(dc, kWhite);

    // DrawText inside framed rectangles.
    Text(dc, 10, 86, "DrawText inside frames:", g_small);
    struct Box {
        UINT format;
        const char* text;
        const char* name;
    };
    const Box boxes[] = {{DT_WORDBREAK, "Word break wraps this longer line of text into the box.", "DT_WORDBREAK"},
                         {DT_WORDBREAK | DT_CENTER, "Centred lines, each one on its own.", "| DT_CENTER"},
                         {DT_VCENTER | DT_SINGLELINE | DT_CENTER, "Single line, centred", "DT_VCENTER|SINGLELINE"},
                         {DT_LEFT, "&File  E&xit  A&&B", "mnemonics &File"}};
    HBRUSH frame = CreateSolidBrush(RGB(0, 0, 160));
    for (int i = 0; i < 4; ++i) {
        RECT r{10 + (i % 2) * 175, 100 + (i / 2) * 80, 170 + (i % 2) * 175, 150 + (i / 2) * 80};
        FrameRect(dc, &r, frame);
        RECT inside = r;
        InflateRect(&inside, -2, -2);
        DrawText(dc, boxes[i].text, -1, &inside, boxes[i].format);
        Text(dc, r.left, r.bottom + 2, boxes[i].name, g_small);
    }
    DeleteObject(frame);
    SelectObject(dc, oldFont);
    DeleteObject(font);
}

// ---------------------------------------------------------------------------------------
// Each section draws in its own coordinates: the viewport origin moves it into place.
void Section(HDC dc, int x, int y, void (*draw)(HDC)) {
    SetViewportOrg(dc, x, y);
    draw(dc);
    SetViewportOrg(dc, 0, 0);
}

bool WriteZoom(HDC sheet, const char* const* args) {
    const int left = std::atoi(args[0]), top = std::atoi(args[1]), width = std::atoi(args[2]),
              height = std::atoi(args[3]), scale = std::atoi(args[4]);
    if (width <= 0 || height <= 0 || scale <= 0 || scale > 16) return false;
    HDC dc = CreateCompatibleDC(sheet);
    HBITMAP bm = CreateCompatibleBitmap(sheet, width * scale, height * scale);
    if (!bm) {
        DeleteDC(dc);
        return false;
    }
    HGDIOBJ old = SelectObject(dc, bm);
    StretchBlt(dc, 0, 0, width * scale, height * scale, sheet, left, top, width, height, SRCCOPY);
    bool ok = ZqSaveDCAsPng(dc, args[5]);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bm);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SHEET.png [--zoom LEFT TOP WIDTH HEIGHT SCALE ZOOM.png]...\n", argv[0]);
        return 1;
    }
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HDC sheet = CreateCompatibleDC(screen);
    HBITMAP page = CreateCompatibleBitmap(screen, kSheetWidth, kSheetHeight);
    DeleteDC(screen);
    if (!sheet || !page) {
        std::fprintf(stderr, "gdisheet: no memory DC for the sheet\n");
        return 2;
    }
    HGDIOBJ oldPage = SelectObject(sheet, page);
    g_label = MakeFont(-11, FW_NORMAL, "Arial");
    g_heading = MakeFont(-13, FW_BOLD, "Arial");
    g_small = MakeFont(-10, FW_NORMAL, "Arial");
    Fill(sheet, 0, 0, kSheetWidth, kSheetHeight, kWhite);

    Section(sheet, 10, 8, DrawLines);
    Section(sheet, 10, 200, DrawShapes);
    Section(sheet, 16, 416, DrawRops);
    Section(sheet, 450, 416, DrawMonoColour);
    Section(sheet, 450, 556, DrawDotMatrix);
    Section(sheet, 450, 716, DrawSevenSegment);
    Section(sheet, 450, 860, DrawBitmaps);
    Section(sheet, 10, 1080, DrawFaces);
    Section(sheet, 640, 1080, DrawTextSamples);

    int status = 0;
    if (!ZqSaveDCAsPng(sheet, argv[1])) {
        std::fprintf(stderr, "gdisheet: cannot write %s\n", argv[1]);
        status = 2;
    }
    for (int i = 2; i < argc && status == 0; i += 7) {
        if (std::strcmp(argv[i], "--zoom") != 0 || i + 6 >= argc || !WriteZoom(sheet, argv + i + 1)) {
            std::fprintf(stderr, "gdisheet: bad or failed --zoom\n");
            status = 2;
        }
    }
    SelectObject(sheet, oldPage);
    DeleteDC(sheet);
    DeleteObject(page);
    for (HFONT f : {g_label, g_heading, g_small}) DeleteObject(f);
    return status;
}
