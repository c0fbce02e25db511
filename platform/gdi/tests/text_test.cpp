// Fonts and text output: the Windows cell metrics of TrueType fonts, matching of face
// names, measuring in cp1252, TextOut alignment and background, ExtTextOut, and fonts
// that cannot be found or make no sense.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "canvas.h"
#include "gdi/font.h"
#include "gdi/objects.h"
#include "windows.h"

namespace {

using zq::gdi::test::Canvas;
using zq::gdi::kBlack;
using zq::gdi::kWhite;

HFONT MakeFont(int height, int weight, const char* face, BYTE pitchAndFamily = DEFAULT_PITCH | FF_DONTCARE,
               BYTE italic = 0, BYTE underline = 0, BYTE strikeOut = 0, int width = 0) {
    return CreateFont(height, width, 0, 0, weight, italic, underline, strikeOut, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, pitchAndFamily, face);
}

int Width(HDC dc, const char* text) { return LOWORD(GetTextExtent(dc, text, static_cast<int>(strlen(text)))); }

TEXTMETRIC Metrics(HDC dc) {
    TEXTMETRIC tm{};
    EXPECT_TRUE(GetTextMetrics(dc, &tm));
    return tm;
}

// The family of the file a font was realized from (after its first use).
std::string FamilyOf(HFONT font) { return zq::gdi::FindFont(font)->face->family; }

std::string Str(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// The smallest rectangle holding every pixel that is not `background`; empty if none.
RECT Ink(const Canvas& c, uint32_t background = kWhite) {
    RECT r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (auto [x, y] : c.Marked(background)) r = {std::min<int>(r.left, x), std::min<int>(r.top, y),
                                                  std::max<int>(r.right, x + 1), std::max<int>(r.bottom, y + 1)};
    return r.left == INT_MAX ? RECT{} : r;
}

// The sizes the programs use, pinned to what the Liberation Sans files give: the cell
// follows Windows' TrueType rules, the widths are the hinted advances summed.
TEST(TextMetrics, ArialAtTheProgramsSizes) {
    struct Case {
        int height, weight;
        int tmHeight, ascent, descent, internalLeading;
        int sel, min, sec, wavePlayer;
    } cases[] = {
        {-9, FW_NORMAL, 10, 8, 2, 1, 13, 14, 16, 67},
        {14, FW_BOLD, 14, 11, 3, 1, 21, 23, 24, 94},
    };
    Canvas c(8, 8);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.height);
        HFONT font = MakeFont(k.height, k.weight, "Arial");
        HGDIOBJ old = SelectObject(c.dc, font);
        TEXTMETRIC tm = Metrics(c.dc);
        EXPECT_EQ(tm.tmHeight, k.tmHeight);
        EXPECT_EQ(tm.tmAscent, k.ascent);
        EXPECT_EQ(tm.tmDescent, k.descent);
        EXPECT_EQ(tm.tmInternalLeading, k.internalLeading);
        EXPECT_EQ(tm.tmWeight, k.weight);
        EXPECT_EQ(Width(c.dc, "Sel"), k.sel);
        EXPECT_EQ(Width(c.dc, "Min"), k.min);
        EXPECT_EQ(Width(c.dc, "Sec"), k.sec);
        EXPECT_EQ(Width(c.dc, "WAVE PLAYER"), k.wavePlayer);
        EXPECT_EQ(HIWORD(GetTextExtent(c.dc, "Sel", 3)), k.tmHeight);
        EXPECT_EQ(FamilyOf(font), "Liberation Sans");
        SelectObject(c.dc, old);
        DeleteObject(font);
    }
}

