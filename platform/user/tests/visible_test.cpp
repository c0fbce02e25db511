// Visible regions: a window's pixels land only where its ancestors, its clipped children
// and its clipped siblings leave room, and nowhere while it is hidden.
#include <gtest/gtest.h>

#include <optional>

#include "test_support.h"
#include "user/internal.h"

namespace zq::user::test {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

class Visible : public WindowsTest {};

// A parent with two overlapping children, `lower` made first and so below `upper`, and a
// grandchild inside `lower`:
//   parent 200 x 150; lower at (10, 10) 100 x 80; upper at (60, 40) 100 x 80;
//   the children overlap in the parent's (60, 40)-(110, 90).
TEST_F(Visible, PixelsLandOnlyInsideTheVisibleRegion) {
    enum Who { Parent, Lower, Upper, Grandchild };
    struct Probe {
        POINT at;  // the parent's client coordinates
        bool drawn;
    };
    struct Case {
        const char* name;
        DWORD parentStyle, lowerStyle, upperStyle;
        std::optional<RECT> grandchild;  // x, y, width, height in `lower`
        Who drawer;
        bool wholeWindow;
        std::vector<Probe> probes;
    };
    const DWORD child = WS_CHILD | WS_VISIBLE;
    const Case cases[] = {
        {"a parent draws over its children", 0, child, child, {}, Parent, false,
         {{{5, 5}, true}, {{80, 60}, true}, {{150, 100}, true}}},
        {"WS_CLIPCHILDREN keeps a parent off its children", WS_CLIPCHILDREN, child, child, {}, Parent, false,
         {{{5, 5}, true}, {{80, 60}, false}, {{20, 20}, false}, {{150, 100}, false}, {{180, 140}, true}}},
        {"a child draws over siblings above it", 0, child, child, {}, Lower, false,
         {{{20, 20}, true}, {{80, 60}, true}, {{5, 5}, false}, {{120, 60}, false}}},
        {"WS_CLIPSIBLINGS keeps it off them", 0, child | WS_CLIPSIBLINGS, child, {}, Lower, false,
         {{{20, 20}, true}, {{80, 60}, false}, {{59, 39}, true}}},
        {"nothing above the upper sibling to clip", 0, child, child | WS_CLIPSIBLINGS, {}, Upper, false,
         {{{80, 60}, true}, {{159, 119}, true}, {{20, 20}, false}}},
        {"a hidden sibling clips nothing", 0, child | WS_CLIPSIBLINGS, WS_CHILD, {}, Lower, false,
         {{{80, 60}, true}}},
        {"a hidden window draws nothing", 0, child, WS_CHILD, {}, Upper, false,
         {{{80, 60}, false}, {{150, 100}, false}}},
        {"a grandchild stays inside its parent", 0, child, WS_CHILD, RECT{-5, -5, 20, 20}, Grandchild, false,
         {{{7, 7}, false}, {{12, 12}, true}, {{24, 24}, true}, {{25, 25}, false}}},
        {"an ancestor's WS_CLIPSIBLINGS clips its descendants", 0, child | WS_CLIPSIBLINGS, child,
         RECT{45, 25, 20, 20}, Grandchild, false, {{{57, 37}, true}, {{70, 50}, false}}},
        {"a window DC stays inside the parent's client area", WS_BORDER, child, WS_CHILD, RECT{-5, -5, 20, 20},
         Grandchild, true, {{{7, 7}, false}, {{12, 12}, true}}},
        {"a hidden parent hides its children", 0, WS_CHILD, child, RECT{5, 5, 20, 20}, Grandchild, false,
         {{{20, 20}, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND parent = windows->Top(0, 0, 200, 150, WS_POPUP | WS_VISIBLE | c.parentStyle);
        HWND lower = windows->Child(parent, 10, 10, 100, 80, c.lowerStyle);
        HWND upper = windows->Child(parent, 60, 40, 100, 80, c.upperStyle);
        HWND grandchild;
        if (c.grandchild)
            grandchild = windows->Child(lower, c.grandchild->left, c.grandchild->top, c.grandchild->right,
                                        c.grandchild->bottom);
        PumpMessages();
        const COLORREF background = ClientPixel(parent, 199, 149);
        ASSERT_NE(background, kRed);
        const HWND drawer[] = {parent, lower, upper, grandchild};
        HWND target = drawer[c.drawer];
        HDC dc = c.wholeWindow ? GetWindowDC(target) : GetDC(target);
        RECT all{-1000, -1000, 1000, 1000};
        HBRUSH red = CreateSolidBrush(kRed);
        FillRect(dc, &all, red);
        DeleteObject(red);
        ReleaseDC(target, dc);
        for (const Probe& p : c.probes)
            EXPECT_EQ(ClientPixel(parent, p.at.x, p.at.y) == kRed, p.drawn) << p.at.x << "," << p.at.y;
        // Nothing outside the parent's client area either.
        if (c.parentStyle & WS_BORDER) {
            EXPECT_NE(WindowPixel(parent, 0, 0), kRed);
        }
        DestroyWindow(parent);
    }
}

TEST_F(Visible, RegionsInSurfaceCoordinates) {
    HWND parent = windows->Top(300, 200, 200, 150, WS_POPUP | WS_VISIBLE | WS_BORDER | WS_CLIPCHILDREN);
    HWND a = windows->Child(parent, 10, 10, 30, 30);
    HWND b = windows->Child(parent, 100, 50, 30, 30);
    windows->Child(parent, 50, 50, 10, 10, WS_CHILD);  // hidden: clips nothing
    const int border = GetSystemMetrics(SM_CXBORDER);
    Window* p = FindWin(parent);

    gdi::Region client(RECT{border, border, 200 - border, 150 - border});
    client.Subtract(RECT{border + 10, border + 10, border + 40, border + 40});
    client.Subtract(RECT{border + 100, border + 50, border + 130, border + 80});
    EXPECT_TRUE(VisibleRegion(p, true).SameArea(client));
    // The whole window is not clipped by children: only client DCs are.
    EXPECT_TRUE(VisibleRegion(p, false).SameArea(gdi::Region(RECT{0, 0, 200, 150})));
    const RECT bInSurface{border + 100, border + 50, border + 130, border + 80};
    EXPECT_TRUE(VisibleRegion(FindWin(b), true).SameArea(gdi::Region(bInSurface)));
    EXPECT_TRUE(ParentClipRegion(FindWin(a)).SameArea(gdi::Region(RECT{border, border, 200 - border, 150 - border})));

    ShowWindow(parent, SW_HIDE);
    EXPECT_TRUE(VisibleRegion(p, false).empty());
    EXPECT_TRUE(VisibleRegion(FindWin(a), true).empty());
    EXPECT_TRUE(VisibleRegion(nullptr, true).empty());
    EXPECT_TRUE(VisibleRegion(Desktop(), true).empty());
}

}  // namespace
}  // namespace zq::user::test
