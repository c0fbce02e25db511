// SetWindowPos: the messages and what a procedure may change in them, every flag, the
// z-order with its topmost rules, activation, what is repainted after a change, and
// MoveWindow and deferred positioning built on it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "geometry_fixture.h"

namespace zq::user::test {
namespace {

constexpr UINT kStill = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;

class WindowPos : public GeometryFixture {
protected:
    void SetUp() override {
        GeometryFixture::SetUp();
        parent_ = Make(WS_POPUP | WS_VISIBLE, 0, 0, 400, 300);
    }
    HWND Child(int x, int y, int cx, int cy, DWORD style = WS_VISIBLE, const char* className = RecordingClass()) {
        return Make(WS_CHILD | style, x, y, cx, cy, parent_, 0, className);
    }
    HWND parent_;
};

TEST_F(WindowPos, MessagesComeInWindowsOrderWithTheirRectangles) {
    HWND child = Child(10, 10, 100, 80);
    Settle();
    WINDOWPOS changed{};
    NCCALCSIZE_PARAMS calc{};
    CurrentHandler() = [&](HWND h, UINT m, WPARAM wParam, LPARAM lParam, LRESULT&) {
        if (h == child && m == WM_WINDOWPOSCHANGED) changed = *reinterpret_cast<WINDOWPOS*>(lParam);
        if (h == child && m == WM_NCCALCSIZE && wParam) calc = *reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
        return false;
    };
    ASSERT_TRUE(SetWindowPos(child, HWND(), 30, 40, 150, 90, SWP_NOZORDER));
    EXPECT_EQ(MessagesOf(child), (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED,
                                                     WM_MOVE, WM_SIZE}));
    EXPECT_TRUE(SameRect(calc.rgrc[0], {30, 40, 180, 130}));  // the new window rectangle
    EXPECT_TRUE(SameRect(calc.rgrc[1], {10, 10, 110, 90}));   // the old one, and the old client area
    EXPECT_TRUE(SameRect(calc.rgrc[2], {10, 10, 110, 90}));
    EXPECT_EQ(changed.hwnd, child);
    EXPECT_EQ(changed.x, 30);
    EXPECT_EQ(changed.cy, 90);
    EXPECT_EQ(changed.flags & (SWP_NOMOVE | SWP_NOSIZE), 0u);
    const std::vector<Recorded> size = Received(child, WM_SIZE);
    ASSERT_EQ(size.size(), 1u);
    EXPECT_EQ(size[0].wParam, SIZE_RESTORED);
    EXPECT_EQ(size[0].lParam, static_cast<LPARAM>(MAKELONG(150, 90)));
}

TEST_F(WindowPos, TheProcedureMayChangeTheRequestWhileItIsChanging) {
    HWND child = Child(10, 10, 100, 80);
    Settle();
    CurrentHandler() = [&](HWND h, UINT m, WPARAM, LPARAM lParam, LRESULT&) {
        if (h == child && m == WM_WINDOWPOSCHANGING) {
            auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
            pos->cx = std::min(pos->cx, 120);  // a width limit
            pos->flags |= SWP_NOMOVE;
        }
        return false;
    };
    SetWindowPos(child, HWND(), 50, 50, 300, 60, SWP_NOZORDER);
    EXPECT_TRUE(SameRect(PlacedRect(child), {10, 10, 130, 70}));
    EXPECT_TRUE(Received(child, WM_MOVE).empty());
}

TEST_F(WindowPos, GeometryFlags) {
    const struct {
        const char* name;
        UINT flags;
        RECT expect;
        bool calcSize, move, size;
    } cases[] = {
        {"move and size", 0, {30, 40, 230, 190}, true, true, true},
        {"SWP_NOMOVE", SWP_NOMOVE, {10, 10, 210, 160}, true, false, true},
        {"SWP_NOSIZE", SWP_NOSIZE, {30, 40, 130, 120}, false, true, false},
        {"SWP_NOMOVE | SWP_NOSIZE", SWP_NOMOVE | SWP_NOSIZE, {10, 10, 110, 90}, false, false, false},
        {"SWP_FRAMECHANGED recalculates", SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED, {10, 10, 110, 90}, true, false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND child = Child(10, 10, 100, 80);
        Settle();
        ASSERT_TRUE(SetWindowPos(child, HWND(), 30, 40, 200, 150, c.flags | SWP_NOZORDER));
        EXPECT_TRUE(SameRect(PlacedRect(child), c.expect));
        EXPECT_EQ(!Received(child, WM_NCCALCSIZE).empty(), c.calcSize);
        EXPECT_EQ(!Received(child, WM_MOVE).empty(), c.move);
        EXPECT_EQ(!Received(child, WM_SIZE).empty(), c.size);
        DestroyWindow(child);
    }
}

TEST_F(WindowPos, WhatDidNotChangeIsReportedAsNotChanged) {
    HWND child = Child(10, 10, 100, 80);
    Settle();
    UINT flags = 0;
    CurrentHandler() = [&](HWND h, UINT m, WPARAM, LPARAM lParam, LRESULT&) {
        if (h == child && m == WM_WINDOWPOSCHANGED) flags = reinterpret_cast<WINDOWPOS*>(lParam)->flags;
        return false;
    };
    SetWindowPos(child, HWND_TOP, 10, 10, 100, 80, SWP_SHOWWINDOW);
    EXPECT_EQ(flags & (SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER), UINT(SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER));
    EXPECT_EQ(flags & SWP_SHOWWINDOW, 0u);  // it was shown already
    EXPECT_TRUE(Received(child, WM_MOVE).empty());
    EXPECT_TRUE(Received(child, WM_SIZE).empty());
    SetWindowPos(child, HWND(), -5, 10, -20, 80, SWP_NOZORDER);  // a negative size is none
    EXPECT_TRUE(SameRect(PlacedRect(child), {-5, 10, -5, 90}));
}

TEST_F(WindowPos, ShowAndHideFlagsSetTheStyleWithoutWmShowWindow) {
    HWND child = Child(10, 10, 100, 80, 0);
    Settle();
    SetWindowPos(child, HWND(), 0, 0, 0, 0, kStill | SWP_SHOWWINDOW);
    EXPECT_TRUE(IsWindowVisible(child));
    SetWindowPos(child, HWND(), 0, 0, 0, 0, kStill | SWP_HIDEWINDOW);
    EXPECT_FALSE(IsWindowVisible(child));
    EXPECT_TRUE(Received(child, WM_SHOWWINDOW).empty());
}

// ---- z-order

TEST_F(WindowPos, ZOrderAmongSiblings) {
    HWND a = Child(0, 0, 10, 10), b = Child(0, 0, 10, 10), c = Child(0, 0, 10, 10);
    ASSERT_EQ(ZOrder({a, b, c}), (std::vector<HWND>{c, b, a}));  // the newest on top
    const struct {
        HWND target, after;
        std::vector<HWND> expect;
    } steps[] = {
        {a, HWND_TOP, {a, c, b}},   {a, HWND_BOTTOM, {c, b, a}}, {c, b, {b, c, a}},
        {a, b, {b, a, c}},          {a, a, {b, a, c}},           {b, HWND_TOPMOST, {b, a, c}},
        {c, HWND_NOTOPMOST, {c, b, a}},
    };
    for (const auto& s : steps) {
        ASSERT_TRUE(SetWindowPos(s.target, s.after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
        EXPECT_EQ(ZOrder({a, b, c}), s.expect);
    }
    EXPECT_EQ(GetWindowLong(b, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);  // children are never topmost
    HWND stranger = Make(WS_POPUP, 0, 0, 10, 10);
    EXPECT_FALSE(SetWindowPos(a, stranger, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));  // not a sibling
    EXPECT_TRUE(SetWindowPos(a, stranger, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER));
}

TEST_F(WindowPos, TopmostWindowsStayAboveTheOthers) {
    HWND t1 = Make(WS_POPUP, 0, 0, 10, 10), t2 = Make(WS_POPUP, 0, 0, 10, 10), t3 = Make(WS_POPUP, 0, 0, 10, 10);
    const std::vector<HWND> all{t1, t2, t3};
    auto topmost = [](HWND h) { return (GetWindowLong(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
    const UINT still = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    const struct {
        const char* name;
        HWND target, after;
        std::vector<HWND> expect;
        bool targetTopmost;
    } steps[] = {
        {"made topmost", t1, HWND_TOPMOST, {t1, t3, t2}, true},
        {"the top is below the topmost", t2, HWND_TOP, {t1, t2, t3}, false},
        {"a place after a topmost one is below them all", t3, t1, {t1, t3, t2}, false},
        {"a second topmost above the first", t2, HWND_TOPMOST, {t2, t1, t3}, true},
        {"a topmost placed after an ordinary one stays with its group", t2, t3, {t1, t2, t3}, true},
        {"no longer topmost: the top of the others", t1, HWND_NOTOPMOST, {t2, t1, t3}, false},
        {"sent to the bottom a topmost window loses it", t2, HWND_BOTTOM, {t1, t3, t2}, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(SetWindowPos(s.target, s.after, 0, 0, 0, 0, still));
        EXPECT_EQ(ZOrder(all), s.expect);
        EXPECT_EQ(topmost(s.target), s.targetTopmost);
    }
    // A new ordinary window cannot come above a topmost one either.
    SetWindowPos(t3, HWND_TOPMOST, 0, 0, 0, 0, still);
    HWND t4 = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    EXPECT_EQ(ZOrder({t3, t4}), (std::vector<HWND>{t3, t4}));
}

TEST_F(WindowPos, OwnedWindowsComeUpWithTheirOwner) {
    HWND owner = Make(WS_POPUP, 0, 0, 10, 10);
    HWND owned = Make(WS_POPUP, 0, 0, 10, 10, owner);
    HWND other = Make(WS_POPUP, 0, 0, 10, 10);
    ASSERT_EQ(ZOrder({owner, owned, other}), (std::vector<HWND>{other, owned, owner}));
    SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(ZOrder({owner, owned, other}), (std::vector<HWND>{owned, owner, other}));
    SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    EXPECT_EQ(ZOrder({owner, owned, other}), (std::vector<HWND>{owner, other, owned}));
}

// ---- activation

TEST_F(WindowPos, ATopLevelWindowShownOrBroughtToTheTopIsActivated) {
    HWND a = Make(WS_POPUP, 0, 0, 50, 50), b = Make(WS_POPUP, 60, 0, 50, 50);
    const UINT show = SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW;
    SetWindowPos(a, HWND(), 0, 0, 0, 0, show | SWP_NOACTIVATE);
    EXPECT_NE(GetActiveWindow(), a);
    SetWindowPos(b, HWND(), 0, 0, 0, 0, show | SWP_NOZORDER);
    EXPECT_EQ(GetActiveWindow(), b);
    SetWindowPos(a, HWND(), 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);  // moved only
    EXPECT_EQ(GetActiveWindow(), b);
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetActiveWindow(), a);
    HWND child = Child(0, 0, 10, 10, 0);
    SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, show);
    EXPECT_EQ(GetActiveWindow(), a);  // children are not activated
}

// ---- what is repainted

class Repaint : public WindowPos {
protected:
    static gdi::Region Exposed(SIZE before, SIZE after) {
        gdi::Region r(RECT{0, 0, after.cx, after.cy});
        r.Subtract(RECT{0, 0, before.cx, before.cy});
        return r;
    }
    static gdi::Region Whole(SIZE s) { return gdi::Region(RECT{0, 0, s.cx, s.cy}); }
};

TEST_F(Repaint, AResizedWindowRepaintsWhatItsClassAsksFor) {
    const char* hredraw = RecordingClass("ZQ:GeoHRedraw", CS_HREDRAW);
    const char* vredraw = RecordingClass("ZQ:GeoVRedraw", CS_VREDRAW);
    const char* both = RecordingClass("ZQ:GeoHVRedraw", CS_HREDRAW | CS_VREDRAW);
    const SIZE from{100, 80};
    const struct {
        const char* className;
        SIZE to;
        UINT flags;
        bool whole;
    } cases[] = {
        {RecordingClass(), {150, 100}, 0, false}, {RecordingClass(), {150, 100}, SWP_NOCOPYBITS, true},
        {hredraw, {150, 80}, 0, true},            {hredraw, {100, 120}, 0, false},
        {vredraw, {100, 120}, 0, true},           {vredraw, {150, 80}, 0, false},
        {both, {60, 50}, 0, true},                {RecordingClass(), {60, 50}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.className) + " to " + std::to_string(c.to.cx) + " x " + std::to_string(c.to.cy));
        HWND child = Child(10, 10, from.cx, from.cy, WS_VISIBLE, c.className);
        Settle();
        SetWindowPos(child, HWND(), 0, 0, c.to.cx, c.to.cy, SWP_NOMOVE | SWP_NOZORDER | c.flags);
        EXPECT_TRUE(SameArea(UpdateOf(child), c.whole ? Whole(c.to) : Exposed(from, c.to)));
        EXPECT_EQ(FindWin(child)->eraseNeeded, !UpdateOf(child).empty());
        DestroyWindow(child);
    }
}

TEST_F(Repaint, TheFrameIsRedrawnWhenTheSizeOrTheFrameChanges) {
    HWND child = Child(10, 10, 100, 80, WS_VISIBLE | WS_BORDER);
    Settle();
    SetWindowPos(child, HWND(), 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_FALSE(FrameNeeded(child));  // moved with its pixels
    EXPECT_TRUE(UpdateOf(child).empty());
    SetWindowPos(child, HWND(), 0, 0, 90, 80, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(FrameNeeded(child));
    Settle();
    SetWindowPos(child, HWND(), 0, 0, 0, 0, kStill | SWP_FRAMECHANGED);
    EXPECT_TRUE(FrameNeeded(child));
}

TEST_F(Repaint, AMovedChildKeepsItsPixelsAndUncoversItsParent) {
    // The child erases in the highlight colour, its parent in the window colour.
    HWND child = Child(10, 10, 50, 40, WS_VISIBLE, RecordingClass("ZQ:GeoHighlight", 0, HBRUSH(COLOR_HIGHLIGHT + 1)));
    Settle();
    const uint32_t mark = gdi::PixelFromColor(GetSysColor(COLOR_HIGHLIGHT));
    gdi::Surface& s = *FindWin(parent_)->surface;
    ASSERT_EQ(s.At(30, 30), mark);
    SetWindowPos(child, HWND(), 40, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_TRUE(UpdateOf(child).empty());
    for (POINT p : {POINT{40, 20}, POINT{89, 59}, POINT{60, 30}}) EXPECT_EQ(s.At(p.x, p.y), mark);
    // The parent repaints where the child was and is no more.
    EXPECT_TRUE(SameArea(UpdateOf(parent_), RegionOf({{10, 10, 40, 50}, {40, 10, 60, 20}})));
    Settle();
    EXPECT_EQ(s.At(15, 15), gdi::PixelFromColor(GetSysColor(COLOR_WINDOW)));
    EXPECT_EQ(s.At(45, 25), mark);

    // Without its bits the child paints itself anew.
    SetWindowPos(child, HWND(), 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOCOPYBITS);
    EXPECT_TRUE(SameArea(UpdateOf(child), Whole({50, 40})));
}

TEST_F(Repaint, HidingShowingAndRestackingChildren) {
    HWND low = Child(10, 10, 100, 100), high = Child(60, 60, 100, 100);
    Settle();
    // Hidden: what it covered is repainted beneath it, in its sibling and its parent.
    ShowWindow(high, SW_HIDE);
    EXPECT_TRUE(SameArea(UpdateOf(low), RegionOf({{50, 50, 100, 100}})));
    EXPECT_TRUE(SameArea(UpdateOf(parent_), RegionOf({{60, 60, 160, 160}})));
    Settle();
    // Shown: it paints itself, and nothing beneath it does.
    ShowWindow(high, SW_SHOWNA);
    EXPECT_TRUE(SameArea(UpdateOf(high), Whole({100, 100})));
    EXPECT_TRUE(FrameNeeded(high));
    EXPECT_TRUE(UpdateOf(low).empty());
    EXPECT_TRUE(UpdateOf(parent_).empty());
    Settle();
    // Brought to the top: the part that was under the other one is its to paint now.
    SetWindowPos(low, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_TRUE(SameArea(UpdateOf(low), RegionOf({{50, 50, 100, 100}})));
    EXPECT_TRUE(UpdateOf(high).empty());
    Settle();
    // SWP_NOREDRAW leaves all repainting to the program.
    SetWindowPos(low, HWND(), 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
    SetWindowPos(high, HWND(), 0, 0, 0, 0, kStill | SWP_HIDEWINDOW | SWP_NOREDRAW);
    for (HWND h : {parent_, low, high}) {
        EXPECT_TRUE(UpdateOf(h).empty());
        EXPECT_FALSE(FrameNeeded(h));
    }
}

TEST_F(Repaint, TopLevelWindowsResizeTheirSurfaceAndLeaveOthersAlone) {
    HWND other = Make(WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
    Settle();
    SetWindowPos(parent_, HWND(), 50, 50, 500, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    const gdi::Surface& s = *FindWin(parent_)->surface;
    EXPECT_EQ(s.width, 500);
    EXPECT_EQ(s.height, 200);
    EXPECT_TRUE(SameArea(UpdateOf(parent_), RegionOf({{400, 0, 500, 200}})));
    EXPECT_TRUE(UpdateOf(other).empty());
    Settle();
    SetWindowPos(parent_, HWND(), 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(UpdateOf(parent_).empty());
}

// ---- MoveWindow and deferred positioning

TEST_F(WindowPos, MoveWindowNeitherActivatesNorRestacks) {
    HWND a = Make(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50), b = Make(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    ASSERT_EQ(GetActiveWindow(), b);
    ASSERT_TRUE(MoveWindow(a, 5, 6, 70, 80, TRUE));
    EXPECT_TRUE(SameRect(WindowRectOf(a), {5, 6, 75, 86}));
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(ZOrder({a, b}), (std::vector<HWND>{b, a}));

    HWND child = Child(10, 10, 50, 50);
    Settle();
    MoveWindow(child, 100, 100, 60, 60, FALSE);
    EXPECT_TRUE(UpdateOf(parent_).empty());
    EXPECT_TRUE(UpdateOf(child).empty());
    MoveWindow(child, 10, 10, 60, 60, TRUE);
    EXPECT_FALSE(UpdateOf(parent_).empty());
}

TEST_F(WindowPos, DeferredPositionsApplyTogetherInOrder) {
    HWND a = Child(0, 0, 10, 10), b = Child(0, 0, 10, 10);
    Settle();
    HDWP dwp = BeginDeferWindowPos(2);
    ASSERT_TRUE(dwp);
    dwp = DeferWindowPos(dwp, b, HWND(), 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dwp = DeferWindowPos(dwp, a, HWND(), 30, 30, 40, 40, SWP_NOZORDER);
    // A second request for b adds a size to its move.
    dwp = DeferWindowPos(dwp, b, HWND(), 0, 0, 25, 15, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_TRUE(dwp);
    EXPECT_TRUE(SameRect(PlacedRect(a), {0, 0, 10, 10}));  // nothing happens before the end
    ASSERT_TRUE(EndDeferWindowPos(dwp));
    EXPECT_TRUE(SameRect(PlacedRect(a), {30, 30, 70, 70}));
    EXPECT_TRUE(SameRect(PlacedRect(b), {20, 20, 45, 35}));
    std::vector<HWND> order;
    for (const Recorded& r : Log())
        if (r.message == WM_WINDOWPOSCHANGING) order.push_back(r.hwnd);
    EXPECT_EQ(order, (std::vector<HWND>{b, a}));
    EXPECT_FALSE(EndDeferWindowPos(dwp));  // used up
}

TEST_F(WindowPos, ABadWindowFailsTheWholeDeferredSet) {
    HWND a = Child(0, 0, 10, 10), b = Child(0, 0, 10, 10);
    HDWP dwp = BeginDeferWindowPos(1);
    dwp = DeferWindowPos(dwp, a, HWND(), 30, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_FALSE(DeferWindowPos(dwp, HWND(0x7777), HWND(), 0, 0, 0, 0, SWP_NOZORDER));
    EXPECT_FALSE(EndDeferWindowPos(dwp));
    EXPECT_TRUE(SameRect(PlacedRect(a), {0, 0, 10, 10}));

    dwp = BeginDeferWindowPos(2);
    dwp = DeferWindowPos(dwp, a, HWND(), 30, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dwp = DeferWindowPos(dwp, b, HWND(), 30, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    DestroyWindow(b);
    EXPECT_FALSE(EndDeferWindowPos(dwp));
    EXPECT_TRUE(SameRect(PlacedRect(a), {0, 0, 10, 10}));
    EXPECT_FALSE(BeginDeferWindowPos(-1));
}

// ---- re-entrancy and bad handles

TEST_F(WindowPos, AProcedureThatDestroysItsWindowMidwayEndsTheChange) {
    for (UINT when : {UINT(WM_WINDOWPOSCHANGING), UINT(WM_NCCALCSIZE), UINT(WM_WINDOWPOSCHANGED)}) {
        HWND child = Child(0, 0, 10, 10);
        bool destroyed = false;
        CurrentHandler() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
            if (h == child && m == when && !destroyed) {
                destroyed = true;
                DestroyWindow(h);
            }
            return false;
        };
        const BOOL result = SetWindowPos(child, HWND(), 5, 5, 20, 20, SWP_NOZORDER);
        CurrentHandler() = nullptr;
        EXPECT_FALSE(IsWindow(child));
        EXPECT_EQ(result, when == WM_WINDOWPOSCHANGED ? TRUE : FALSE) << "destroyed at " << when;
    }
}

TEST_F(WindowPos, InvalidHandlesFail) {
    HWND gone = Make(WS_POPUP, 0, 0, 10, 10);
    DestroyWindow(gone);
    HBRUSH notAWindow = CreateSolidBrush(RGB(1, 2, 3));
    for (HWND bad : {gone, HWND(0x7777), HWND(static_cast<uint16_t>(notAWindow)), HWND()}) {
        EXPECT_FALSE(SetWindowPos(bad, HWND(), 0, 0, 10, 10, SWP_NOZORDER));
        EXPECT_FALSE(MoveWindow(bad, 0, 0, 10, 10, TRUE));
        EXPECT_FALSE(ShowWindow(bad, SW_SHOW));
        EXPECT_FALSE(IsIconic(bad));
        EXPECT_FALSE(IsZoomed(bad));
        WINDOWPLACEMENT p{};
        p.length = sizeof(p);
        EXPECT_FALSE(GetWindowPlacement(bad, &p));
        EXPECT_FALSE(SetWindowPlacement(bad, &p));
        HDWP dwp = BeginDeferWindowPos(1);
        EXPECT_FALSE(DeferWindowPos(dwp, bad, HWND(), 0, 0, 0, 0, 0));
    }
    DeleteObject(notAWindow);
    EXPECT_FALSE(SetWindowPos(GetDesktopWindow(), HWND(), 0, 0, 10, 10, SWP_NOZORDER));
    EXPECT_FALSE(DeferWindowPos(HDWP(0x7777), parent_, HWND(), 0, 0, 0, 0, 0));
    EXPECT_FALSE(EndDeferWindowPos(HDWP(0x7777)));
    EXPECT_FALSE(EndDeferWindowPos(HDWP(static_cast<uint16_t>(parent_))));
}

}  // namespace
}  // namespace zq::user::test
