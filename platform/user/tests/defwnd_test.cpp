// DefWindowProc's defaults: the ways a window closes, its text, erasing with the class
// background (checked by pixels), WM_CTLCOLOR, system commands from the frame, asking the
// parent about activation and cursors, focus on activation, and EnableWindow.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "windows_fixture.h"
#include "zq/bounded.h"

namespace zq::user::test {
namespace {

using Defaults = WindowsFixture;

TEST_F(Defaults, TheWaysAWindowIsClosed) {
    const char* noClose = RecordingClass("ZQ:NoClose", CS_NOCLOSE);
    constexpr LPARAM kAlt = 1 << 29;
    struct Case {
        const char* what;
        const char* className;
        bool toChild;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool closes;
    } cases[] = {
        {"WM_CLOSE", nullptr, false, WM_CLOSE, 0, 0, true},
        {"SC_CLOSE", nullptr, false, WM_SYSCOMMAND, SC_CLOSE, 0, true},
        {"SC_CLOSE with low bits", nullptr, false, WM_SYSCOMMAND, SC_CLOSE | 3, 0, true},
        {"SC_CLOSE, CS_NOCLOSE", noClose, false, WM_SYSCOMMAND, SC_CLOSE, 0, false},
        {"Alt+F4 in a child", nullptr, true, WM_SYSKEYDOWN, VK_F4, kAlt | 0x3E0001, true},
        {"F4 without Alt", nullptr, true, WM_SYSKEYDOWN, VK_F4, 0x3E0001, false},
        {"system menu double click", nullptr, false, WM_NCLBUTTONDBLCLK, HTSYSMENU, 0, true},
    };
    for (const Case& c : cases) {
        HWND top = Make({.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, .className = c.className});
        HWND child = Child(top, 1, WS_CHILD | WS_VISIBLE);
        Log().clear();
        SendMessage(c.toChild ? child : top, c.message, c.wParam, c.lParam);
        EXPECT_EQ(!IsWindow(top), c.closes) << c.what;
        if (c.closes) {
            EXPECT_EQ(Received(top, WM_CLOSE).size(), 1u) << c.what;
        }
        DestroyWindow(top);
    }
}

TEST_F(Defaults, TextIsKeptSetAndReadThroughMessages) {
    HWND hwnd = Make({.text = "Start"});
    Log().clear();
    SetWindowText(hwnd, "A longer title");
    ASSERT_EQ(Received(hwnd, WM_SETTEXT).size(), 1u);
    EXPECT_EQ(GetWindowTextLength(hwnd), 14);
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(GetWindowText(hwnd, buffer, 5), 4);
    EXPECT_STREQ(buffer, "A lo");
    EXPECT_EQ(buffer[5], 'x');
    EXPECT_EQ(GetWindowText(hwnd, buffer, 0), 0);
    EXPECT_EQ(Received(hwnd, WM_GETTEXT).size(), 1u) << "no message for an empty buffer";
    SetWindowText(hwnd, nullptr);
    EXPECT_EQ(GetWindowTextLength(hwnd), 0);

    // What the procedure answers is what GetWindowText gives.
    CurrentHandler() = [](HWND, UINT m, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        if (m != WM_GETTEXT) return false;
        result = static_cast<LRESULT>(zq::CopyString(reinterpret_cast<char*>(lParam), wParam, "own"));
        return true;
    };
    EXPECT_EQ(GetWindowText(hwnd, buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "own");
}

TEST_F(Defaults, ErasingFillsWithTheClassBackground) {
    const HBRUSH green = CreateSolidBrush(RGB(10, 200, 30));
    struct Case {
        const char* className;
        COLORREF expected;
        LRESULT answer;
    } cases[] = {
        {RecordingClass("ZQ:EraseSystem", 0, HBRUSH(COLOR_HIGHLIGHT + 1)), GetSysColor(COLOR_HIGHLIGHT), 1},
        {RecordingClass("ZQ:EraseBrush", 0, green), RGB(10, 200, 30), 1},
        {RecordingClass("ZQ:EraseNone", 0, HBRUSH()), RGB(0, 0, 0), 0},
    };
    for (const Case& c : cases) {
        HWND hwnd = Make({.style = WS_POPUP | WS_BORDER | WS_VISIBLE, .className = c.className});
        PumpMessages();
        // Painted over, then repainted: only the erase can bring the background back.
        FillClient(hwnd, RGB(0, 0, 0));
        InvalidateRect(hwnd, nullptr, TRUE);
        PumpMessages();
        HDC dc = GetDC(hwnd);
        EXPECT_EQ(GetPixel(dc, 0, 0), c.expected) << c.className;
        EXPECT_EQ(GetPixel(dc, 150, 100), c.expected) << c.className;
        EXPECT_EQ(SendMessage(hwnd, WM_ERASEBKGND, static_cast<WPARAM>(dc), 0), c.answer) << c.className;
        ReleaseDC(hwnd, dc);
        EXPECT_TRUE(FindWin(hwnd)->update.empty()) << "DefWindowProc's WM_PAINT validates";
        DestroyWindow(hwnd);
    }
    DeleteObject(green);
}

TEST_F(Defaults, CtlColorGivesTheWindowColoursAndOneBrush) {
    HWND hwnd = Top();
    HWND control = Child(hwnd, 1);
    HDC dc = GetDC(control);
    SetTextColor(dc, RGB(1, 2, 3));
    const LRESULT first = SendMessage(hwnd, WM_CTLCOLOR, static_cast<WPARAM>(dc), MAKELPARAM(control, 1));
    EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_WINDOW));
    LOGBRUSH brush{};
    ASSERT_GT(GetObject(HBRUSH(static_cast<WORD>(first)), sizeof brush, &brush), 0);
    EXPECT_EQ(brush.lbStyle, static_cast<UINT>(BS_SOLID));
    EXPECT_EQ(brush.lbColor, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(SendMessage(hwnd, WM_CTLCOLOR, static_cast<WPARAM>(dc), MAKELPARAM(control, 1)), first);
    ReleaseDC(control, dc);
}

TEST_F(Defaults, SystemCommandsAndCaptionClicksChangeTheWindowsState) {
    HWND hwnd = Make({.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, .rect = {50, 50, 350, 250}});
    struct Case {
        UINT message;
        WPARAM wParam;
        bool minimized, maximized;
    } cases[] = {
        {WM_SYSCOMMAND, SC_MAXIMIZE, false, true},     {WM_SYSCOMMAND, SC_RESTORE, false, false},
        {WM_SYSCOMMAND, SC_MINIMIZE, true, false},     {WM_SYSCOMMAND, SC_RESTORE, false, false},
        {WM_NCLBUTTONDBLCLK, HTCAPTION, false, true},  {WM_NCLBUTTONDBLCLK, HTCAPTION, false, false},
        {WM_NCLBUTTONDOWN, HTZOOM, false, true},       {WM_NCLBUTTONDOWN, HTZOOM, false, false},
        {WM_NCLBUTTONDOWN, HTREDUCE, true, false},     {WM_NCLBUTTONDBLCLK, HTCAPTION, false, false},
    };
    for (const Case& c : cases) {
        SendMessage(hwnd, c.message, c.wParam, MAKELPARAM(100, 60));
        EXPECT_EQ(IsIconic(hwnd) != FALSE, c.minimized) << c.message << " " << c.wParam;
        EXPECT_EQ(IsZoomed(hwnd) != FALSE, c.maximized) << c.message << " " << c.wParam;
    }
    // Without a maximize box a caption double click does nothing.
    HWND fixed = Make({.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE});
    SendMessage(fixed, WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(100, 20));
    EXPECT_FALSE(IsZoomed(fixed));
}

TEST_F(Defaults, APressOnTheCaptionActivatesAndHandsTheDragToTheWindowManager) {
    NoticeBackend& backend = WatchBackend();
    HWND hwnd = Make({.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, .rect = {50, 50, 350, 250}});
    HWND other = Make({.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, .rect = {400, 50, 600, 250}});
    HWND child = Make({.style = WS_CHILD | WS_CAPTION | WS_VISIBLE, .parent = hwnd});
    ASSERT_EQ(GetActiveWindow(), other);
    backend.notices.clear();
    SendMessage(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(120, 60));
    EXPECT_EQ(GetActiveWindow(), hwnd);
    ASSERT_EQ(backend.notices.size(), 1u);
    EXPECT_STREQ(backend.notices[0].what, "drag");
    EXPECT_EQ(backend.notices[0].hwnd, hwnd);
    EXPECT_EQ(backend.dragAt.x, 120);
    EXPECT_EQ(backend.dragAt.y, 60);
    // A child's caption is not the window manager's to move.
    SendMessage(child, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(120, 90));
    EXPECT_EQ(backend.notices.size(), 1u);
    SetCursorPos(200, 70);
    SendMessage(other, WM_SYSCOMMAND, SC_MOVE, 0);
    ASSERT_EQ(backend.notices.size(), 2u);
    EXPECT_EQ(backend.notices[1].hwnd, other);
    EXPECT_EQ(backend.dragAt.x, 200);
}

TEST_F(Defaults, AChildAsksItsParentAboutActivationAndCursors) {
    HWND top = Top();
    HWND mid = Child(top, 1);
    HWND child = Child(mid, 2);
    const LPARAM where = MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN);
    LRESULT topAnswer = 0;
    CurrentHandler() = [&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT& result) {
        if (hwnd != top || (m != WM_MOUSEACTIVATE && m != WM_SETCURSOR)) return false;
        result = topAnswer;
        return true;
    };
    struct Case {
        LRESULT topAnswer, expected;
    } activation[] = {{MA_NOACTIVATEANDEAT, MA_NOACTIVATEANDEAT}, {MA_NOACTIVATE, MA_NOACTIVATE}, {0, MA_ACTIVATE}};
    for (const Case& c : activation) {
        topAnswer = c.topAnswer;
        Log().clear();
        EXPECT_EQ(SendMessage(child, WM_MOUSEACTIVATE, static_cast<WPARAM>(top), where), c.expected);
        const std::vector<Recorded> asked = Received(top, WM_MOUSEACTIVATE);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].lParam, where);
    }

    // A parent that sets the cursor itself stops the chain; one that passes lets the
    // window under the mouse choose, and its DefWindowProc passes for other windows.
    topAnswer = TRUE;
    Log().clear();
    EXPECT_EQ(SendMessage(child, WM_SETCURSOR, static_cast<WPARAM>(child), where), TRUE);
    ASSERT_EQ(Received(top, WM_SETCURSOR).size(), 1u);
    EXPECT_EQ(Received(top, WM_SETCURSOR)[0].wParam, static_cast<WPARAM>(child));
    CurrentHandler() = nullptr;
    EXPECT_EQ(SendMessage(mid, WM_SETCURSOR, static_cast<WPARAM>(child), where), FALSE);
    EXPECT_EQ(SendMessage(child, WM_SETCURSOR, static_cast<WPARAM>(child), MAKELPARAM(HTBORDER, WM_MOUSEMOVE)), TRUE);
    // The recording class has no cursor of its own: the program sets it.
    EXPECT_EQ(SendMessage(child, WM_SETCURSOR, static_cast<WPARAM>(child), where), FALSE);
}

