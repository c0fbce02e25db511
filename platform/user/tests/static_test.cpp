// Statics: text alignment, wrapping and mnemonics by the pixels they leave, the parent's
// colours, icons, filled and framed rectangles, and clicks passing through.
#include <cstdlib>

#include "button_static_fixture.h"
#include "kernel/module.h"
#include "user/input_internal.h"

namespace zq::user::test {
namespace {

class Statics : public ControlsFixture {
protected:
    HWND Static(DWORD style, const char* text, RECT r = {20, 20, 220, 60}) { return Control("STATIC", text, style, r); }
    static int LineHeight() {
        HDC dc = GetDC(HWND());
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        ReleaseDC(HWND(), dc);
        return tm.tmHeight;
    }
    const COLORREF white = GetSysColor(COLOR_WINDOW);
};

TEST_F(Statics, TextLiesLeftCentredOrRightAtTheTop) {
    const int width = 200;
    const struct {
        const char* name;
        DWORD style;
    } cases[] = {{"left", SS_LEFT}, {"centred", SS_CENTER}, {"right", SS_RIGHT},
                 {"left, not wrapped", SS_LEFTNOWORDWRAP}, {"simple", SS_SIMPLE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND s = Static(c.style, "Level meter");
        const RECT ink = InkBox(s, white);
        ASSERT_LT(ink.left, ink.right);
        EXPECT_LT(ink.top, 5);
        const int leftGap = ink.left, rightGap = width - ink.right;
        if (c.style == SS_CENTER) EXPECT_LE(std::abs(leftGap - rightGap), 2);
        else if (c.style == SS_RIGHT) EXPECT_LT(rightGap, 3);
        else EXPECT_LT(leftGap, 3);
        DestroyWindow(s);
    }
}

TEST_F(Statics, OnlyTheWrappingStylesBreakLongText) {
    const char* text = "one two three four five six seven";
    const struct {
        DWORD style;
        bool wraps;
    } cases[] = {{SS_LEFT, true}, {SS_CENTER, true}, {SS_RIGHT, true}, {SS_LEFTNOWORDWRAP, false}, {SS_SIMPLE, false}};
    for (const auto& c : cases) {
        const HWND s = Static(c.style, text, {20, 20, 110, 120});
        const RECT ink = InkBox(s, white);
        if (c.wraps) EXPECT_GT(ink.bottom - ink.top, 2 * LineHeight()) << "style " << c.style;
        else EXPECT_LE(ink.bottom - ink.top, LineHeight()) << "style " << c.style;
        DestroyWindow(s);
    }
}

TEST_F(Statics, AnAmpersandUnderlinesTheNextLetterUnlessNoPrefix) {
    const HWND plain = Static(SS_LEFT, "Hello", {20, 20, 220, 44});
    const HWND marked = Static(SS_LEFT, "&Hello", {20, 50, 220, 74});
    const HWND literal = Static(SS_LEFT | SS_NOPREFIX, "&Hello", {20, 80, 220, 104});
    const RECT a = InkBox(plain, white), b = InkBox(marked, white), c = InkBox(literal, white);
    // The '&' is not shown; the underline spans the H's whole advance, below it.
    EXPECT_LE(std::abs(b.left - a.left), 1);
    EXPECT_LE(std::abs(b.right - a.right), 1);
    EXPECT_GT(b.bottom, a.bottom);
    EXPECT_GT(c.right - c.left, a.right - a.left + 4);
    EXPECT_EQ(c.bottom - c.top, a.bottom - a.top);
}

TEST_F(Statics, TextTakesTheParentsColoursAndGreysWhenDisabledExceptSimpleText) {
    const COLORREF green = RGB(0, 160, 0), red = RGB(200, 0, 0);
    const HBRUSH brush = CreateSolidBrush(green);
    CurrentHandler() = [&](HWND h, UINT m, WPARAM wParam, LPARAM, LRESULT& result) {
        if (h != parent || m != WM_CTLCOLOR) return false;
        SetTextColor(HDC(wParam), red);
        result = static_cast<uint16_t>(brush);
        return true;
    };
    const struct {
        const char* name;
        DWORD style;
        bool greys;
    } cases[] = {{"left", SS_LEFT, true}, {"centred", SS_CENTER, true}, {"simple", SS_SIMPLE, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log().clear();
        const HWND s = Static(c.style, "Coloured text");
        const auto asked = Received(parent, WM_CTLCOLOR);
        ASSERT_FALSE(asked.empty());
        EXPECT_TRUE(HDC(asked[0].wParam));
        EXPECT_EQ(asked[0].lParam, MAKELPARAM(static_cast<WORD>(s), CTLCOLOR_STATIC));
        EXPECT_EQ(ClientPixel(s, 199, 39), green);
        EXPECT_GT(CountPixels(s, red), 20);
        EnableWindow(s, FALSE);
        PumpMessages();
        EXPECT_EQ(CountPixels(s, red) > 20, !c.greys);
        EXPECT_EQ(CountPixels(s, GetSysColor(COLOR_GRAYTEXT)) > 20, c.greys);
        EXPECT_EQ(ClientPixel(s, 199, 39), green);
        DestroyWindow(s);
    }
    CurrentHandler() = nullptr;
    DeleteObject(brush);
}

TEST_F(Statics, RectanglesAreFilledAndFramesDrawnInTheWindowColours) {
    const COLORREF blue = RGB(0, 0, 200);
    const struct {
        const char* name;
        DWORD style;
        int colour;
        bool filled;
    } cases[] = {
        {"black rectangle", SS_BLACKRECT, COLOR_WINDOWFRAME, true},
        {"grey rectangle", SS_GRAYRECT, COLOR_BACKGROUND, true},
        {"white rectangle", SS_WHITERECT, COLOR_WINDOW, true},
        {"black frame", SS_BLACKFRAME, COLOR_WINDOWFRAME, false},
        {"grey frame", SS_GRAYFRAME, COLOR_BACKGROUND, false},
        {"white frame", SS_WHITEFRAME, COLOR_WINDOW, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND s = Static(c.style, "ignored", {20, 20, 60, 50});
        FillClient(parent, blue);
        InvalidateRect(s, nullptr, TRUE);
        UpdateWindow(s);
        const COLORREF expected = GetSysColor(c.colour);
        for (POINT edge : {POINT{0, 0}, POINT{39, 0}, POINT{0, 29}, POINT{39, 29}, POINT{20, 0}, POINT{0, 15}})
            EXPECT_EQ(ClientPixel(s, edge.x, edge.y), expected) << edge.x << "," << edge.y;
        EXPECT_EQ(ClientPixel(s, 1, 1), c.filled ? expected : blue);
        EXPECT_EQ(ClientPixel(s, 20, 15), c.filled ? expected : blue);
        DestroyWindow(s);
    }
}

TEST_F(Statics, AnIconStaticShowsTheNamedIconAtIconSize) {
    const HINSTANCE self = kernel::ProgramInstance();
    const HWND s = Static(SS_ICON, "TwoSizes", {20, 20, 120, 70});
    RECT r;
    GetClientRect(s, &r);
    EXPECT_EQ(r.right, 32);
    EXPECT_EQ(r.bottom, 32);
    const HICON icon = HICON(static_cast<uint16_t>(SendMessage(s, STM_GETICON, 0, 0)));
    const HICON same = LoadIcon(self, "TwoSizes");
    EXPECT_EQ(icon, same);
    DestroyIcon(same);
    EXPECT_EQ(ClientPixel(s, 10, 10), RGB(0, 0, 255));
    EXPECT_EQ(ClientPixel(s, 1, 1), white);  // a clear corner shows the parent's brush

    const HICON hand = LoadIcon(HINSTANCE(), IDI_HAND);
    EXPECT_EQ(SendMessage(s, STM_SETICON, static_cast<WPARAM>(hand), 0), static_cast<uint16_t>(icon));
    EXPECT_EQ(SendMessage(s, STM_GETICON, 0, 0), static_cast<uint16_t>(hand));
    EXPECT_NE(ClientPixel(s, 10, 10), RGB(0, 0, 255));
    // The icon the text named is the static's own load, given back with the window.
    DestroyWindow(s);
    EXPECT_FALSE(FindIcon(icon));

    const struct {
        const char* name;
        LPCSTR text;
        bool found;
    } names[] = {
        {"a standard icon's number", MAKEINTRESOURCE(32513), true},
        {"a missing name", "Missing", false},
        {"no name", "", false},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.name);
        const HWND other = Static(SS_ICON, n.text, {20, 20, 70, 60});
        EXPECT_EQ(SendMessage(other, STM_GETICON, 0, 0) != 0, n.found);
        GetClientRect(other, &r);
        EXPECT_EQ(r.right, n.found ? 32 : 50);
        // Given an icon later, it takes the icon's size then.
        SendMessage(other, STM_SETICON, static_cast<WPARAM>(hand), 0);
        GetClientRect(other, &r);
        EXPECT_EQ(r.right, 32);
        EXPECT_EQ(r.bottom, 32);
        DestroyWindow(other);
    }
    // A text static has no icon to set.
    const HWND text = Static(SS_LEFT, "Text");
    EXPECT_EQ(SendMessage(text, STM_SETICON, static_cast<WPARAM>(hand), 0), 0);
    EXPECT_EQ(SendMessage(text, STM_GETICON, 0, 0), 0);
}

TEST_F(Statics, ClicksGoThroughToTheParent) {
    const HWND s = Static(SS_LEFT, "Label");
    EXPECT_EQ(SendMessage(s, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    EXPECT_EQ(SendMessage(s, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    Log().clear();
    InjectClick(OnScreen(s, 5, 5));
    PumpMessages();
    const auto downs = Received(parent, WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].lParam, MAKELPARAM(25, 25));
    EXPECT_NE(GetFocus(), s);
}

TEST_F(Statics, NewTextAndANewFontShowAtOnce) {
    const HWND s = Static(SS_LEFT, "A", {20, 20, 300, 80});
    const RECT before = InkBox(s, white);
    SetWindowText(s, "A much longer text");
    const RECT longer = InkBox(s, white);  // no message pumped
    EXPECT_GT(longer.right, before.right + 50);

    EXPECT_EQ(SendMessage(s, WM_GETFONT, 0, 0), 0);
    const HFONT big = CreateFont(40, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Sans");
    SendMessage(s, WM_SETFONT, static_cast<WPARAM>(big), TRUE);
    EXPECT_EQ(SendMessage(s, WM_GETFONT, 0, 0), static_cast<uint16_t>(big));
    const RECT large = InkBox(s, white);
    EXPECT_GT(large.bottom - large.top, longer.bottom - longer.top + 8);
    DestroyWindow(s);
    DeleteObject(big);
}

}  // namespace
}  // namespace zq::user::test