// A positive height is the cell, a negative one the character height (the em); the cell
// always splits into ascent and descent.
TEST(TextMetrics, HeightsMapTheWindowsWay) {
    Canvas c(8, 8);
    for (const char* face : {"Arial", "Times New Roman", "Courier New"})
        for (int h = 6; h <= 40; ++h)
            for (int sign : {1, -1}) {
                SCOPED_TRACE(std::string(face) + " " + std::to_string(sign * h));
                HFONT font = MakeFont(sign * h, FW_NORMAL, face);
                HGDIOBJ old = SelectObject(c.dc, font);
                TEXTMETRIC tm = Metrics(c.dc);
                EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
                if (sign > 0)
                    EXPECT_EQ(tm.tmHeight, h);
                else
                    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, h);
                EXPECT_GE(tm.tmInternalLeading, 0);
                EXPECT_GT(tm.tmAveCharWidth, 0);
                EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
                SelectObject(c.dc, old);
                DeleteObject(font);
            }
}

TEST(TextMetrics, DescribeTheFontLikeWindows) {
    struct Case {
        const char* face;
        BYTE family;
        bool variablePitch;
        int externalLeading;
    } cases[] = {
        {"Arial", FF_SWISS, true, 0},
        {"Times New Roman", FF_ROMAN, true, 1},  // Times' line gap exceeds the win metrics' share
        {"Courier New", FF_MODERN, false, 0},
    };
    Canvas c(8, 8);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.face);
        HFONT font = MakeFont(-12, FW_NORMAL, k.face, DEFAULT_PITCH, TRUE, TRUE, TRUE);
        HGDIOBJ old = SelectObject(c.dc, font);
        TEXTMETRIC tm = Metrics(c.dc);
        EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, k.family);
        // The "fixed pitch" bit is set for variable-pitch fonts.
        EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) != 0, k.variablePitch);
        EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
        EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_VECTOR);
        EXPECT_EQ(tm.tmExternalLeading, k.externalLeading);
        EXPECT_TRUE(tm.tmItalic && tm.tmUnderlined && tm.tmStruckOut);
        EXPECT_EQ(tm.tmFirstChar, 0x20);
        EXPECT_EQ(tm.tmLastChar, 0xFF);
        EXPECT_EQ(tm.tmBreakChar, 0x20);
        EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
        EXPECT_EQ(tm.tmDigitizedAspectX, 96);
        EXPECT_EQ(tm.tmDigitizedAspectY, 96);
        SelectObject(c.dc, old);
        DeleteObject(font);
    }
}

TEST(FontMatching, WindowsFacesAndFamiliesFindTheirLiberationFamily) {
    struct Case {
        const char* face;
        BYTE pitchAndFamily;
        const char* family;
    } cases[] = {
        {"Arial", 0, "Liberation Sans"},
        {"helvetica", 0, "Liberation Sans"},  // names match without regard to case
        {"Helv", 0, "Liberation Sans"},
        {"MS Sans Serif", 0, "Liberation Sans"},
        {"System", 0, "Liberation Sans"},
        {"Small Fonts", 0, "Liberation Sans"},
        {"", FF_SWISS, "Liberation Sans"},
        {"", FF_DONTCARE, "Liberation Sans"},
        {"Times New Roman", 0, "Liberation Serif"},
        {"Tms Rmn", 0, "Liberation Serif"},
        {"Times", 0, "Liberation Serif"},
        {"", FF_ROMAN, "Liberation Serif"},
        {"Courier New", 0, "Liberation Mono"},
        {"Courier", 0, "Liberation Mono"},
        {"Terminal", 0, "Liberation Mono"},
        {"Fixedsys", 0, "Liberation Mono"},
        {"", FIXED_PITCH, "Liberation Mono"},
        {"", FF_MODERN, "Liberation Mono"},
        {"DejaVu Sans", 0, "DejaVu Sans"},  // an installed family is used as it is
        // Unknown names fall back by pitch and family.
        {"No Such Face", 0, "Liberation Sans"},
        {"No Such Face", FF_ROMAN, "Liberation Serif"},
        {"No Such Face", FIXED_PITCH | FF_ROMAN, "Liberation Mono"},
    };
    Canvas c(8, 8);
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.face) + "/" + std::to_string(k.pitchAndFamily));
        HFONT font = MakeFont(-12, FW_NORMAL, k.face, k.pitchAndFamily);
        HGDIOBJ old = SelectObject(c.dc, font);
        Metrics(c.dc);
        EXPECT_EQ(FamilyOf(font), k.family);
        SelectObject(c.dc, old);
        DeleteObject(font);
    }
}

