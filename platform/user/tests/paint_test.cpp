// Update regions and painting: invalidation arithmetic, the paint DC's clip, erasing, the
// order windows paint in, UpdateWindow, hidden windows, ScrollWindow and LockWindowUpdate.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "test_support.h"
#include "user/internal.h"
#include "user/queue.h"

namespace zq::user::test {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

gdi::Region RegionOf(std::initializer_list<RECT> rects) {
    gdi::Region r;
    for (const RECT& rect : rects) r.Unite(rect);
    return r;
}

std::string Describe(const gdi::Region& r) {
    std::string out;
    for (const RECT& x : r.rects())
        out += "(" + std::to_string(x.left) + "," + std::to_string(x.top) + "," + std::to_string(x.right) + "," +
               std::to_string(x.bottom) + ")";
    return out.empty() ? "empty" : out;
}

int CountOf(HWND hwnd, UINT message) {
    auto messages = MessagesOf(hwnd);
    return static_cast<int>(std::count(messages.begin(), messages.end(), message));
}

class Painting : public WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        CurrentHandler() = PaintWithColours;
        PaintColours().clear();
    }
    void TearDown() override {
        WindowsTest::TearDown();
        PaintColours().clear();
    }
    // Creates a top-level window and lets it paint once.
    HWND PaintedTop(int width, int height, DWORD style = WS_POPUP | WS_VISIBLE,
                    const char* className = RecordingClass()) {
        HWND h = windows->Top(40, 30, width, height, style, className);
        PumpMessages();
        return h;
    }
};

// ---- invalidation and validation

TEST_F(Painting, InvalidateAndValidateKeepRegionAndEraseFlag) {
    enum Op { Invalidate, Validate };
    struct Step {
        Op op;
        std::optional<RECT> rect;  // none: the whole client area / everything
        bool erase = false;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<RECT> region;
        bool erase;
    };
    const std::vector<Case> cases = {
        {"clipped to the client area", {{Invalidate, RECT{90, 70, 120, 100}}}, {{90, 70, 100, 80}}, false},
        {"no rectangle is the whole client area", {{Invalidate, std::nullopt, true}}, {{0, 0, 100, 80}}, true},
        {"outside the client area adds nothing", {{Invalidate, RECT{200, 200, 300, 300}, true}}, {}, false},
        {"rectangles unite",
         {{Invalidate, RECT{0, 0, 10, 10}}, {Invalidate, RECT{5, 5, 20, 20}}},
         {{0, 0, 10, 10}, {5, 5, 20, 20}},
         false},
        {"erase is kept by a later invalidation without it",
         {{Invalidate, RECT{0, 0, 10, 10}, true}, {Invalidate, RECT{50, 50, 60, 60}, false}},
         {{0, 0, 10, 10}, {50, 50, 60, 60}},
         true},
        {"a later invalidation adds erase",
         {{Invalidate, RECT{0, 0, 10, 10}, false}, {Invalidate, RECT{0, 0, 10, 10}, true}},
         {{0, 0, 10, 10}},
         true},
        {"validating a part leaves the rest and the erase",
         {{Invalidate, std::nullopt, true}, {Validate, RECT{0, 0, 100, 40}}},
         {{0, 40, 100, 80}},
         true},
        {"validating all of it clears the erase",
         {{Invalidate, RECT{10, 10, 20, 20}, true}, {Validate, RECT{0, 0, 30, 30}}},
         {},
         false},
        {"validating everything", {{Invalidate, std::nullopt, true}, {Validate, std::nullopt}}, {}, false},
    };
    HWND h = PaintedTop(100, 80);
    Window* w = FindWin(h);
    ASSERT_TRUE(w);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValidateRect(h, nullptr);
        for (const Step& s : c.steps) {
            const RECT* r = s.rect ? &*s.rect : nullptr;
            if (s.op == Invalidate)
                InvalidateRect(h, r, s.erase);
            else
                ValidateRect(h, r);
        }
        gdi::Region expected;
        for (const RECT& r : c.region) expected.Unite(r);
        EXPECT_TRUE(w->update.SameArea(expected)) << Describe(w->update);
        EXPECT_EQ(w->eraseNeeded, c.erase);
        RECT box;
        EXPECT_EQ(GetUpdateRect(h, &box, FALSE), !expected.empty());
        RECT want = expected.Box();
        EXPECT_TRUE(EqualRect(&box, &want));
    }
}

