// ShowWindow's commands and return values, minimizing, maximizing and restoring with the
// WM_SIZE codes they report, activation and focus as windows go, and the placement a
// program saves and restores.
#include <gtest/gtest.h>

#include <string>

#include "geometry_fixture.h"

namespace zq::user::test {
namespace {

class Show : public GeometryFixture {
protected:
    // A normal window at (50, 60), 300 x 200, with a sizing frame and caption: its client
    // area is 292 x 173.
    HWND Framed(DWORD style = 0) { return Make(WS_OVERLAPPEDWINDOW | style, 50, 60, 300, 200); }
    static std::vector<WPARAM> SizeCodes(HWND hwnd) {
        std::vector<WPARAM> out;
        for (const Recorded& r : Received(hwnd, WM_SIZE)) out.push_back(r.wParam);
        return out;
    }
    static RECT ClientOf(HWND hwnd) {
        RECT r{};
        GetClientRect(hwnd, &r);
        return r;
    }
    static const RECT kNormal;
};
const RECT Show::kNormal{50, 60, 350, 260};

TEST_F(Show, ReturnValuesAndWmShowWindow) {
    HWND hwnd = Framed();
    Settle();
    const struct {
        int command;
        BOOL returns;
        bool visible, iconic, zoomed;
        int showWindow;  // WM_SHOWWINDOW's wParam, -1 for none
    } steps[] = {
        {SW_SHOWNA, FALSE, true, false, false, TRUE},
        {SW_SHOW, TRUE, true, false, false, -1},
        {SW_HIDE, TRUE, false, false, false, FALSE},
        {SW_HIDE, FALSE, false, false, false, -1},
        {SW_SHOWMINNOACTIVE, FALSE, true, true, false, TRUE},
        {SW_RESTORE, TRUE, true, false, false, -1},
        {SW_SHOWMAXIMIZED, TRUE, true, false, true, -1},
        {SW_HIDE, TRUE, false, false, true, FALSE},
        {SW_SHOWNOACTIVATE, FALSE, true, false, false, TRUE},
        {SW_MINIMIZE, TRUE, true, true, false, -1},
        {SW_SHOWNORMAL, TRUE, true, false, false, -1},
        {12345, TRUE, true, false, false, -1},  // not a command: nothing happens
    };
    int step = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE("step " + std::to_string(step++));
        Log().clear();
        EXPECT_EQ(ShowWindow(hwnd, s.command), s.returns);
        EXPECT_EQ(IsWindowVisible(hwnd) != FALSE, s.visible);
        EXPECT_EQ(IsIconic(hwnd) != FALSE, s.iconic);
        EXPECT_EQ(IsZoomed(hwnd) != FALSE, s.zoomed);
        const std::vector<Recorded> sw = Received(hwnd, WM_SHOWWINDOW);
        if (s.showWindow < 0) {
            EXPECT_TRUE(sw.empty());
        } else {
            ASSERT_EQ(sw.size(), 1u);
            EXPECT_EQ(sw[0].wParam, WPARAM(s.showWindow));
            EXPECT_EQ(sw[0].lParam, 0);
        }
    }
}

TEST_F(Show, MinimizedWindowsBecomeIconsInTheBottomRow) {
    HWND first = Framed(WS_VISIBLE), second = Framed(WS_VISIBLE);
    Settle();
    ShowWindow(first, SW_SHOWMINIMIZED);
    EXPECT_EQ(SizeCodes(first), (std::vector<WPARAM>{SIZE_MINIMIZED}));
    const RECT icon = WindowRectOf(first);
    EXPECT_EQ(icon.right - icon.left, 32);
    EXPECT_EQ(icon.bottom - icon.top, 32);
    const SIZE screen = Backend().ScreenSize();
    EXPECT_EQ(icon.top, screen.cy - 48);
    EXPECT_EQ((icon.left - 16) % 64, 0);
    EXPECT_TRUE(IsRectEmpty(&FindWin(first)->clientRect));
    RECT client = ClientOf(first);
    EXPECT_TRUE(IsRectEmpty(&client));

    ShowWindow(second, SW_SHOWMINIMIZED);
    const RECT next = WindowRectOf(second);
    EXPECT_FALSE(EqualRect(&next, &icon));  // the next free place
    EXPECT_EQ(next.top % 64, icon.top % 64);

    Log().clear();
    ShowWindow(first, SW_RESTORE);
    EXPECT_TRUE(SameRect(WindowRectOf(first), kNormal));
    EXPECT_TRUE(SameRect(ClientOf(first), {0, 0, 292, 173}));
    const std::vector<Recorded> size = Received(first, WM_SIZE);
    ASSERT_EQ(size.size(), 1u);
    EXPECT_EQ(size[0].wParam, SIZE_RESTORED);
    EXPECT_EQ(size[0].lParam, static_cast<LPARAM>(MAKELONG(292, 173)));
    // Minimized again, it goes back to where its icon was.
    ShowWindow(first, SW_SHOWMINNOACTIVE);
    EXPECT_TRUE(SameRect(WindowRectOf(first), icon));
}

TEST_F(Show, MaximizedWindowsFillTheScreenWithTheFrameOutside) {
    HWND hwnd = Framed(WS_VISIBLE);
    Settle();
    MINMAXINFO asked{};
    CurrentHandler() = [&](HWND h, UINT m, WPARAM, LPARAM lParam, LRESULT&) {
        if (h == hwnd && m == WM_GETMINMAXINFO) asked = *reinterpret_cast<MINMAXINFO*>(lParam);
        return false;
    };
    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    const SIZE screen = Backend().ScreenSize();
    EXPECT_EQ(asked.ptMaxSize.x, screen.cx + 8);
    EXPECT_EQ(asked.ptMaxSize.y, screen.cy + 8);
    EXPECT_EQ(asked.ptMaxPosition.x, -4);
    EXPECT_EQ(asked.ptMaxPosition.y, -4);
    EXPECT_EQ(asked.ptMinTrackSize.x, GetSystemMetrics(SM_CXMINTRACK));
    EXPECT_EQ(asked.ptMaxTrackSize.y, screen.cy + 8);
    EXPECT_TRUE(SameRect(WindowRectOf(hwnd), {-4, -4, screen.cx + 4, screen.cy + 4}));
    EXPECT_TRUE(SameRect(ClientOf(hwnd), {0, 0, screen.cx, screen.cy - 19}));
    const std::vector<Recorded> size = Received(hwnd, WM_SIZE);
    ASSERT_EQ(size.size(), 1u);
    EXPECT_EQ(size[0].wParam, SIZE_MAXIMIZED);
    EXPECT_EQ(size[0].lParam, static_cast<LPARAM>(MAKELONG(screen.cx, screen.cy - 19)));

    // The procedure's answer decides.
    ShowWindow(hwnd, SW_RESTORE);
    CurrentHandler() = [&](HWND h, UINT m, WPARAM, LPARAM lParam, LRESULT&) {
        if (h == hwnd && m == WM_GETMINMAXINFO) {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            info->ptMaxSize = {600, 400};
            info->ptMaxPosition = {10, 20};
        }
        return false;
    };
    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(SameRect(WindowRectOf(hwnd), {10, 20, 610, 420}));
}

TEST_F(Show, AnIconOfAMaximizedWindowRestoresToMaximizedThenToNormal) {
    HWND hwnd = Framed(WS_VISIBLE);
    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    const RECT maximized = WindowRectOf(hwnd);
    Log().clear();
    ShowWindow(hwnd, SW_SHOWMINIMIZED);
    WINDOWPLACEMENT p{};
    ASSERT_TRUE(GetWindowPlacement(hwnd, &p));
    EXPECT_EQ(p.showCmd, UINT(SW_SHOWMINIMIZED));
    EXPECT_EQ(p.flags & WPF_RESTORETOMAXIMIZED, UINT(WPF_RESTORETOMAXIMIZED));
    EXPECT_TRUE(SameRect(p.rcNormalPosition, kNormal));
    ShowWindow(hwnd, SW_RESTORE);
    EXPECT_TRUE(IsZoomed(hwnd));
    EXPECT_TRUE(SameRect(WindowRectOf(hwnd), maximized));
    ShowWindow(hwnd, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(hwnd));
    EXPECT_TRUE(SameRect(WindowRectOf(hwnd), kNormal));
    EXPECT_EQ(SizeCodes(hwnd), (std::vector<WPARAM>{SIZE_MINIMIZED, SIZE_MAXIMIZED, SIZE_RESTORED}));
}

TEST_F(Show, ActivationAsWindowsAreMinimized) {
    HWND a = Framed(WS_VISIBLE), b = Framed(WS_VISIBLE);
    ASSERT_EQ(GetActiveWindow(), b);
    ShowWindow(b, SW_MINIMIZE);  // hands activation on
    EXPECT_EQ(GetActiveWindow(), a);
    ShowWindow(b, SW_SHOWMINIMIZED);  // activates the icon itself
    EXPECT_EQ(GetActiveWindow(), b);
    ShowWindow(a, SW_SHOWMINNOACTIVE);
    EXPECT_EQ(GetActiveWindow(), b);
    ShowWindow(a, SW_SHOWNOACTIVATE);
    EXPECT_EQ(GetActiveWindow(), b);
    ShowWindow(a, SW_RESTORE);
    EXPECT_EQ(GetActiveWindow(), a);
}

TEST_F(Show, FocusLeavesWhatIsHiddenOrMinimized) {
    HWND top = Framed(WS_VISIBLE);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, top);
    HWND grandchild = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, child);
    SetFocus(grandchild);
    ASSERT_EQ(GetFocus(), grandchild);
    ShowWindow(child, SW_HIDE);
    EXPECT_NE(GetFocus(), grandchild);
    ShowWindow(child, SW_SHOW);
    SetFocus(child);
    ShowWindow(top, SW_SHOWMINIMIZED);
    EXPECT_NE(GetFocus(), child);
    ShowWindow(top, SW_RESTORE);
    SetFocus(child);
    ShowWindow(top, SW_HIDE);
    EXPECT_NE(GetFocus(), child);
}