TEST(FontMatching, WeightAndItalicSelectTheStyle) {
    Canvas c(8, 8);
    auto realize = [&](int weight, BYTE italic) {
        HFONT font = MakeFont(-40, weight, "Arial", 0, italic);
        HGDIOBJ old = SelectObject(c.dc, font);
        TEXTMETRIC tm = Metrics(c.dc);
        std::shared_ptr<zq::gdi::FontFace> face = zq::gdi::FindFont(font)->face;
        SelectObject(c.dc, old);
        DeleteObject(font);
        return std::make_pair(tm, face);
    };
    EXPECT_EQ(realize(FW_DONTCARE, 0).first.tmWeight, FW_NORMAL);
    EXPECT_EQ(realize(FW_BOLD, 0).first.tmWeight, FW_BOLD);
    EXPECT_EQ(realize(FW_HEAVY, 0).first.tmWeight, FW_BOLD);  // the boldest file there is
    // An italic 'l' leans: its top row starts further right than its bottom row.
    auto lean = [](const zq::gdi::Glyph& g) {
        auto firstInk = [&](int row) {
            for (int x = 0; x < g.width; ++x)
                if (g.coverage[static_cast<size_t>(row) * g.width + x]) return x;
            return g.width;
        };
        return firstInk(0) - firstInk(g.height - 1);
    };
    EXPECT_EQ(lean(realize(FW_NORMAL, 0).second->GlyphOf('l')), 0);
    EXPECT_GT(lean(realize(FW_NORMAL, TRUE).second->GlyphOf('l')), 2);
}

TEST(TextFace, IsTheNameAskedForOrTheFamilyFound) {
    Canvas c(8, 8);
    char name[LF_FACESIZE];
    HFONT arial = MakeFont(-9, FW_NORMAL, "Arial");
    HGDIOBJ old = SelectObject(c.dc, arial);
    EXPECT_EQ(GetTextFace(c.dc, sizeof name, name), 5);
    EXPECT_STREQ(name, "Arial");
    EXPECT_EQ(GetTextFace(c.dc, 4, name), 3);  // bounded
    EXPECT_STREQ(name, "Ari");
    EXPECT_EQ(GetTextFace(c.dc, 0, name), 0);
    HFONT unnamed = MakeFont(-9, FW_NORMAL, nullptr, FF_ROMAN);
    SelectObject(c.dc, unnamed);
    EXPECT_EQ(GetTextFace(c.dc, sizeof name, name), 16);
    EXPECT_STREQ(name, "Liberation Serif");
    SelectObject(c.dc, old);
    DeleteObject(arial);
    DeleteObject(unnamed);
}

TEST(FontObjects, KeepTheLogFontAsGiven) {
    LOGFONT in{};
    in.lfHeight = 100000;
    in.lfWidth = -7;
    in.lfWeight = 5000;
    in.lfItalic = 3;
    std::memset(in.lfFaceName, 'x', sizeof in.lfFaceName);  // not terminated
    HFONT font = CreateFontIndirect(&in);
    ASSERT_TRUE(font);
    LOGFONT out{};
    EXPECT_EQ(GetObject(font, sizeof out, &out), static_cast<int>(sizeof out));
    EXPECT_EQ(out.lfHeight, 100000);
    EXPECT_EQ(out.lfWidth, -7);
    EXPECT_EQ(out.lfWeight, 5000);
    EXPECT_EQ(out.lfItalic, 3);
    EXPECT_EQ(std::string(out.lfFaceName), std::string(LF_FACESIZE - 1, 'x'));
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_FALSE(CreateFontIndirect(nullptr));

    std::string longName(60, 'y');
    font = MakeFont(-9, FW_NORMAL, longName.c_str());
    GetObject(font, sizeof out, &out);
    EXPECT_EQ(std::string(out.lfFaceName), std::string(LF_FACESIZE - 1, 'y'));
    DeleteObject(font);
}

