// Rectangles and point mapping through nested windows with frames, and finding the
// window under a point.
#include <gtest/gtest.h>

#include "geometry_fixture.h"

namespace zq::user::test {
namespace {

// A top-level window with a sizing frame and caption at (100, 50), its client area at
// (104, 73) on the screen; in it a child with a border and caption at (10, 20), whose
// client area is 1 right and 20 down from its corner; in that a child with a dialog
// frame at (5, 6), its client area 4 in.
class Coordinates : public GeometryFixture {
protected:
    void SetUp() override {
        GeometryFixture::SetUp();
        top_ = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 50, 400, 300);
        mid_ = Make(WS_CHILD | WS_VISIBLE | WS_CAPTION, 10, 20, 200, 150, top_);
        inner_ = Make(WS_CHILD | WS_VISIBLE | WS_DLGFRAME, 5, 6, 50, 40, mid_);
        Settle();
    }
    HWND top_, mid_, inner_;
};

TEST_F(Coordinates, WindowAndClientRectangles) {
    EXPECT_TRUE(SameRect(WindowRectOf(top_), {100, 50, 500, 350}));
    EXPECT_TRUE(SameRect(WindowRectOf(mid_), {114, 93, 314, 243}));
    EXPECT_TRUE(SameRect(WindowRectOf(inner_), {120, 119, 170, 159}));
    RECT r{};
    GetClientRect(top_, &r);
    EXPECT_TRUE(SameRect(r, {0, 0, 392, 273}));
    GetClientRect(mid_, &r);
    EXPECT_TRUE(SameRect(r, {0, 0, 198, 129}));
    GetClientRect(inner_, &r);
    EXPECT_TRUE(SameRect(r, {0, 0, 42, 32}));
    GetWindowRect(GetDesktopWindow(), &r);
    const SIZE screen = Backend().ScreenSize();
    EXPECT_TRUE(SameRect(r, {0, 0, screen.cx, screen.cy}));
}

TEST_F(Coordinates, PointsMapBetweenAnyTwoWindowsAndTheScreen) {
    POINT p{0, 0};
    ClientToScreen(inner_, &p);
    EXPECT_EQ(p.x, 124);
    EXPECT_EQ(p.y, 123);
    ScreenToClient(inner_, &p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);

    const struct {
        HWND from, to;
        POINT expect;  // where (3, 4) of `from` lies in `to`
    } cases[] = {
        {inner_, mid_, {3 + 9, 4 + 10}},     {mid_, inner_, {3 - 9, 4 - 10}},   {inner_, top_, {3 + 20, 4 + 50}},
        {inner_, HWND(), {3 + 124, 4 + 123}}, {HWND(), top_, {3 - 104, 4 - 73}}, {top_, top_, {3, 4}},
        {GetDesktopWindow(), mid_, {3 - 115, 4 - 113}},
    };
    for (const auto& c : cases) {
        POINT q[2] = {{3, 4}, {3, 4}};
        MapWindowPoints(c.from, c.to, q, 2);
        EXPECT_EQ(q[0].x, c.expect.x);
        EXPECT_EQ(q[0].y, c.expect.y);
        EXPECT_EQ(q[1].x, c.expect.x);  // every point of the array
    }
}

TEST_F(Coordinates, WindowFromPointFindsTheDeepestShownEnabledWindow) {
    const struct {
        POINT at;
        HWND expect;
    } cases[] = {
        {{130, 130}, inner_},   // inner's client area
        {{120, 119}, inner_},   // inner's frame is still inner's
        {{150, 100}, mid_},     // mid's caption
        {{300, 200}, mid_},     // mid's client area beside inner
        {{400, 300}, top_},     // top's client area
        {{102, 60}, top_},      // top's caption: the non-client area of a top-level window
        {{499, 349}, top_},
        {{-5000, -5000}, HWND()},  // no window there
    };
    for (const auto& c : cases) EXPECT_EQ(WindowFromPoint(c.at), c.expect) << c.at.x << ", " << c.at.y;

    EnableWindow(inner_, FALSE);
    EXPECT_EQ(WindowFromPoint({130, 130}), mid_);  // a disabled child gives its parent
    EnableWindow(inner_, TRUE);
    ShowWindow(inner_, SW_HIDE);
    EXPECT_EQ(WindowFromPoint({130, 130}), mid_);
    ShowWindow(mid_, SW_HIDE);
    EXPECT_EQ(WindowFromPoint({130, 130}), top_);
    EnableWindow(top_, FALSE);
    EXPECT_EQ(WindowFromPoint({130, 130}), top_);  // the input module beeps at it
    EnableWindow(top_, TRUE);
    ShowWindow(top_, SW_HIDE);
    EXPECT_NE(WindowFromPoint({130, 130}), top_);
}

TEST_F(Coordinates, TheUpperOfOverlappingTopLevelWindowsIsFound) {
    HWND over = Make(WS_POPUP | WS_VISIBLE, 300, 200, 100, 100);
    EXPECT_EQ(WindowFromPoint({350, 250}), over);
    SetWindowPos(top_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(WindowFromPoint({350, 250}), top_);
    SetWindowPos(over, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(top_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(WindowFromPoint({350, 250}), over);
}

TEST_F(Coordinates, ChildWindowFromPointLooksAtDirectChildrenOnly) {
    // Points in top's client coordinates; mid covers (10, 20)-(210, 170) there.
    EXPECT_EQ(ChildWindowFromPoint(top_, {20, 40}), mid_);   // also over inner: the direct child counts
    EXPECT_EQ(ChildWindowFromPoint(top_, {300, 200}), top_);  // no child there
    EXPECT_EQ(ChildWindowFromPoint(top_, {-1, 5}), HWND());    // outside the client area
    EXPECT_EQ(ChildWindowFromPoint(top_, {392, 5}), HWND());
    ShowWindow(mid_, SW_HIDE);
    EnableWindow(mid_, FALSE);
    EXPECT_EQ(ChildWindowFromPoint(top_, {20, 40}), mid_);  // hidden and disabled ones too
    EXPECT_EQ(ChildWindowFromPoint(mid_, {5, 6}), inner_);
}

TEST_F(Coordinates, InvalidWindowsLeaveTheirArgumentsAlone) {
    HWND gone = Make(WS_POPUP, 0, 0, 10, 10);
    DestroyWindow(gone);
    for (HWND bad : {gone, HWND(0x7777)}) {
        RECT r{1, 2, 3, 4};
        GetWindowRect(bad, &r);
        EXPECT_TRUE(SameRect(r, {1, 2, 3, 4}));
        GetClientRect(bad, &r);
        EXPECT_TRUE(SameRect(r, {1, 2, 3, 4}));
        POINT p{5, 6};
        ClientToScreen(bad, &p);
        ScreenToClient(bad, &p);
        MapWindowPoints(bad, top_, &p, 1);
        MapWindowPoints(top_, bad, &p, 1);
        EXPECT_EQ(p.x, 5);
        EXPECT_EQ(p.y, 6);
        EXPECT_EQ(ChildWindowFromPoint(bad, {1, 1}), HWND());
    }
    GetWindowRect(top_, nullptr);
    GetClientRect(top_, nullptr);
    ClientToScreen(top_, nullptr);
    MapWindowPoints(top_, mid_, nullptr, 3);
}

}  // namespace
}  // namespace zq::user::test