TEST_F(Defaults, ActivationGivesTheWindowTheFocusUnlessMinimized) {
    HWND hwnd = Top(WS_POPUP | WS_VISIBLE);
    HWND other = Top(WS_POPUP | WS_VISIBLE);
    SetFocus(other);
    SendMessage(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(GetFocus(), other);
    SendMessage(hwnd, WM_ACTIVATE, WA_CLICKACTIVE, 0);
    EXPECT_EQ(GetFocus(), hwnd);
    HWND icon = Top(WS_OVERLAPPEDWINDOW | WS_MINIMIZE | WS_VISIBLE);
    SetFocus(other);
    SendMessage(icon, WM_ACTIVATE, WA_ACTIVE, MAKELPARAM(0, 1));
    EXPECT_EQ(GetFocus(), other);
}

TEST_F(Defaults, OtherMessagesGetTheirPlainAnswers) {
    HWND hwnd = Top(WS_POPUP | WS_CAPTION);
    MINMAXINFO info{};
    info.ptMaxSize = {1, 2};
    struct Case {
        UINT message;
        LPARAM lParam;
        LRESULT expected;
    } cases[] = {
        {WM_QUERYENDSESSION, 0, TRUE}, {WM_QUERYOPEN, 0, TRUE}, {WM_GETDLGCODE, 0, 0},
        {WM_KEYDOWN, 0, 0},            {WM_CHAR, 0, 0},         {WM_SHOWWINDOW, 0, 0},
        {WM_GETMINMAXINFO, reinterpret_cast<LPARAM>(&info), 0}, {WM_USER + 9, 0, 0},
        {WM_NCACTIVATE, 0, TRUE},
    };
    for (const Case& c : cases) EXPECT_EQ(DefWindowProc(hwnd, c.message, 1, c.lParam), c.expected) << c.message;
    EXPECT_EQ(info.ptMaxSize.x, 1) << "the defaults are left as they are";
}

TEST_F(Defaults, CancelModeReleasesTheCaptureOfThatWindowOnly) {
    HWND hwnd = Top(WS_POPUP | WS_VISIBLE);
    HWND other = Top(WS_POPUP | WS_VISIBLE);
    SetCapture(other);
    SendMessage(hwnd, WM_CANCELMODE, 0, 0);
    EXPECT_EQ(GetCapture(), other);
    SendMessage(other, WM_CANCELMODE, 0, 0);
    EXPECT_EQ(GetCapture(), HWND());
}

TEST_F(Defaults, EnableWindowTellsTheWindowAndTakesTheFocusAway) {
    HWND top = Top(WS_POPUP | WS_VISIBLE);
    HWND panel = Child(top, 1, WS_CHILD | WS_VISIBLE);
    HWND edit = Child(panel, 2, WS_CHILD | WS_VISIBLE);
    SetFocus(edit);
    Log().clear();
    EXPECT_FALSE(EnableWindow(panel, FALSE));
    EXPECT_FALSE(IsWindowEnabled(panel));
    EXPECT_EQ(GetFocus(), HWND());
    const std::vector<Recorded> told = Received(panel, WM_ENABLE);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].wParam, FALSE);
    EXPECT_TRUE(IsWindowEnabled(edit)) << "children keep their own state";

    Log().clear();
    EXPECT_TRUE(EnableWindow(panel, FALSE));
    EXPECT_TRUE(Received(panel, WM_ENABLE).empty()) << "no change, no message";
    EXPECT_TRUE(EnableWindow(panel, TRUE));
    ASSERT_EQ(Received(panel, WM_ENABLE).size(), 1u);
    EXPECT_EQ(Received(panel, WM_ENABLE)[0].wParam, TRUE);
    EXPECT_FALSE(EnableWindow(panel, TRUE));

    // Disabling what does not hold the focus leaves it where it is.
    SetFocus(edit);
    HWND other = Child(top, 3, WS_CHILD | WS_VISIBLE);
    EnableWindow(other, FALSE);
    EXPECT_EQ(GetFocus(), edit);
}

}  // namespace
}  // namespace zq::user::test