TEST(FontObjects, StockFontsRealizeLikeAnyOther) {
    Canvas c(8, 8);
    struct Case {
        int stock;
        int height;
        int weight;
        bool fixed;
    } cases[] = {
        {SYSTEM_FONT, 16, FW_BOLD, false},
        {ANSI_VAR_FONT, 12, FW_NORMAL, false},
        {ANSI_FIXED_FONT, 12, FW_NORMAL, true},
        {OEM_FIXED_FONT, 12, FW_NORMAL, true},
        {SYSTEM_FIXED_FONT, 15, FW_NORMAL, true},
    };
    HGDIOBJ old = GetCurrentObject(c.dc, OBJ_FONT);
    EXPECT_EQ(old, GetStockObject(SYSTEM_FONT));  // what a new DC starts with
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stock);
        SelectObject(c.dc, GetStockObject(k.stock));
        TEXTMETRIC tm = Metrics(c.dc);
        EXPECT_EQ(tm.tmHeight, k.height);
        EXPECT_EQ(tm.tmWeight, k.weight);
        EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, k.fixed);
    }
    SelectObject(c.dc, old);
}

TEST(Measuring, CountsCp1252CharactersAsOneGlyphEach) {
    Canvas c(8, 8);
    HFONT font = MakeFont(-40, FW_NORMAL, "Arial");
    HGDIOBJ old = SelectObject(c.dc, font);
    int widths[256];
    ASSERT_TRUE(GetCharWidth(c.dc, 0, 255, widths));
    // é is as wide as e, € as a digit (as in Arial); were the bytes read as Latin-1 or
    // UTF-8 they would measure as a missing glyph or as two characters.
    EXPECT_EQ(Width(c.dc, "\xE9"), Width(c.dc, "e"));
    EXPECT_EQ(Width(c.dc, "\x80"), Width(c.dc, "0"));
    EXPECT_NE(Width(c.dc, "\x80"), Width(c.dc, "\x81"));  // 0x81 has no character
    EXPECT_EQ(widths[0xE9], Width(c.dc, "\xE9"));
    EXPECT_EQ(widths[0x80], Width(c.dc, "\x80"));
    EXPECT_EQ(Width(c.dc, "\xE9t\xE9"), 2 * widths[0xE9] + widths['t']);

    int some[3];
    ASSERT_TRUE(GetCharWidth(c.dc, 'a', 'c', some));
    EXPECT_EQ(some[1], widths['b']);
    EXPECT_FALSE(GetCharWidth(c.dc, 'c', 'a', some));
    EXPECT_FALSE(GetCharWidth(c.dc, 0xFF, 0x100, some));
    SelectObject(c.dc, old);
    DeleteObject(font);
}

TEST(Measuring, CharacterExtraIsAddedPerCharacter) {
    Canvas c(8, 8);
    HFONT font = MakeFont(-9, FW_NORMAL, "Arial");
    HGDIOBJ old = SelectObject(c.dc, font);
    int plain = Width(c.dc, "WAVE");
    EXPECT_EQ(SetTextCharacterExtra(c.dc, 3), 0);
    EXPECT_EQ(Width(c.dc, "WAVE"), plain + 4 * 3);
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint(c.dc, "WAVE", 4, &size));
    EXPECT_EQ(size.cx, plain + 12);
    EXPECT_EQ(size.cy, Metrics(c.dc).tmHeight);
    EXPECT_EQ(LOWORD(GetTextExtent(c.dc, "WAVE", 0)), 0);
    EXPECT_FALSE(GetTextExtentPoint(c.dc, "WAVE", -1, &size));
    EXPECT_EQ(GetTextExtent(HDC(), "WAVE", 4), 0u);
    SelectObject(c.dc, old);
    DeleteObject(font);
}

