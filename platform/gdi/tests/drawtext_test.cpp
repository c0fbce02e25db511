// DrawText: line breaks, word wrapping, alignment in the rectangle, tabs, mnemonic
// prefixes, DT_CALCRECT and clipping, checked against the same lines drawn by TextOut.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "canvas.h"
#include "windows.h"

namespace {

using zq::gdi::test::Canvas;
using zq::gdi::kBlack;
using zq::gdi::kWhite;

class DrawTextTest : public ::testing::Test {
protected:
    // A canvas with Arial selected, as the programs use it.
    void Prepare(Canvas& c, int height = -12, const char* face = "Arial") {
        c.Use(CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                         DEFAULT_QUALITY, DEFAULT_PITCH, face));
        SetBkMode(c.dc, TRANSPARENT);
        GetTextMetrics(c.dc, &tm);
    }
    int Width(HDC dc, const char* text) { return LOWORD(GetTextExtent(dc, text, static_cast<int>(strlen(text)))); }
    // The rectangle DT_CALCRECT gives for `text` laid out from `r`.
    RECT Calc(HDC dc, const char* text, RECT r, UINT format, int* height = nullptr) {
        int h = DrawText(dc, text, -1, &r, format | DT_CALCRECT);
        if (height) *height = h;
        return r;
    }
    TEXTMETRIC tm{};
};