TEST_F(Painting, RegionFunctionsTakeAndGiveShapes) {
    HWND h = PaintedTop(100, 80);
    HRGN ell = CreateRectRgn(0, 0, 40, 10);
    HRGN foot = CreateRectRgn(0, 10, 10, 40);
    CombineRgn(ell, ell, foot, RGN_OR);
    InvalidateRgn(h, ell, FALSE);
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetUpdateRgn(h, out, FALSE), COMPLEXREGION);
    EXPECT_TRUE(EqualRgn(out, ell));

    ValidateRgn(h, foot);
    HRGN top = CreateRectRgn(0, 0, 40, 10);
    EXPECT_EQ(GetUpdateRgn(h, out, FALSE), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(out, top));

    ValidateRgn(h, HRGN());  // everything
    EXPECT_EQ(GetUpdateRgn(h, out, FALSE), NULLREGION);
    InvalidateRgn(h, HRGN(), FALSE);  // the whole client area
    RECT box, all{0, 0, 100, 80};
    EXPECT_TRUE(GetUpdateRect(h, &box, FALSE));
    EXPECT_TRUE(EqualRect(&box, &all));

    EXPECT_EQ(GetUpdateRgn(h, HRGN(), FALSE), ERROR);
    for (HRGN r : {ell, foot, out, top}) DeleteObject(r);
}

// ---- BeginPaint, erasing