TEST(Measuring, LfWidthSetsTheAverageCharacterWidth) {
    Canvas c(8, 8);
    for (int width : {4, 10, -10, 20}) {
        SCOPED_TRACE(width);
        HFONT font = MakeFont(-12, FW_NORMAL, "Arial", 0, 0, 0, 0, width);
        HGDIOBJ old = SelectObject(c.dc, font);
        TEXTMETRIC tm = Metrics(c.dc);
        EXPECT_NEAR(tm.tmAveCharWidth, std::abs(width), 1);
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 12);  // the height stays
        SelectObject(c.dc, old);
        DeleteObject(font);
    }
}

// A font with absurd values is clamped to sizes that can be rendered; drawing and
// measuring with it neither fail nor crash.
TEST(FontObjects, NonsenseValuesAreClamped) {
    struct Case {
        int height, width, weight;
    } cases[] = {
        {100000, 0, FW_NORMAL}, {-100000, 0, FW_NORMAL}, {INT_MIN, INT_MIN, INT_MIN},
        {INT_MAX, INT_MAX, INT_MAX}, {1, -100000, FW_BOLD}, {-1, 1, -5},
    };
    Canvas c(64, 64);
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.height) + " " + std::to_string(k.width));
        HFONT font = MakeFont(k.height, k.weight, "Arial", 0, 0, 0, 0, k.width);
        ASSERT_TRUE(font);
        HGDIOBJ old = SelectObject(c.dc, font);
        TEXTMETRIC tm = Metrics(c.dc);
        EXPECT_GE(tm.tmHeight, 1);
        EXPECT_LE(tm.tmHeight, 2 * zq::gdi::kMaxFontPixels);
        EXPECT_LE(tm.tmAveCharWidth, 2 * zq::gdi::kMaxFontPixels);
        EXPECT_TRUE(TextOut(c.dc, 0, 0, "Wq", 2));
        RECT r{0, 0, 64, 64};
        EXPECT_GT(DrawText(c.dc, "Wq Wq", -1, &r, DT_WORDBREAK), 0);
        SelectObject(c.dc, old);
        DeleteObject(font);
    }
}

// Without a font file text still works: it measures zero and draws nothing.
TEST(FontObjects, AFontThatCannotBeLoadedDrawsNothing) {
    std::string garbage = ::testing::TempDir() + "/not-a-font.ttf";
    {
        std::ofstream out(garbage, std::ios::binary);
        out << "\0\1\0\0 this is no font at all" << std::string(300, '\xFF');
    }
    for (const std::string& path : {std::string("/nonexistent/font.ttf"), garbage}) {
        SCOPED_TRACE(path);
        Canvas c(40, 20);
        HFONT font = MakeFont(-12, FW_NORMAL, "Arial", 0, 0, TRUE);
        LOGFONT lf{};
        GetObject(font, sizeof lf, &lf);
        zq::gdi::FindFont(font)->face = zq::gdi::RealizeFontFromFile(lf, path, 0);
        HGDIOBJ old = SelectObject(c.dc, font);
        EXPECT_TRUE(zq::gdi::FindFont(font)->face->null());
        EXPECT_EQ(Width(c.dc, "Sel"), 0);
        EXPECT_GT(Metrics(c.dc).tmHeight, 0);
        SetBkMode(c.dc, TRANSPARENT);
        EXPECT_TRUE(TextOut(c.dc, 2, 2, "Sel", 3));
        RECT r{0, 0, 40, 20};
        DrawText(c.dc, "&Sel Min", -1, &r, DT_WORDBREAK);
        EXPECT_TRUE(c.Marked().empty());
        char name[LF_FACESIZE];
        EXPECT_EQ(GetTextFace(c.dc, sizeof name, name), 5);
        SelectObject(c.dc, old);
        DeleteObject(font);
    }
}

// ---- Drawing

struct Drawn {
    std::vector<RECT> rects;
    bool Covers(int x, int y) const {
        for (const RECT& r : rects)
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
        return false;
    }
};