TEST_F(DrawTextTest, CalcRectMeasuresLinesAndDrawsNothing) {
    Canvas c(200, 100);
    Prepare(c);
    struct Case {
        const char* text;
        UINT format;
        std::vector<const char*> lines;
    } cases[] = {
        {"Sel Min", DT_LEFT, {"Sel Min"}},
        {"Sel\r\nMin\nSec\rWAVE", DT_LEFT, {"Sel", "Min", "Sec", "WAVE"}},
        {"Sel\n\nMin", DT_LEFT, {"Sel", "", "Min"}},
        {"Sel\r\nMin", DT_SINGLELINE, {"Sel\r\nMin"}},  // no breaks on one line
        {"&Sel", DT_LEFT, {"Sel"}},
        {"&Sel", DT_NOPREFIX, {"&Sel"}},
        {"A && B", DT_LEFT, {"A & B"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        int widest = 0;
        for (const char* line : k.lines) widest = std::max(widest, Width(c.dc, line));
        int height = 0;
        RECT r = Calc(c.dc, k.text, {10, 20, 15, 25}, k.format, &height);
        EXPECT_EQ(height, tm.tmHeight * static_cast<int>(k.lines.size()));
        EXPECT_EQ(r.left, 10);
        EXPECT_EQ(r.top, 20);
        EXPECT_EQ(r.right, 10 + widest);
        EXPECT_EQ(r.bottom, 20 + height);
    }
    EXPECT_TRUE(c.Marked().empty());
}

TEST_F(DrawTextTest, WordBreakWrapsAtSpacesWithinTheWidth) {
    Canvas c(200, 100);
    Prepare(c);
    const int selMin = Width(c.dc, "Sel Min");
    struct Case {
        const char* text;
        int width;
        std::vector<const char*> lines;
    } cases[] = {
        {"Sel Min Sec", selMin, {"Sel Min", "Sec"}},
        {"Sel Min Sec", selMin - 1, {"Sel", "Min", "Sec"}},
        {"Sel   Min", Width(c.dc, "Sel"), {"Sel", "Min"}},  // the spaces at a break go
        {"WAVE PLAYER", 5, {"WAVE", "PLAYER"}},           // a long word stays whole
        {"Sel Min\nSec Sel Min", selMin, {"Sel Min", "Sec", "Sel Min"}},
        {"  Sel", 200, {"  Sel"}},  // leading spaces of a paragraph stay
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        SCOPED_TRACE(k.width);
        int widest = 0;
        for (const char* line : k.lines) widest = std::max(widest, Width(c.dc, line));
        int height = 0;
        RECT r = Calc(c.dc, k.text, {0, 0, k.width, 10}, DT_WORDBREAK, &height);
        EXPECT_EQ(height, tm.tmHeight * static_cast<int>(k.lines.size()));
        EXPECT_EQ(r.right, widest);  // the width shrinks (or grows) to the widest line
        EXPECT_EQ(r.bottom, height);

        // Drawn, the lines are what TextOut shows line under line.
        Canvas drawn(200, 100), expected(200, 100);
        Prepare(drawn);
        Prepare(expected);
        RECT box{0, 0, k.width, 100};
        EXPECT_EQ(DrawText(drawn.dc, k.text, -1, &box, DT_WORDBREAK | DT_NOCLIP), height);
        for (size_t i = 0; i < k.lines.size(); ++i)
            TextOut(expected.dc, 0, static_cast<int>(i) * tm.tmHeight, k.lines[i], static_cast<int>(strlen(k.lines[i])));
        EXPECT_EQ(drawn.Text(), expected.Text());
    }
}

TEST_F(DrawTextTest, AlignsInTheRectangle) {
    const RECT box{10, 10, 150, 60};
    const char* text = "Sel Min";
    Canvas probe(8, 8);
    Prepare(probe);
    const int w = Width(probe.dc, text), h = tm.tmHeight;
    struct Case {
        UINT format;
        int x, y;
    } cases[] = {
        {DT_LEFT | DT_TOP | DT_SINGLELINE, 10, 10},
        {DT_CENTER | DT_SINGLELINE, 10 + (140 - w) / 2, 10},
        {DT_RIGHT | DT_SINGLELINE, 150 - w, 10},
        {DT_VCENTER | DT_SINGLELINE, 10, 10 + (50 - h) / 2},
        {DT_BOTTOM | DT_RIGHT | DT_SINGLELINE, 150 - w, 60 - h},
        {DT_VCENTER | DT_CENTER, 10 + (140 - w) / 2, 10},  // vertical placement needs one line
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.format);
        Canvas drawn(160, 70), expected(160, 70);
        Prepare(drawn);
        Prepare(expected);
        RECT r = box;
        EXPECT_EQ(DrawText(drawn.dc, text, -1, &r, k.format), h);
        TextOut(expected.dc, k.x, k.y, text, 7);
        EXPECT_EQ(drawn.Text(), expected.Text());
    }
}

TEST_F(DrawTextTest, CentresEachLineOnItsOwn) {
    Canvas drawn(160, 70), expected(160, 70);
    Prepare(drawn);
    Prepare(expected);
    RECT r{0, 0, 160, 70};
    DrawText(drawn.dc, "WAVE PLAYER\nSel", -1, &r, DT_CENTER);
    int a = Width(expected.dc, "WAVE PLAYER"), b = Width(expected.dc, "Sel");
    TextOut(expected.dc, (160 - a) / 2, 0, "WAVE PLAYER", 11);
    TextOut(expected.dc, (160 - b) / 2, tm.tmHeight, "Sel", 3);
    EXPECT_EQ(drawn.Text(), expected.Text());
}

TEST_F(DrawTextTest, PrefixUnderlinesTheMarkedCharacter) {
    Canvas drawn(100, 30), plain(100, 30);
    Prepare(drawn);
    Prepare(plain);
    RECT r{5, 5, 100, 30};
    DrawText(drawn.dc, "S&ec", -1, &r, DT_SINGLELINE);
    TextOut(plain.dc, 5, 5, "Sec", 3);
    // The only difference: a one-pixel line under the 'e', under the baseline.
    int underLeft = 5 + Width(plain.dc, "S"), underRight = underLeft + Width(plain.dc, "e");
    int row = -1;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x) {
            uint32_t a = drawn.surface->At(x, y), b = plain.surface->At(x, y);
            if (a == b) continue;
            EXPECT_EQ(a, kBlack) << x << "," << y;
            EXPECT_GE(x, underLeft);
            EXPECT_LT(x, underRight);
            if (row < 0) row = y;
            EXPECT_EQ(y, row);
        }
    EXPECT_GE(row, 5 + tm.tmAscent);
    EXPECT_LT(row, 5 + tm.tmHeight);
    for (int x = underLeft; x < underRight; ++x) EXPECT_EQ(drawn.surface->At(x, row), kBlack) << x;

    // "&&" is an ampersand, and with DT_NOPREFIX '&' is a character like any other.
    Canvas amp(100, 30), ampExpected(100, 30);
    Prepare(amp);
    Prepare(ampExpected);
    r = {5, 5, 100, 30};
    DrawText(amp.dc, "A&&B", -1, &r, DT_SINGLELINE);
    r = {5, 15, 100, 30};
    DrawText(amp.dc, "&A", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
    TextOut(ampExpected.dc, 5, 5, "A&B", 3);
    TextOut(ampExpected.dc, 5, 15, "&A", 2);
    EXPECT_EQ(amp.Text(), ampExpected.Text());
}

TEST_F(DrawTextTest, ExpandTabsToStopsOfEightAverageWidths) {
    Canvas c(300, 40);
    Prepare(c);
    const int stop = 8 * tm.tmAveCharWidth;
    EXPECT_EQ(Calc(c.dc, "a\tSel", {0, 0, 300, 40}, DT_EXPANDTABS).right, stop + Width(c.dc, "Sel"));
    EXPECT_EQ(Calc(c.dc, "a\t\tb", {0, 0, 300, 40}, DT_EXPANDTABS).right, 2 * stop + Width(c.dc, "b"));
    EXPECT_EQ(Calc(c.dc, "a\tb", {0, 0, 300, 40}, 0).right, Width(c.dc, "a\tb"));  // a character

    Canvas drawn(300, 40), expected(300, 40);
    Prepare(drawn);
    Prepare(expected);
    RECT r{3, 2, 300, 40};
    DrawText(drawn.dc, "Sel\tMin", -1, &r, DT_EXPANDTABS);
    TextOut(expected.dc, 3, 2, "Sel", 3);
    TextOut(expected.dc, 3 + stop, 2, "Min", 3);
    // DT_TABSTOP: the high byte of the format (where DT_CALCRECT and others would be)
    // counts the characters of a stop.
    r = {3, 20, 300, 40};
    DrawText(drawn.dc, "a\tb", -1, &r, DT_EXPANDTABS | DT_TABSTOP | (4 << 8));
    TextOut(expected.dc, 3, 20, "a", 1);
    TextOut(expected.dc, 3 + 4 * tm.tmAveCharWidth, 20, "b", 1);
    EXPECT_EQ(drawn.Text(), expected.Text());
}

TEST_F(DrawTextTest, ExternalLeadingAddsToEachLine) {
    Canvas c(100, 100);
    Prepare(c, -12, "Times New Roman");
    ASSERT_GT(tm.tmExternalLeading, 0);
    int plain = 0, leading = 0;
    Calc(c.dc, "Sel\nMin", {0, 0, 100, 100}, 0, &plain);
    Calc(c.dc, "Sel\nMin", {0, 0, 100, 100}, DT_EXTERNALLEADING, &leading);
    EXPECT_EQ(plain, 2 * tm.tmHeight);
    EXPECT_EQ(leading, 2 * (tm.tmHeight + tm.tmExternalLeading));
}

TEST_F(DrawTextTest, ClipsToTheRectangleUnlessNoClip) {
    for (UINT noClip : {0u, static_cast<UINT>(DT_NOCLIP)}) {
        SCOPED_TRACE(noClip);
        Canvas c(200, 40);
        Prepare(c);
        SetBkMode(c.dc, OPAQUE);
        SetBkColor(c.dc, RGB(255, 0, 0));
        RECT r{10, 5, 30, 12};
        DrawText(c.dc, "WAVE PLAYER", -1, &r, DT_SINGLELINE | noClip);
        bool outside = false;
        for (auto [x, y] : c.Marked()) outside |= x < r.left || x >= r.right || y < r.top || y >= r.bottom;
        EXPECT_EQ(outside, noClip != 0);
        EXPECT_EQ(c.surface->At(10, 5), 0xFF0000u);  // the opaque background of the line
    }
    Canvas c(200, 40);
    Prepare(c);
    RECT inverted{30, 12, 10, 5};
    DrawText(c.dc, "WAVE PLAYER", -1, &inverted, DT_SINGLELINE);
    EXPECT_TRUE(c.Marked().empty());  // an inverted rectangle shows nothing
}

TEST_F(DrawTextTest, CountAndFailures) {
    Canvas c(100, 30);
    Prepare(c);
    RECT r{0, 0, 100, 30};
    EXPECT_EQ(Calc(c.dc, "Sel", r, 0).right, Width(c.dc, "Sel"));
    EXPECT_EQ(DrawText(c.dc, "SelMin", 3, &r, DT_CALCRECT), tm.tmHeight);
    EXPECT_EQ(r.right, Width(c.dc, "Sel"));
    r = {0, 0, 100, 30};
    EXPECT_EQ(DrawText(c.dc, "Sel", 0, &r, 0), 0);
    EXPECT_EQ(DrawText(HDC(), "Sel", -1, &r, 0), 0);
    EXPECT_EQ(DrawText(c.dc, nullptr, -1, &r, 0), 0);
    EXPECT_EQ(DrawText(c.dc, "Sel", -1, nullptr, 0), 0);
    EXPECT_TRUE(c.Marked().empty());
}

}  // namespace