TEST_F(Show, ChildrenAreShownInPlaceWithoutActivation) {
    HWND top = Framed(WS_VISIBLE);
    HWND a = Make(WS_CHILD, 0, 0, 10, 10, top), b = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top);
    ASSERT_EQ(GetActiveWindow(), top);
    EXPECT_FALSE(ShowWindow(a, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(a));
    EXPECT_EQ(ZOrder({a, b}), (std::vector<HWND>{b, a}));
    EXPECT_EQ(GetActiveWindow(), top);
}

TEST_F(Show, PlacementRoundTrip) {
    HWND hwnd = Framed(WS_VISIBLE);
    WINDOWPLACEMENT p{};
    ASSERT_TRUE(GetWindowPlacement(hwnd, &p));
    EXPECT_EQ(p.length, sizeof(WINDOWPLACEMENT));
    EXPECT_EQ(p.showCmd, UINT(SW_SHOWNORMAL));
    EXPECT_EQ(p.flags, 0u);
    EXPECT_TRUE(SameRect(p.rcNormalPosition, kNormal));

    // Maximized with a restored rectangle of its own.
    p.rcNormalPosition = {100, 100, 400, 300};
    p.showCmd = SW_SHOWMAXIMIZED;
    ASSERT_TRUE(SetWindowPlacement(hwnd, &p));
    EXPECT_TRUE(IsZoomed(hwnd));
    WINDOWPLACEMENT q{};
    GetWindowPlacement(hwnd, &q);
    EXPECT_EQ(q.showCmd, UINT(SW_SHOWMAXIMIZED));
    EXPECT_TRUE(SameRect(q.rcNormalPosition, {100, 100, 400, 300}));

    // Another window given that placement comes out the same.
    HWND other = Framed(WS_VISIBLE);
    ASSERT_TRUE(SetWindowPlacement(other, &q));
    EXPECT_TRUE(IsZoomed(other));
    EXPECT_TRUE(SameRect(WindowRectOf(other), WindowRectOf(hwnd)));
    ShowWindow(other, SW_RESTORE);
    EXPECT_TRUE(SameRect(WindowRectOf(other), {100, 100, 400, 300}));

    // An icon at a place of its own; restored from there to a new rectangle.
    p.flags = WPF_SETMINPOSITION;
    p.ptMinPosition = {200, 300};
    p.showCmd = SW_SHOWMINIMIZED;
    ASSERT_TRUE(SetWindowPlacement(hwnd, &p));
    EXPECT_TRUE(SameRect(WindowRectOf(hwnd), {200, 300, 232, 332}));
    GetWindowPlacement(hwnd, &q);
    EXPECT_EQ(q.ptMinPosition.x, 200);
    EXPECT_EQ(q.ptMinPosition.y, 300);
    p.flags = 0;
    p.rcNormalPosition = {10, 20, 110, 120};
    p.showCmd = SW_RESTORE;
    ASSERT_TRUE(SetWindowPlacement(hwnd, &p));
    EXPECT_FALSE(IsIconic(hwnd));
    EXPECT_TRUE(SameRect(WindowRectOf(hwnd), {10, 20, 110, 120}));

    // Set asks for the length to be right, Get fills it in.
    p.length = sizeof(WINDOWPLACEMENT) - 1;
    p.rcNormalPosition = {0, 0, 50, 50};
    EXPECT_FALSE(SetWindowPlacement(hwnd, &p));
    EXPECT_TRUE(SameRect(WindowRectOf(hwnd), {10, 20, 110, 120}));
    EXPECT_FALSE(SetWindowPlacement(hwnd, nullptr));
    EXPECT_FALSE(GetWindowPlacement(hwnd, nullptr));
    q.length = 0;
    EXPECT_TRUE(GetWindowPlacement(hwnd, &q));
    EXPECT_EQ(q.length, sizeof(WINDOWPLACEMENT));
}

}  // namespace
}  // namespace zq::user::test