class TextOutTest : public ::testing::Test {
protected:
    void Select(Canvas& c, int height = -12, int weight = FW_NORMAL, BYTE underline = 0, BYTE strikeOut = 0) {
        c.Use(MakeFont(height, weight, "Arial", 0, 0, underline, strikeOut));
        tm = Metrics(c.dc);
    }
    TEXTMETRIC tm{};
};

// Each alignment puts the same pixels in the same place when the reference point moves
// by what the rule says.
TEST_F(TextOutTest, AlignmentMovesTheReferencePoint) {
    const char* text = "Min Sec";
    Canvas reference(120, 60);
    Select(reference);
    SetBkMode(reference.dc, TRANSPARENT);
    const int width = Width(reference.dc, text);
    TextOut(reference.dc, 30, 20, text, 7);
    RECT ink = Ink(reference);
    EXPECT_GE(ink.left, 30);
    EXPECT_LE(ink.right, 30 + width + 1);
    EXPECT_GE(ink.top, 20);
    EXPECT_LE(ink.bottom, 20 + tm.tmHeight);
    struct Case {
        UINT align;
        int x, y;
    } cases[] = {
        {TA_LEFT | TA_TOP, 30, 20},
        {TA_CENTER | TA_TOP, 30 + width / 2, 20},
        {TA_RIGHT | TA_TOP, 30 + width, 20},
        {TA_LEFT | TA_BASELINE, 30, 20 + tm.tmAscent},
        {TA_LEFT | TA_BOTTOM, 30, 20 + tm.tmHeight},
        {TA_CENTER | TA_BASELINE, 30 + width / 2, 20 + tm.tmAscent},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.align);
        Canvas c(120, 60);
        Select(c);
        SetBkMode(c.dc, TRANSPARENT);
        SetTextAlign(c.dc, k.align);
        EXPECT_TRUE(TextOut(c.dc, k.x, k.y, text, 7));
        EXPECT_EQ(c.Text(), reference.Text());
    }
}

TEST_F(TextOutTest, UpdateCpDrawsAtAndAdvancesTheCurrentPosition) {
    Canvas whole(120, 30), pieces(120, 30);
    Select(whole);
    Select(pieces);
    TextOut(whole.dc, 5, 4, "SelMin", 6);
    MoveTo(pieces.dc, 5, 4);
    SetTextAlign(pieces.dc, TA_UPDATECP);
    TextOut(pieces.dc, 90, 90, "Sel", 3);  // the coordinates are not used
    EXPECT_EQ(LOWORD(GetCurrentPosition(pieces.dc)), 5 + Width(pieces.dc, "Sel"));
    TextOut(pieces.dc, 0, 0, "Min", 3);
    EXPECT_EQ(pieces.Text(), whole.Text());
    // Right-aligned text ends at the position and moves it to the text's left.
    SetTextAlign(pieces.dc, TA_UPDATECP | TA_RIGHT);
    MoveTo(pieces.dc, 100, 4);
    TextOut(pieces.dc, 0, 0, "Sec", 3);
    EXPECT_EQ(LOWORD(GetCurrentPosition(pieces.dc)), 100 - Width(pieces.dc, "Sec"));
}

TEST_F(TextOutTest, OpaqueFillsTheCellTransparentLeavesIt) {
    const uint32_t red = 0xFF0000;
    for (int mode : {OPAQUE, TRANSPARENT}) {
        SCOPED_TRACE(mode);
        Canvas c(100, 40);
        Select(c);
        SetBkColor(c.dc, RGB(255, 0, 0));
        SetBkMode(c.dc, mode);
        TextOut(c.dc, 10, 8, "WAVE PLAYER", 11);
        const RECT cell{10, 8, 10 + Width(c.dc, "WAVE PLAYER"), 8 + tm.tmHeight};
        int reds = 0, ink = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 100; ++x) {
                uint32_t p = c.surface->At(x, y);
                bool inCell = x >= cell.left && x < cell.right && y >= cell.top && y < cell.bottom;
                reds += p == red;
                ink += p == kBlack;
                if (!inCell) {
                    EXPECT_EQ(p, kWhite) << x << "," << y;
                } else if (mode == OPAQUE) {
                    EXPECT_TRUE(p == red || p == kBlack) << x << "," << y;
                }
            }
        EXPECT_GT(ink, 30);
        if (mode == OPAQUE) {
            EXPECT_GT(reds, (cell.right - cell.left) * tm.tmHeight / 2);
        } else {
            EXPECT_EQ(reds, 0);
        }
    }
}

