// The non-client layout against AdjustWindowRect, the hit-test zones, the frame as drawn,
// and the system metrics.
#include <gtest/gtest.h>

#include <string>

#include "geometry_fixture.h"
#include "gdi/png.h"
#include "user/metrics.h"

namespace zq::user::test {
namespace {

// A window record alone: the layout needs nothing else.
Window Record(DWORD style, DWORD exStyle, bool menu, RECT windowRect = {}) {
    Window w;
    w.parent = Desktop();
    w.style = style;
    w.exStyle = exStyle;
    w.menu = menu ? HMENU(0x1234) : HMENU();
    w.windowRect = windowRect;
    w.clientRect = DefaultClientRect(&w, windowRect);
    return w;
}

struct FrameCase {
    const char* name;
    DWORD style;
    DWORD exStyle;
    bool menu;
    RECT insets;  // what the frame takes from each side of the client area
};

const FrameCase kFrames[] = {
    {"overlapped window with menu", WS_OVERLAPPEDWINDOW, 0, true, {4, 41, 4, 4}},
    {"overlapped window", WS_OVERLAPPEDWINDOW, 0, false, {4, 23, 4, 4}},
    {"caption means the thin border", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, false, {1, 20, 1, 1}},
    {"modal frame with caption", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, false, {4, 23, 4, 4}},
    {"dialog frame alone", WS_POPUP | WS_DLGFRAME, 0, false, {4, 4, 4, 4}},
    {"popup window", WS_POPUPWINDOW, 0, false, {1, 1, 1, 1}},
    {"bare popup with menu", WS_POPUP, 0, true, {0, 18, 0, 0}},
    {"sizing frame without caption", WS_POPUP | WS_THICKFRAME, 0, false, {4, 4, 4, 4}},
    {"sizing frame wins over modal frame", WS_POPUP | WS_THICKFRAME | WS_CAPTION, WS_EX_DLGMODALFRAME, true,
     {4, 41, 4, 4}},
    {"bordered child", WS_CHILD | WS_BORDER, 0, false, {1, 1, 1, 1}},
    {"child with caption", WS_CHILD | WS_CAPTION, 0, false, {1, 20, 1, 1}},
    {"bare child", WS_CHILD, 0, false, {0, 0, 0, 0}},
};

TEST(NonClientLayout, AdjustWindowRectAndTheClientAreaInvertEachOther) {
    for (const FrameCase& c : kFrames) {
        SCOPED_TRACE(c.name);
        const RECT client{100, 50, 420, 290};
        RECT window = client;
        AdjustWindowRectEx(&window, c.style, c.menu, c.exStyle);
        EXPECT_TRUE(SameRect(window, {client.left - c.insets.left, client.top - c.insets.top,
                                      client.right + c.insets.right, client.bottom + c.insets.bottom}));
        const Window w = Record(c.style, c.exStyle, c.menu);
        EXPECT_TRUE(SameRect(DefaultClientRect(&w, window), client));
    }
    RECT plain{0, 0, 10, 10}, ex{0, 0, 10, 10};
    AdjustWindowRect(&plain, WS_OVERLAPPEDWINDOW, TRUE);
    AdjustWindowRectEx(&ex, WS_OVERLAPPEDWINDOW, TRUE, 0);
    EXPECT_TRUE(SameRect(plain, ex));
    AdjustWindowRect(nullptr, WS_OVERLAPPEDWINDOW, TRUE);  // ignored
}

TEST(NonClientLayout, ScrollBarsTakeFromTheClientAreaButNotFromAdjustWindowRect) {
    const RECT window{0, 0, 300, 200};
    const Window w = Record(WS_POPUP | WS_BORDER | WS_VSCROLL | WS_HSCROLL, 0, false);
    EXPECT_TRUE(SameRect(DefaultClientRect(&w, window), {1, 1, 299 - 17, 199 - 17}));
    RECT adjusted{1, 1, 299, 199};
    AdjustWindowRect(&adjusted, w.style, FALSE);
    EXPECT_TRUE(SameRect(adjusted, window));
}

TEST(NonClientLayout, NoMenuBarForChildrenAndNoClientAreaWhenMinimized) {
    const RECT window{10, 10, 110, 60};
    const Window child = Record(WS_CHILD | WS_BORDER, 0, true);
    EXPECT_TRUE(SameRect(DefaultClientRect(&child, window), {11, 11, 109, 59}));
    const Window icon = Record(WS_OVERLAPPEDWINDOW | WS_MINIMIZE, 0, true);
    const RECT client = DefaultClientRect(&icon, window);
    EXPECT_TRUE(IsRectEmpty(&client));
    // A window too small for its frame and caption keeps an empty client area inside it.
    const Window tiny = Record(WS_OVERLAPPEDWINDOW, 0, true);
    const RECT small = DefaultClientRect(&tiny, {0, 0, 30, 30});
    EXPECT_TRUE(IsRectEmpty(&small));
    EXPECT_GE(small.left, 0);
    EXPECT_LE(small.bottom, 30);
}

struct HitCase {
    POINT at;  // window coordinates
    int code;
};

TEST(NonClientHitTest, EveryZoneOfAFullWindow) {
    // 400 x 300 at (100, 50): frame 4, caption rows 4..22 (22 is its lower line), menu bar
    // rows 23..40, client from row 41, scroll bars 17 wide along the right and bottom.
    const RECT window{100, 50, 500, 350};
    Window w = Record(WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, 0, true, window);
    ASSERT_TRUE(SameRect(w.clientRect, {104, 91, 479, 329}));
    const HitCase cases[] = {
        {{200, 150}, HTCLIENT},     {{4, 41}, HTCLIENT},          {{378, 278}, HTCLIENT},
        {{0, 150}, HTLEFT},         {{3, 150}, HTLEFT},           {{399, 150}, HTRIGHT},
        {{200, 0}, HTTOP},          {{200, 299}, HTBOTTOM},       {{0, 0}, HTTOPLEFT},
        {{19, 1}, HTTOPLEFT},       {{20, 1}, HTTOP},             {{1, 19}, HTTOPLEFT},
        {{1, 20}, HTLEFT},          {{399, 0}, HTTOPRIGHT},       {{380, 2}, HTTOPRIGHT},
        {{379, 2}, HTTOP},          {{398, 19}, HTTOPRIGHT},      {{0, 299}, HTBOTTOMLEFT},
        {{1, 280}, HTBOTTOMLEFT},   {{1, 279}, HTLEFT},           {{399, 299}, HTBOTTOMRIGHT},
        {{10, 10}, HTSYSMENU},      {{21, 21}, HTSYSMENU},        {{22, 10}, HTCAPTION},
        {{200, 4}, HTCAPTION},      {{200, 22}, HTCAPTION},       {{365, 10}, HTREDUCE},
        {{390, 10}, HTZOOM},        {{200, 23}, HTMENU},          {{200, 40}, HTMENU},
        {{385, 100}, HTVSCROLL},    {{100, 285}, HTHSCROLL},      {{385, 285}, HTSIZE},
        {{400, 150}, HTNOWHERE},    {{-1, 150}, HTNOWHERE},       {{200, 300}, HTNOWHERE},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + ", " + std::to_string(c.at.y));
        EXPECT_EQ(DefaultHitTest(&w, {window.left + c.at.x, window.top + c.at.y}), c.code);
    }
}

TEST(NonClientHitTest, BordersWithoutSizingAndBoxesThatAreAbsent) {
    const RECT window{0, 0, 200, 100};
    Window thin = Record(WS_POPUP | WS_CAPTION | WS_VSCROLL | WS_HSCROLL, 0, false, window);
    EXPECT_EQ(DefaultHitTest(&thin, {0, 50}), HTBORDER);
    EXPECT_EQ(DefaultHitTest(&thin, {199, 99}), HTBORDER);
    EXPECT_EQ(DefaultHitTest(&thin, {5, 10}), HTCAPTION);    // no system menu box
    EXPECT_EQ(DefaultHitTest(&thin, {195, 10}), HTCAPTION);  // no minimize or maximize box
    EXPECT_EQ(DefaultHitTest(&thin, {190, 90}), HTNOWHERE);  // no size box without a sizing frame

    Window minOnly = Record(WS_POPUP | WS_CAPTION | WS_MINIMIZEBOX, 0, false, window);
    EXPECT_EQ(DefaultHitTest(&minOnly, {190, 10}), HTREDUCE);  // the rightmost place when alone

    Window icon = Record(WS_OVERLAPPEDWINDOW | WS_MINIMIZE, 0, false, {10, 10, 42, 42});
    EXPECT_EQ(DefaultHitTest(&icon, {11, 11}), HTCAPTION);
    EXPECT_EQ(DefaultHitTest(&icon, {42, 42}), HTNOWHERE);
    EXPECT_EQ(DefaultHitTest(nullptr, {0, 0}), HTNOWHERE);
}

TEST(NonClientHitTest, ChildZonesAreFoundThroughTheParentsOnScreen) {
    // A child's rectangle is in its parent's client coordinates.
    Window parent = Record(WS_POPUP | WS_BORDER, 0, false, {100, 100, 300, 300});
    Window child = Record(WS_CHILD | WS_BORDER, 0, false, {10, 20, 60, 70});
    child.parent = &parent;
    EXPECT_EQ(DefaultHitTest(&child, {111, 121}), HTBORDER);
    EXPECT_EQ(DefaultHitTest(&child, {112, 122}), HTCLIENT);
    EXPECT_EQ(DefaultHitTest(&child, {11, 21}), HTNOWHERE);
}

TEST(SystemMetrics, FixedValuesAndTheScreen) {
    const SIZE screen = Backend().ScreenSize();
    const struct {
        int index, value;
    } cases[] = {
        {SM_CXSCREEN, screen.cx},
        {SM_CYSCREEN, screen.cy},
        {SM_CXFULLSCREEN, screen.cx},
        {SM_CYFULLSCREEN, screen.cy - 20},
        {SM_CXBORDER, 1},
        {SM_CYBORDER, 1},
        {SM_CXDLGFRAME, 4},
        {SM_CYDLGFRAME, 4},
        {SM_CXFRAME, 4},
        {SM_CYFRAME, 4},
        {SM_CYCAPTION, 20},
        {SM_CYMENU, 18},
        {SM_CXVSCROLL, 17},
        {SM_CYHSCROLL, 17},
        {SM_CYVSCROLL, 17},
        {SM_CXHSCROLL, 17},
        {SM_CYVTHUMB, 17},
        {SM_CXHTHUMB, 17},
        {SM_CXICON, 32},
        {SM_CYICON, 32},
        {SM_CXCURSOR, 32},
        {SM_CYCURSOR, 32},
        {SM_CXSIZE, 18},
        {SM_CYSIZE, 18},
        {SM_CXMIN, 100},
        {SM_CYMIN, 26},
        {SM_CXMINTRACK, 100},
        {SM_CYMINTRACK, 26},
        {SM_CXDOUBLECLK, 4},
        {SM_CYDOUBLECLK, 4},
        {SM_CXICONSPACING, 64},
        {SM_CYICONSPACING, 64},
        {SM_MOUSEPRESENT, 1},
        {SM_SWAPBUTTON, 0},
        {SM_DEBUG, 0},
        {SM_DBCSENABLED, 0},
        {-1, 0},
        {1000, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(GetSystemMetrics(c.index), c.value) << "index " << c.index;
}

// ---- the frame as drawn

class FrameDrawing : public GeometryFixture {
protected:
    static uint32_t Sys(int color) { return gdi::PixelFromColor(GetSysColor(color)); }
    static uint32_t At(HWND hwnd, int x, int y) { return FindWin(hwnd)->surface->At(x, y); }
};

TEST_F(FrameDrawing, ActiveWindowWithMenuAndScrollBars) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, 100, 50, 400, 300, HWND(), 0, RecordingClass(),
                     "Wave Player");
    FindWin(hwnd)->menu = HMENU(0x1234);
    SetWindowPos(hwnd, HWND(), 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    ASSERT_EQ(GetActiveWindow(), hwnd);
    Settle();
    DrawFrame(FindWin(hwnd));
    EXPECT_FALSE(FrameNeeded(hwnd));

    const std::string png = ::testing::TempDir() + "zq_frame_active.png";
    ASSERT_TRUE(ZqSaveWindowAsPng(hwnd, png.c_str()));

    const struct {
        POINT at;
        int color;
    } cases[] = {
        {{0, 150}, COLOR_WINDOWFRAME},    {{2, 150}, COLOR_ACTIVEBORDER},  {{3, 150}, COLOR_WINDOWFRAME},
        {{200, 1}, COLOR_ACTIVEBORDER},   {{19, 1}, COLOR_WINDOWFRAME},    {{200, 3}, COLOR_WINDOWFRAME},
        {{200, 6}, COLOR_ACTIVECAPTION},  {{200, 22}, COLOR_WINDOWFRAME},  {{10, 6}, COLOR_BTNFACE},
        {{21, 10}, COLOR_WINDOWFRAME},    {{360, 10}, COLOR_WINDOWFRAME},  {{370, 20}, COLOR_BTNSHADOW},
        {{200, 30}, COLOR_MENU},          {{200, 40}, COLOR_WINDOWFRAME},  {{385, 100}, COLOR_SCROLLBAR},
        {{100, 285}, COLOR_SCROLLBAR},    {{385, 285}, COLOR_BTNFACE},     {{396, 150}, COLOR_WINDOWFRAME},    {{365, 4}, COLOR_BTNHIGHLIGHT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(At(hwnd, c.at.x, c.at.y), Sys(c.color)) << "at " << c.at.x << ", " << c.at.y;

    // The title is centred between the system menu box (to x 22) and the minimize box
    // (from x 360).
    int textPixels = 0, leftOfMiddle = 0;
    for (int y = 4; y < 22; ++y)
        for (int x = 23; x < 359; ++x)
            if (At(hwnd, x, y) == Sys(COLOR_CAPTIONTEXT)) {
                ++textPixels;
                if (x < 191) ++leftOfMiddle;
            }
    EXPECT_GT(textPixels, 40);
    EXPECT_NEAR(leftOfMiddle, textPixels / 2, textPixels / 5);
    // Arrows: black in the middle of each box.
    EXPECT_EQ(At(hwnd, 368, 13), Sys(COLOR_BTNTEXT));
    EXPECT_EQ(At(hwnd, 386, 10), Sys(COLOR_BTNTEXT));
}

TEST_F(FrameDrawing, InactiveCaptionAndDialogFrame) {
    HWND dialog = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 50, 50, 240, 120, HWND(), WS_EX_DLGMODALFRAME,
                       RecordingClass(), "Options");
    HWND other = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 400, 200, 100);
    ASSERT_EQ(GetActiveWindow(), other);
    Settle();
    DrawFrame(FindWin(dialog));
    const std::string png = ::testing::TempDir() + "zq_frame_dialog.png";
    ASSERT_TRUE(ZqSaveWindowAsPng(dialog, png.c_str()));
    EXPECT_EQ(At(dialog, 0, 60), Sys(COLOR_WINDOWFRAME));
    EXPECT_EQ(At(dialog, 1, 60), Sys(COLOR_INACTIVECAPTION));
    EXPECT_EQ(At(dialog, 3, 60), Sys(COLOR_WINDOWFRAME));
    EXPECT_EQ(At(dialog, 120, 10), Sys(COLOR_INACTIVECAPTION));
    EXPECT_EQ(At(dialog, 120, 22), Sys(COLOR_WINDOWFRAME));
    bool inactiveText = false;
    for (int y = 4; y < 22 && !inactiveText; ++y)
        for (int x = 23; x < 236; ++x) inactiveText |= At(dialog, x, y) == Sys(COLOR_INACTIVECAPTIONTEXT);
    EXPECT_TRUE(inactiveText);
}

TEST_F(FrameDrawing, DrawingGoesThroughThePaintWithTheMenuBarHook) {
    static int calls = 0;
    static RECT area{};
    calls = 0;
    g_drawMenuBar = [](Window*, HDC, const RECT& r) {
        ++calls;
        area = r;
    };
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW, 10, 10, 300, 200);
    FindWin(hwnd)->menu = HMENU(0x1234);
    SetWindowPos(hwnd, HWND(), 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(hwnd, SW_SHOW);
    PumpMessages();  // WM_PAINT draws the frame through WM_NCPAINT
    g_drawMenuBar = nullptr;
    EXPECT_FALSE(FrameNeeded(hwnd));
    EXPECT_GE(calls, 1);
    EXPECT_TRUE(SameRect(area, {4, 23, 296, 40}));
}

}  // namespace
}  // namespace zq::user::test