TEST_F(Painting, PaintDrawsOnlyIntoTheUpdateRegion) {
    HWND h = windows->Top(40, 30, 100, 80);
    SetPaintColour(h, kBlue);
    PumpMessages();
    ASSERT_EQ(ClientPixel(h, 50, 50), kBlue);

    // The procedure fills its whole client area; only the invalid part may change.
    SetPaintColour(h, kRed);
    RECT invalid{10, 10, 30, 20};
    InvalidateRect(h, &invalid, FALSE);
    PumpMessages();
    EXPECT_TRUE(EqualRect(&LastPaint().rcPaint, &invalid));
    EXPECT_FALSE(GetUpdateRect(h, nullptr, FALSE));
    struct Probe {
        int x, y;
        COLORREF colour;
    };
    const Probe probes[] = {{10, 10, kRed}, {29, 19, kRed}, {9, 10, kBlue}, {30, 15, kBlue}, {15, 20, kBlue}, {0, 0, kBlue}};
    for (Probe p : probes)
        EXPECT_EQ(ClientPixel(h, p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(Painting, NothingToPaintGivesAnEmptyButValidDC) {
    HWND h = PaintedTop(50, 50);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    ASSERT_TRUE(dc);
    EXPECT_TRUE(IsRectEmpty(&ps.rcPaint));
    EXPECT_FALSE(ps.fErase);
    RECT clip;
    EXPECT_EQ(GetClipBox(dc, &clip), NULLREGION);
    EXPECT_NE(GetTextColor(dc), CLR_INVALID);
    EndPaint(h, &ps);
}

TEST_F(Painting, EraseUsesTheClassBackgroundAndReportsIt) {
    static HBRUSH green = CreateSolidBrush(kGreen);
    struct Case {
        const char* className;
        HBRUSH background;
        bool procedureSkipsErase;  // answers WM_ERASEBKGND with 0 without drawing
        COLORREF inside;
        BOOL fErase;
    };
    const Case cases[] = {
        {"ZQ:PaintGreen", green, false, kGreen, FALSE},
        {"ZQ:PaintFace", HBRUSH(COLOR_BTNFACE + 1), false, COLORREF(GetSysColor(COLOR_BTNFACE)), FALSE},
        {"ZQ:PaintNoBrush", HBRUSH(), false, kBlack, TRUE},
        {"ZQ:PaintGreen", green, true, kBlack, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        HWND h = PaintedTop(60, 40, WS_POPUP | WS_VISIBLE, RecordingClass(c.className, 0, c.background));
        CurrentHandler() = [&](HWND hwnd, UINT m, WPARAM wp, LPARAM lp, LRESULT& result) {
            if (m == WM_ERASEBKGND && c.procedureSkipsErase) return result = 0, true;
            return PaintWithColours(hwnd, m, wp, lp, result);
        };
        FillClient(h, kBlack);
        RECT invalid{5, 5, 25, 15};
        InvalidateRect(h, &invalid, TRUE);
        Log().clear();
        PumpMessages();
        EXPECT_EQ(CountOf(h, WM_ERASEBKGND), 1);
        EXPECT_EQ(LastPaint().fErase, c.fErase);
        EXPECT_EQ(ClientPixel(h, 5, 5), c.inside);
        EXPECT_EQ(ClientPixel(h, 24, 14), c.inside);
        EXPECT_EQ(ClientPixel(h, 25, 15), kBlack);
        CurrentHandler() = PaintWithColours;
        DestroyWindow(h);
    }
}

TEST_F(Painting, NoEraseWithoutTheEraseFlag) {
    HWND h = PaintedTop(60, 40);
    FillClient(h, kBlack);
    InvalidateRect(h, nullptr, FALSE);
    Log().clear();
    PumpMessages();
    EXPECT_EQ(CountOf(h, WM_PAINT), 1);
    EXPECT_EQ(CountOf(h, WM_ERASEBKGND), 0);
    EXPECT_EQ(ClientPixel(h, 10, 10), kBlack);
}

TEST_F(Painting, GetUpdateRectCanEraseAtOnce) {
    HWND h = PaintedTop(60, 40);
    FillClient(h, kBlack);
    RECT invalid{0, 0, 10, 10}, box;
    InvalidateRect(h, &invalid, TRUE);
    Log().clear();
    EXPECT_TRUE(GetUpdateRect(h, &box, FALSE));
    EXPECT_EQ(CountOf(h, WM_ERASEBKGND), 0);
    EXPECT_TRUE(GetUpdateRect(h, &box, TRUE));
    EXPECT_TRUE(EqualRect(&box, &invalid));
    EXPECT_EQ(CountOf(h, WM_ERASEBKGND), 1);
    EXPECT_EQ(ClientPixel(h, 5, 5), COLORREF(GetSysColor(COLOR_WINDOW)));
    EXPECT_EQ(ClientPixel(h, 15, 5), kBlack);
    // Erased already: the paint that follows does not erase again.
    PumpMessages();
    EXPECT_EQ(CountOf(h, WM_ERASEBKGND), 1);
    EXPECT_FALSE(LastPaint().fErase);
}

TEST_F(Painting, PendingFrameIsDrawnBeforeTheBackground) {
    HWND h = PaintedTop(60, 40, WS_POPUP | WS_VISIBLE | WS_BORDER);
    Window* w = FindWin(h);
    POINT client = ClientOriginInSurface(w);
    ASSERT_GT(client.x, 0);
    // An area over the frame's corner and the client area's corner.
    InvalidateSurfaceArea(w, gdi::Region(RECT{0, 0, client.x + 4, client.y + 4}));
    EXPECT_TRUE(w->frameNeeded);
    EXPECT_TRUE(w->update.SameArea(gdi::Region(RECT{0, 0, 4, 4}))) << Describe(w->update);
    EXPECT_TRUE(w->eraseNeeded);
    Log().clear();
    PumpMessages();
    EXPECT_EQ(MessagesOf(h), (std::vector<UINT>{WM_PAINT, WM_NCPAINT, WM_ERASEBKGND}));
    EXPECT_FALSE(w->frameNeeded);

    // A frame alone still makes a WM_PAINT, with nothing in the client area to paint.
    InvalidateSurfaceArea(w, gdi::Region(RECT{0, 0, 1, 1}));
    EXPECT_TRUE(w->frameNeeded);
    EXPECT_TRUE(w->update.empty());
    Log().clear();
    PumpMessages();
    EXPECT_EQ(MessagesOf(h), (std::vector<UINT>{WM_PAINT, WM_NCPAINT}));
    EXPECT_TRUE(IsRectEmpty(&LastPaint().rcPaint));
}

TEST_F(Painting, ValidatingEverythingEndsThePaintMessages) {
    HWND h = windows->Top(0, 0, 30, 30, WS_POPUP | WS_VISIBLE | WS_BORDER);
    CurrentHandler() = [](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT& result) {
        if (m != WM_PAINT) return false;
        ValidateRect(hwnd, nullptr);
        return result = 0, true;
    };
    PumpMessages();
    EXPECT_EQ(CountOf(h, WM_PAINT), 1);
    EXPECT_EQ(NextWindowToPaint(HWND()), nullptr);
}

// ---- which windows paint, and in what order

TEST_F(Painting, ParentsPaintBeforeChildrenAndUpperSiblingsLast) {
    HWND parent = windows->Top(0, 0, 200, 150);
    HWND lower = windows->Child(parent, 10, 10, 80, 80);
    HWND inner = windows->Child(lower, 5, 5, 20, 20);
    HWND upper = windows->Child(parent, 50, 50, 80, 80);  // made last: on top of `lower`
    SetPaintColour(parent, kBlack);
    SetPaintColour(lower, kRed);
    SetPaintColour(inner, kGreen);
    SetPaintColour(upper, kBlue);
    PumpMessages();
    InvalidateRect(parent, nullptr, TRUE);  // reaches every child: no WS_CLIPCHILDREN
    Log().clear();
    PumpMessages();

    std::vector<HWND> painted;
    for (const Recorded& r : Log())
        if (r.message == WM_PAINT) painted.push_back(r.hwnd);
    ASSERT_EQ(painted, (std::vector<HWND>{parent, lower, inner, upper}));
    EXPECT_EQ(ClientPixel(parent, 5, 5), kBlack);
    EXPECT_EQ(ClientPixel(lower, 1, 1), kRed);
    EXPECT_EQ(ClientPixel(inner, 1, 1), kGreen);
    EXPECT_EQ(ClientPixel(upper, 1, 1), kBlue);  // the overlap shows the upper sibling
}

TEST_F(Painting, ParentInvalidationReachesChildrenUnlessItClipsThem) {
    for (DWORD parentStyle : {DWORD(WS_POPUP | WS_VISIBLE), DWORD(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN)}) {
        const bool clips = parentStyle & WS_CLIPCHILDREN;
        SCOPED_TRACE(clips ? "WS_CLIPCHILDREN" : "no WS_CLIPCHILDREN");
        HWND parent = windows->Top(0, 0, 200, 200, parentStyle);
        HWND child = windows->Child(parent, 50, 50, 40, 40);
        HWND hidden = windows->Child(parent, 50, 50, 40, 40, WS_CHILD);
        PumpMessages();
        ValidateRect(hidden, nullptr);
        RECT area{40, 40, 70, 70};
        InvalidateRect(parent, &area, TRUE);
        Window* c = FindWin(child);
        EXPECT_TRUE(FindWin(parent)->update.SameArea(gdi::Region(area)));
        EXPECT_TRUE(c->update.SameArea(clips ? gdi::Region() : gdi::Region(RECT{0, 0, 20, 20})))
            << Describe(c->update);
        EXPECT_EQ(c->eraseNeeded, !clips);
        EXPECT_TRUE(FindWin(hidden)->update.empty());  // nothing of it shows
        DestroyWindow(parent);
    }
}

TEST_F(Painting, InvalidatingWithoutAWindowReachesEveryTopLevelWindow) {
    HWND a = PaintedTop(40, 40);
    HWND b = windows->Top(300, 300, 40, 40);
    PumpMessages();
    InvalidateRect(HWND(), nullptr, FALSE);
    EXPECT_TRUE(GetUpdateRect(a, nullptr, FALSE));
    EXPECT_TRUE(GetUpdateRect(b, nullptr, FALSE));
    PumpMessages();
    // Screen coordinates: only the window under the rectangle.
    RECT onA{50, 40, 60, 50};  // a lies at (40, 30)
    InvalidateRect(HWND(), &onA, FALSE);
    RECT box, want{10, 10, 20, 20};
    EXPECT_TRUE(GetUpdateRect(a, &box, FALSE));
    EXPECT_TRUE(EqualRect(&box, &want));
    EXPECT_FALSE(GetUpdateRect(b, nullptr, FALSE));
}

TEST_F(Painting, UpdateWindowPaintsTheWindowAndItsChildrenNow) {
    HWND parent = PaintedTop(100, 100);
    HWND child = windows->Child(parent, 10, 10, 30, 30);
    HWND other = windows->Top(300, 300, 40, 40);
    PumpMessages();

    Log().clear();
    UpdateWindow(parent);  // nothing pending
    EXPECT_TRUE(Log().empty());

    InvalidateRect(parent, nullptr, FALSE);  // the child too
    InvalidateRect(other, nullptr, FALSE);
    UpdateWindow(parent);
    std::vector<HWND> painted;
    for (const Recorded& r : Log())
        if (r.message == WM_PAINT) painted.push_back(r.hwnd);
    EXPECT_EQ(painted, (std::vector<HWND>{parent, child}));
    EXPECT_EQ(NextWindowToPaint(HWND()), FindWin(other));  // left to the queue
}

TEST_F(Painting, HiddenWindowKeepsItsUpdateAndPaintsWhenShown) {
    HWND top = windows->Top(0, 0, 60, 60, WS_POPUP);
    HWND parent = windows->Top(100, 0, 60, 60, WS_POPUP);
    HWND child = windows->Child(parent, 5, 5, 20, 20);
    SetPaintColour(top, kRed);
    SetPaintColour(child, kBlue);
    PumpMessages();
    UpdateWindow(top);
    UpdateWindow(parent);
    EXPECT_EQ(CountOf(top, WM_PAINT), 0);
    EXPECT_EQ(CountOf(child, WM_PAINT), 0);
    EXPECT_EQ(NextWindowToPaint(top), nullptr);
    EXPECT_EQ(NextWindowToPaint(child), nullptr);
    EXPECT_TRUE(GetUpdateRect(top, nullptr, FALSE));
    EXPECT_TRUE(GetUpdateRect(child, nullptr, FALSE));

    ShowWindow(top, SW_SHOWNA);
    ShowWindow(parent, SW_SHOWNA);
    PumpMessages();
    EXPECT_EQ(CountOf(top, WM_PAINT), 1);
    EXPECT_EQ(CountOf(child, WM_PAINT), 1);
    EXPECT_EQ(ClientPixel(top, 30, 30), kRed);
    EXPECT_EQ(ClientPixel(child, 10, 10), kBlue);
}

TEST_F(Painting, FilterAsksForOneWindowOnly) {
    HWND a = windows->Top(0, 0, 30, 30);
    HWND b = windows->Top(50, 0, 30, 30);
    EXPECT_EQ(NextWindowToPaint(b), FindWin(b));
    EXPECT_EQ(NextWindowToPaint(a), FindWin(a));
    PumpMessages();
    EXPECT_EQ(NextWindowToPaint(a), nullptr);
    EXPECT_EQ(NextWindowToPaint(HWND(0x7777)), nullptr);
}

// ---- ScrollWindow

COLORREF Pattern(int x, int y) { return RGB(x * 4, y * 4, 128); }

void DrawPattern(HWND h) {
    HDC dc = GetDC(h);
    RECT r;
    GetClientRect(h, &r);
    for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x) SetPixel(dc, x, y, Pattern(x, y));
    ReleaseDC(h, dc);
}

TEST_F(Painting, ScrollWindowMovesPixelsAndInvalidatesWhatItUncovers) {
    struct Case {
        int dx, dy;
        std::optional<RECT> scroll, clip;
        RECT moved;  // where the pattern now lies shifted by (dx, dy)
        std::vector<RECT> uncovered;
    };
    const Case cases[] = {
        {0, -10, {}, {}, {0, 0, 50, 30}, {{0, 30, 50, 40}}},
        {5, 0, {}, {}, {5, 0, 50, 40}, {{0, 0, 5, 40}}},
        {-3, 4, {}, {}, {0, 4, 47, 40}, {{47, 0, 50, 40}, {0, 0, 47, 4}}},
        // Within a band: what comes from the band lands in it; the rest stays.
        {0, -5, RECT{0, 10, 50, 30}, RECT{0, 10, 50, 30}, {0, 10, 50, 25}, {{0, 25, 50, 30}}},
        // A clip rectangle alone: bits from outside it are scrolled in.
        {0, -5, {}, RECT{0, 0, 50, 20}, {0, 0, 50, 20}, {}},
    };
    HWND h = PaintedTop(50, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        DrawPattern(h);
        ValidateRect(h, nullptr);
        ScrollWindow(h, c.dx, c.dy, c.scroll ? &*c.scroll : nullptr, c.clip ? &*c.clip : nullptr);
        gdi::Region uncovered, untouched(RECT{0, 0, 50, 40});
        for (const RECT& u : c.uncovered) uncovered.Unite(u);
        untouched.Subtract(c.moved);
        untouched.Subtract(uncovered);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 50; ++x) {
                if (PtInRect(&c.moved, POINT{x, y})) {
                    ASSERT_EQ(ClientPixel(h, x, y), Pattern(x - c.dx, y - c.dy)) << x << "," << y;
                } else if (untouched.Contains(x, y)) {
                    ASSERT_EQ(ClientPixel(h, x, y), Pattern(x, y)) << x << "," << y;
                }
            }
        Window* w = FindWin(h);
        EXPECT_TRUE(w->update.SameArea(uncovered)) << Describe(w->update);
        EXPECT_EQ(w->eraseNeeded, !uncovered.empty());
    }
}

TEST_F(Painting, ScrollingTheWholeClientAreaMovesChildrenAndPendingUpdates) {
    HWND parent = PaintedTop(100, 100);
    HWND child = windows->Child(parent, 10, 10, 20, 20);
    SetPaintColour(child, kRed);
    PumpMessages();
    RECT pending{60, 60, 70, 70};
    InvalidateRect(parent, &pending, FALSE);
    ValidateRect(child, nullptr);
    Log().clear();

    ScrollWindow(parent, 5, 7, nullptr, nullptr);
    RECT r;
    GetWindowRect(child, &r);
    POINT origin{0, 0};
    ClientToScreen(parent, &origin);
    EXPECT_EQ(r.left - origin.x, 15);
    EXPECT_EQ(r.top - origin.y, 17);
    EXPECT_EQ(CountOf(child, WM_MOVE), 1);
    EXPECT_EQ(ClientPixel(child, 0, 0), kRed);  // its pixels came along
    EXPECT_TRUE(FindWin(child)->update.empty());
    gdi::Region expected = RegionOf({{65, 67, 75, 77}, {0, 0, 100, 7}, {0, 7, 5, 100}});
    EXPECT_TRUE(FindWin(parent)->update.SameArea(expected)) << Describe(FindWin(parent)->update);

    // With a scroll rectangle the children stay, and so does the update region.
    ValidateRect(parent, nullptr);
    InvalidateRect(parent, &pending, FALSE);
    RECT band{0, 50, 100, 100};
    ScrollWindow(parent, 0, 5, &band, nullptr);
    GetWindowRect(child, &r);
    EXPECT_EQ(r.top - origin.y, 17);
    EXPECT_TRUE(FindWin(parent)->update.SameArea(RegionOf({pending, {0, 50, 100, 55}})))
        << Describe(FindWin(parent)->update);
}

TEST_F(Painting, ScrolledChildWithoutPixelsPaintsAgain) {
    // The parent clips its children and the clip rectangle keeps the child's pixels from
    // moving: the child must repaint where it lands.
    HWND parent = PaintedTop(100, 100, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
    HWND child = windows->Child(parent, 10, 10, 20, 20);
    PumpMessages();
    RECT clip{50, 0, 100, 100};
    ScrollWindow(parent, 0, 10, nullptr, &clip);
    EXPECT_TRUE(FindWin(child)->update.SameArea(gdi::Region(RECT{0, 0, 20, 20})))
        << Describe(FindWin(child)->update);
}

TEST_F(Painting, BitsFromUnderASiblingAreRepaintedWhereTheyWouldLand) {
    HWND parent = PaintedTop(100, 100);
    HWND scrolled = windows->Child(parent, 0, 0, 100, 100, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    windows->Child(parent, 0, 0, 100, 20);  // above it, over its top rows
    PumpMessages();
    // Rows 0-20 of the band are the sibling's pixels: rows 30-50, inside the band and
    // below it, must be painted by the window itself.
    RECT band{0, 0, 100, 40};
    ScrollWindow(scrolled, 0, 30, &band, nullptr);
    EXPECT_TRUE(FindWin(scrolled)->update.SameArea(gdi::Region(RECT{0, 0, 100, 50})))
        << Describe(FindWin(scrolled)->update);
}

// ---- LockWindowUpdate

TEST_F(Painting, LockedWindowDrawsNothingAndRepaintsWhenUnlocked) {
    HWND locked = PaintedTop(50, 50);
    HWND other = PaintedTop(50, 50);
    SetPaintColour(locked, kBlue);
    ASSERT_TRUE(LockWindowUpdate(locked));
    EXPECT_FALSE(LockWindowUpdate(other));  // one window at a time

    FillClient(locked, kRed);
    EXPECT_EQ(ClientPixel(locked, 10, 10), COLORREF(GetSysColor(COLOR_WINDOW)));
    InvalidateRect(locked, nullptr, TRUE);
    PumpMessages();
    EXPECT_EQ(CountOf(locked, WM_PAINT), 1);  // the first paint, before the lock

    EXPECT_TRUE(LockWindowUpdate(HWND()));
    PumpMessages();
    EXPECT_EQ(CountOf(locked, WM_PAINT), 2);
    EXPECT_EQ(ClientPixel(locked, 10, 10), kBlue);
    EXPECT_TRUE(LockWindowUpdate(other));
    EXPECT_TRUE(LockWindowUpdate(HWND()));
}

// ---- failures and re-entrancy

TEST_F(Painting, InvalidWindowsFailQuietly) {
    const HWND bad(0x7777);
    RECT r{1, 2, 3, 4};
    InvalidateRect(bad, &r, TRUE);
    ValidateRect(bad, nullptr);
    InvalidateRgn(bad, HRGN(), TRUE);
    ValidateRgn(bad, HRGN());
    UpdateWindow(bad);
    ScrollWindow(bad, 1, 1, nullptr, nullptr);
    EXPECT_FALSE(GetUpdateRect(bad, &r, TRUE));
    EXPECT_TRUE(IsRectEmpty(&r));
    HRGN region = CreateRectRgn(0, 0, 1, 1);
    EXPECT_EQ(GetUpdateRgn(bad, region, FALSE), ERROR);
    DeleteObject(region);
    PAINTSTRUCT ps;
    EXPECT_FALSE(BeginPaint(bad, &ps));
    EndPaint(bad, &ps);
    EXPECT_FALSE(LockWindowUpdate(bad));
}

TEST_F(Painting, ProcedureDestroyingItselfInsideBeginPaint) {
    for (UINT fatal : {UINT(WM_NCPAINT), UINT(WM_ERASEBKGND)}) {
        SCOPED_TRACE(fatal);
        HWND h = PaintedTop(40, 40, WS_POPUP | WS_VISIBLE | WS_BORDER);
        bool inBeginPaint = false;
        CurrentHandler() = [&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT& result) {
            if (m == fatal && inBeginPaint) return DestroyWindow(hwnd), result = 1, true;
            if (m != WM_PAINT) return false;
            PAINTSTRUCT ps;
            inBeginPaint = true;
            BeginPaint(hwnd, &ps);
            inBeginPaint = false;
            EndPaint(hwnd, &ps);
            return result = 0, true;
        };
        // Frame and client area both pending.
        Window* w = FindWin(h);
        ASSERT_TRUE(w);
        InvalidateSurfaceArea(w, gdi::Region(RECT{0, 0, 40, 40}));
        PumpMessages();
        EXPECT_FALSE(IsWindow(h));
        CurrentHandler() = PaintWithColours;
    }
}

TEST_F(Painting, ParentDestroyingAChildDuringUpdateWindow) {
    HWND parent = PaintedTop(80, 80);
    HWND first = windows->Child(parent, 0, 0, 20, 20);
    HWND second = windows->Child(parent, 30, 30, 20, 20);
    PumpMessages();
    CurrentHandler() = [&](HWND hwnd, UINT m, WPARAM wp, LPARAM lp, LRESULT& result) {
        if (m == WM_PAINT && hwnd == parent) {
            DestroyWindow(first);
            DestroyWindow(second);
        }
        return PaintWithColours(hwnd, m, wp, lp, result);
    };
    InvalidateRect(parent, nullptr, TRUE);
    UpdateWindow(parent);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(IsWindow(second));
    EXPECT_FALSE(GetUpdateRect(parent, nullptr, FALSE));
}

}  // namespace
}  // namespace zq::user::test