TEST_F(TextOutTest, UnderlineAndStrikeOutSpanTheText) {
    Canvas c(100, 40);
    Select(c, -12, FW_NORMAL, TRUE, TRUE);
    SetBkMode(c.dc, TRANSPARENT);
    TextOut(c.dc, 10, 8, "Sel Min", 7);
    const int width = Width(c.dc, "Sel Min");
    auto fullRow = [&](int y) {
        for (int x = 10; x < 10 + width; ++x)
            if (c.surface->At(x, y) != kBlack) return false;
        return c.surface->At(9, y) == kWhite && c.surface->At(10 + width, y) == kWhite;
    };
    std::vector<int> below, above;
    for (int y = 8; y < 8 + tm.tmHeight; ++y)
        if (fullRow(y)) (y >= 8 + tm.tmAscent ? below : above).push_back(y);
    EXPECT_EQ(below.size(), 1u);  // the underline, under the baseline
    EXPECT_EQ(above.size(), 1u);  // the strike-out, through the letters
}

TEST_F(TextOutTest, ExtTextOutOpaqueFillsTheRectangleEvenWithoutText) {
    Canvas c(40, 20);
    Select(c);
    SetBkColor(c.dc, RGB(0, 0, 255));
    RECT r{5, 4, 15, 9};
    EXPECT_TRUE(ExtTextOut(c.dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr));
    EXPECT_EQ(c.Marked().size(), 50u);
    EXPECT_EQ(c.surface->At(5, 4), 0x0000FFu);
    EXPECT_EQ(c.surface->At(14, 8), 0x0000FFu);
    EXPECT_FALSE(ExtTextOut(c.dc, 0, 0, 0, nullptr, nullptr, 3, nullptr));
}

TEST_F(TextOutTest, ExtTextOutClippedKeepsTheTextInsideTheRectangle) {
    Canvas c(100, 40);
    Select(c);
    SetBkMode(c.dc, OPAQUE);
    SetBkColor(c.dc, RGB(255, 0, 0));
    RECT r{20, 10, 45, 16};
    ExtTextOut(c.dc, 10, 8, ETO_CLIPPED, &r, "WAVE PLAYER", 11, nullptr);
    EXPECT_EQ(Str(Ink(c)), Str(r));
    // Opaque and clipped: the rectangle is filled whatever the mode, the text drawn over it.
    Canvas d(100, 40);
    Select(d);
    SetBkMode(d.dc, TRANSPARENT);
    SetBkColor(d.dc, RGB(0, 255, 0));
    ExtTextOut(d.dc, 10, 8, ETO_CLIPPED | ETO_OPAQUE, &r, "WAVE PLAYER", 11, nullptr);
    EXPECT_EQ(Str(Ink(d)), Str(r));
    int text = 0;
    for (auto [x, y] : d.Marked()) text += d.surface->At(x, y) == kBlack;
    EXPECT_GT(text, 10);
}

TEST_F(TextOutTest, ExtTextOutDxGivesEachCharacterItsAdvance) {
    const int dx[] = {14, 9, 20};
    Canvas spaced(120, 30), single(120, 30);
    for (Canvas* c : {&spaced, &single}) {
        Select(*c);
        SetBkMode(c->dc, TRANSPARENT);
    }
    ExtTextOut(spaced.dc, 5, 4, 0, nullptr, "Sel", 3, dx);
    TextOut(single.dc, 5, 4, "S", 1);
    TextOut(single.dc, 19, 4, "e", 1);
    TextOut(single.dc, 28, 4, "l", 1);
    EXPECT_EQ(spaced.Text(), single.Text());
    // The opaque cell spans the advances given.
    Canvas opaque(120, 30);
    Select(opaque);
    ExtTextOut(opaque.dc, 5, 4, 0, nullptr, "Sel", 3, dx);
    SetBkColor(opaque.dc, RGB(255, 0, 0));
    ExtTextOut(opaque.dc, 5, 4, 0, nullptr, "Sel", 3, dx);
    EXPECT_EQ(Str(Ink(opaque)), Str({5, 4, 5 + 43, 4 + tm.tmHeight}));
}

TEST_F(TextOutTest, DrawsThroughTheClipAndTheOriginsAndReportsWhatItTouched) {
    Canvas reference(100, 40), c(100, 40);
    Select(reference);
    TextOut(reference.dc, 10, 5, "WAVE PLAYER", 11);
    Select(c);
    Drawn drawn;
    zq::gdi::FindDC(c.dc)->onDraw = [&](const RECT& r) { drawn.rects.push_back(r); };
    SetWindowOrg(c.dc, -10, -5);  // logical (0, 0) is device (10, 5)
    IntersectClipRect(c.dc, 0, 0, 20, 40);
    TextOut(c.dc, 0, 0, "WAVE PLAYER", 11);
    EXPECT_EQ(c.Text(0, 0, 30, 40), reference.Text(0, 0, 30, 40));
    EXPECT_EQ(c.Text(30, 0, 100, 40), Canvas(70, 40).Text());
    EXPECT_FALSE(c.Marked().empty());
    for (auto [x, y] : c.Marked()) EXPECT_TRUE(drawn.Covers(x, y)) << x << "," << y;
}

// Text on a monochrome bitmap is black or white only, at small (hinted black-and-white)
// and large (anti-aliased) sizes alike; on colour, large text is blended.
TEST_F(TextOutTest, MonochromeSurfacesGetNoInBetweenShades) {
    for (int height : {-12, -40}) {
        SCOPED_TRACE(height);
        Canvas mono(200, 60, zq::gdi::SurfaceFormat::Mono), colour(200, 60);
        for (Canvas* c : {&mono, &colour}) {
            Select(*c, height);
            SetBkMode(c->dc, TRANSPARENT);
            TextOut(c->dc, 2, 2, "Sel Min", 7);
        }
        int inBetween = 0;
        for (uint32_t p : mono.surface->pixels) EXPECT_TRUE(p == kBlack || p == kWhite);
        for (uint32_t p : colour.surface->pixels) inBetween += p != kBlack && p != kWhite;
        EXPECT_GT(mono.Marked().size(), 20u);
        if (height == -12) {
            EXPECT_EQ(inBetween, 0);
        } else {
            EXPECT_GT(inBetween, 20);
        }
    }
}

TEST_F(TextOutTest, BlendsLargeTextOverTheDestination) {
    Canvas c(200, 60, zq::gdi::SurfaceFormat::Color, 0x0000FF);  // blue
    Select(c, -40);
    SetBkMode(c.dc, TRANSPARENT);
    SetTextColor(c.dc, RGB(255, 0, 0));
    TextOut(c.dc, 2, 2, "Sel", 3);
    int blended = 0;
    for (uint32_t p : c.surface->pixels) {
        EXPECT_EQ(p & 0x00FF00, 0u);  // a mix of red and blue, never green
        if (p != 0x0000FF && p != 0xFF0000) {
            ++blended;
            EXPECT_EQ(((p >> 16) & 0xFF) + (p & 0xFF), 255u) << std::hex << p;
        }
    }
    EXPECT_GT(blended, 20);
}

TEST(TextOut, FailsWithoutADcAndDrawsNothingWithoutASurface) {
    EXPECT_FALSE(TextOut(HDC(), 0, 0, "x", 1));
    HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_TRUE(ic);
    EXPECT_TRUE(TextOut(ic, 0, 0, "x", 1));
    EXPECT_GT(Width(ic, "x"), 0);  // an information context measures
    DeleteDC(ic);
}

}  // namespace
