// Mouse input: which window gets it and in what coordinates, hit codes, capture, the cursor
// question before each message, click activation and double clicks.
#include "input_fixture.h"

namespace zq::user::test {
namespace {

LPARAM Lp(int x, int y) { return MAKELONG(x, y); }

class Mouse : public InputFixture {};

TEST_F(Mouse, AClickGoesToTheDeepestShownEnabledChildInItsClientCoordinates) {
    HWND top = Top({100, 100, 300, 250});
    HWND a = Child(top, {10, 10, 110, 90});
    HWND b = Child(a, {5, 5, 45, 35});
    Child(top, {150, 10, 190, 50}, WS_CHILD | WS_VISIBLE | WS_DISABLED);
    Child(top, {0, 100, 50, 150}, WS_CHILD);  // hidden
    struct Case {
        const char* name;
        POINT screen;
        HWND target;
        POINT client;
    } cases[] = {
        {"grandchild", {122, 118}, b, {7, 3}},
        {"child outside its own child", {170, 160}, a, {60, 50}},
        {"disabled child: its parent", {260, 120}, top, {160, 20}},
        {"hidden child: its parent", {110, 210}, top, {10, 110}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Advance(1000);
        Log().clear();
        InjectClick(c.screen);
        PumpMessages();
        auto buttons = Only({WM_LBUTTONDOWN, WM_LBUTTONUP});
        ASSERT_EQ(buttons.size(), 2u);
        EXPECT_EQ(buttons[0].hwnd, c.target);
        EXPECT_EQ(buttons[0].message, UINT(WM_LBUTTONDOWN));
        EXPECT_EQ(buttons[0].wParam, WPARAM(MK_LBUTTON));
        EXPECT_EQ(buttons[0].lParam, Lp(c.client.x, c.client.y));
        EXPECT_EQ(buttons[1].hwnd, c.target);
        EXPECT_EQ(buttons[1].wParam, WPARAM(0));
        EXPECT_EQ(buttons[1].lParam, Lp(c.client.x, c.client.y));
    }
}

TEST_F(Mouse, HitTestAndCursorQuestionComeBeforeTheMessage) {
    HWND top = Top({100, 100, 300, 250});
    HWND child = Child(top, {10, 10, 110, 90});
    InjectMouseMove({130, 140});
    // Asked at once, while the move waits in the queue.
    auto hits = Received(child, WM_NCHITTEST);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].lParam, Lp(130, 140));
    auto cursor = Received(child, WM_SETCURSOR);
    ASSERT_EQ(cursor.size(), 1u);
    EXPECT_EQ(cursor[0].wParam, WPARAM(child));
    EXPECT_EQ(cursor[0].lParam, Lp(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_TRUE(Received(child, WM_MOUSEMOVE).empty());
    PumpMessages();
    EXPECT_GT(IndexOf(child, WM_MOUSEMOVE), IndexOf(child, WM_SETCURSOR));
    POINT at{};
    EXPECT_TRUE(GetCursorPos(&at));
    EXPECT_EQ(at.x, 130);
    EXPECT_EQ(at.y, 140);

    Log().clear();
    InjectClick({130, 140});
    auto asked = Received(child, WM_SETCURSOR);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(HIWORD(asked[0].lParam), WM_LBUTTONDOWN);
    EXPECT_EQ(HIWORD(asked[1].lParam), WM_LBUTTONUP);
    PumpMessages();
}

TEST_F(Mouse, SetCursorPosMovesThePointerAndTheWindowUnderItHearsOfIt) {
    HWND w = Top({100, 100, 300, 250});
    InjectMouseMove({0, 0});
    PumpMessages();
    Log().clear();
    SetCursorPos(150, 120);
    SetCursorPos(150, 120);  // no move, no message
    SetCursorPos(-20, 5000);
    PumpMessages();
    auto moves = Received(w, WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].lParam, Lp(50, 20));
    ASSERT_EQ(backend_->moves.size(), 2u);
    POINT at{};
    GetCursorPos(&at);
    // The pointer stays on the screen.
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(at.y, GetSystemMetrics(SM_CYSCREEN) - 1);
    EXPECT_EQ(backend_->moves[1].y, at.y);
}

TEST_F(Mouse, HitCodesOtherThanClientGiveNonClientMessagesInScreenCoordinates) {
    HWND w = Top({100, 100, 300, 250});
    int code = HTCLIENT;
    CurrentHandler() = [&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT& result) {
        if (hwnd != w) return false;
        if (m == WM_NCHITTEST) return result = code, true;
        return m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK;  // no caption drags or system commands
    };
    struct Case {
        int hit;
        UINT move, down;
    } cases[] = {
        {HTCLIENT, WM_MOUSEMOVE, WM_LBUTTONDOWN},
        {HTCAPTION, WM_NCMOUSEMOVE, WM_NCLBUTTONDOWN},
        {HTBOTTOMRIGHT, WM_NCMOUSEMOVE, WM_NCLBUTTONDOWN},
        {HTMENU, WM_NCMOUSEMOVE, WM_NCLBUTTONDOWN},
        {HTNOWHERE, WM_NCMOUSEMOVE, WM_NCLBUTTONDOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hit);
        code = c.hit;
        Advance(1000);
        Log().clear();
        InjectMouseMove({150, 120});
        InjectMouseButton(MouseButton::Left, true, {150, 120});
        PumpMessages();
        auto move = Received(w, c.move), down = Received(w, c.down);
        ASSERT_EQ(move.size(), 1u);
        ASSERT_EQ(down.size(), 1u);
        if (c.hit == HTCLIENT) {
            EXPECT_EQ(down[0].lParam, Lp(50, 20));
        } else {
            EXPECT_EQ(move[0].wParam, WPARAM(c.hit));
            EXPECT_EQ(down[0].wParam, WPARAM(c.hit));
            EXPECT_EQ(down[0].lParam, Lp(150, 120));
        }
        // The cursor question names the button's own message, whatever the hit code.
        EXPECT_EQ(Received(w, WM_SETCURSOR).back().lParam, Lp(c.hit, WM_LBUTTONDOWN));
        InjectMouseButton(MouseButton::Left, false, {150, 120});
        PumpMessages();
    }
}

TEST_F(Mouse, AnErrorHitGivesNoMessageAndAClickOnItBeeps) {
    HWND w = Top({100, 100, 300, 250});
    CurrentHandler() = [&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT& result) {
        return hwnd == w && m == WM_NCHITTEST ? (result = HTERROR, true) : false;
    };
    InjectMouseMove({150, 120});
    InjectClick({150, 120});
    PumpMessages();
    EXPECT_EQ(Received(w, WM_SETCURSOR).size(), 3u);
    EXPECT_TRUE(Only({WM_MOUSEMOVE, WM_NCMOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_NCLBUTTONDOWN}).empty());
    EXPECT_EQ(backend_->beeps, 1);  // DefWindowProc's answer to HTERROR with a button down
    EXPECT_GE(GetKeyState(VK_LBUTTON), 0);
}

TEST_F(Mouse, ATransparentWindowPassesThePointToTheWindowBelow) {
    HWND top = Top({100, 100, 300, 250});
    HWND lower = Child(top, {10, 10, 110, 90});
    HWND upper = Child(top, {50, 10, 150, 90});  // made later: above `lower`
    CurrentHandler() = [&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT& result) {
        return hwnd == upper && m == WM_NCHITTEST ? (result = HTTRANSPARENT, true) : false;
    };
    struct Case {
        POINT screen;
        HWND target;
        POINT client;
    } cases[] = {{{170, 120}, lower, {60, 10}}, {{240, 120}, top, {140, 20}}};
    for (const Case& c : cases) {
        Advance(1000);
        Log().clear();
        InjectClick(c.screen);
        PumpMessages();
        EXPECT_EQ(Received(upper, WM_NCHITTEST).size(), 2u);
        auto downs = Only({WM_LBUTTONDOWN});
        ASSERT_EQ(downs.size(), 1u);
        EXPECT_EQ(downs[0].hwnd, c.target);
        EXPECT_EQ(downs[0].lParam, Lp(c.client.x, c.client.y));
    }
}

TEST_F(Mouse, TheCaptureWindowGetsEveryPointInItsClientCoordinates) {
    HWND top = Top({100, 100, 300, 250});
    HWND child = Child(top, {10, 10, 110, 90});
    EXPECT_EQ(SetCapture(child), HWND());
    EXPECT_EQ(SetCapture(child), child);
    EXPECT_EQ(GetCapture(), child);
    InjectMouseMove({5, 700});
    InjectMouseButton(MouseButton::Right, true, {900, 20});
    InjectMouseButton(MouseButton::Right, false, {900, 20});
    PumpMessages();
    // No hit test and no cursor question while the mouse is captured.
    EXPECT_TRUE(Only({WM_NCHITTEST, WM_SETCURSOR}).empty());
    auto move = Received(child, WM_MOUSEMOVE), down = Received(child, WM_RBUTTONDOWN);
    ASSERT_EQ(move.size(), 1u);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(move[0].lParam, Lp(-105, 590));
    EXPECT_EQ(down[0].lParam, Lp(790, -90));
    EXPECT_EQ(down[0].wParam, WPARAM(MK_RBUTTON));
    EXPECT_EQ(Received(child, WM_RBUTTONUP).size(), 1u);

    ReleaseCapture();
    EXPECT_EQ(GetCapture(), HWND());
    Log().clear();
    InjectMouseMove({5, 700});  // over no window
    PumpMessages();
    EXPECT_TRUE(Log().empty());
}

TEST_F(Mouse, MessagesCarryTheButtonsAndShiftAndCtrlInWParam) {
    HWND w = Top({100, 100, 300, 250});
    InjectKey(VK_SHIFT, true);
    InjectKey(VK_CONTROL, true);
    InjectMouseButton(MouseButton::Left, true, {150, 150});
    InjectMouseButton(MouseButton::Middle, true, {150, 150});
    InjectMouseMove({160, 150});
    InjectMouseButton(MouseButton::Middle, false, {160, 150});
    InjectMouseButton(MouseButton::Left, false, {160, 150});
    InjectKey(VK_CONTROL, false);
    InjectKey(VK_SHIFT, false);
    PumpMessages();
    auto move = Received(w, WM_MOUSEMOVE);
    ASSERT_FALSE(move.empty());
    EXPECT_EQ(move.back().wParam, WPARAM(MK_LBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL));
    auto up = Received(w, WM_LBUTTONUP);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].wParam, WPARAM(MK_SHIFT | MK_CONTROL));
}

TEST_F(Mouse, AClickInAnInactiveWindowActivatesItAsWMMouseActivateAnswers) {
    struct Case {
        LRESULT answer;
        bool activates, delivered;
    } cases[] = {
        {MA_ACTIVATE, true, true},
        {MA_ACTIVATEANDEAT, true, false},
        {MA_NOACTIVATE, false, true},
        {MA_NOACTIVATEANDEAT, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        HWND a = Top({100, 100, 300, 250});
        HWND inside = Child(a, {10, 10, 110, 90});
        HWND b = Top({400, 100, 600, 250});
        ASSERT_EQ(GetActiveWindow(), b);
        CurrentHandler() = [&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT& result) {
            return hwnd == inside && m == WM_MOUSEACTIVATE ? (result = c.answer, true) : false;
        };
        Advance(1000);
        Log().clear();
        InjectClick({130, 130});
        PumpMessages();
        auto asked = Received(inside, WM_MOUSEACTIVATE);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].wParam, WPARAM(a));
        EXPECT_EQ(asked[0].lParam, Lp(HTCLIENT, WM_LBUTTONDOWN));
        EXPECT_EQ(GetActiveWindow(), c.activates ? a : b);
        if (c.activates) {
            auto activate = Received(a, WM_ACTIVATE);
            ASSERT_EQ(activate.size(), 1u);
            EXPECT_EQ(activate[0].wParam, WPARAM(WA_CLICKACTIVE));
            EXPECT_EQ(LOWORD(activate[0].lParam), WORD(b));
        }
        EXPECT_EQ(Received(inside, WM_LBUTTONDOWN).size(), c.delivered ? 1u : 0u);
        EXPECT_EQ(Received(inside, WM_LBUTTONUP).size(), 1u);  // only the down is dropped
        EXPECT_GE(GetKeyState(VK_LBUTTON), 0);
        CurrentHandler() = nullptr;
        DestroyWindow(a);
        DestroyWindow(b);
    }
}

TEST_F(Mouse, AClickInTheActiveWindowAsksNothing) {
    HWND w = Top({100, 100, 300, 250});
    ASSERT_EQ(GetActiveWindow(), w);
    InjectClick({150, 150});
    PumpMessages();
    EXPECT_TRUE(Received(w, WM_MOUSEACTIVATE).empty());
    EXPECT_EQ(Received(w, WM_LBUTTONDOWN).size(), 1u);
}

TEST_F(Mouse, ADisabledTopLevelWindowGetsNothingAndAClickOnItBeeps) {
    HWND w = Top({100, 100, 300, 250}, WS_POPUP | WS_VISIBLE | WS_DISABLED);
    PumpMessages();
    Log().clear();
    InjectMouseMove({150, 150});
    InjectClick({150, 150});
    PumpMessages();
    EXPECT_EQ(MessagesOf(w), std::vector<UINT>{});
    EXPECT_EQ(backend_->beeps, 1);

    // Pressed elsewhere and released over it, the button is up for the program too.
    HWND other = Top({400, 100, 600, 250});
    InjectMouseButton(MouseButton::Left, true, {450, 150});
    PumpMessages();
    EXPECT_LT(GetKeyState(VK_LBUTTON), 0);
    InjectMouseButton(MouseButton::Left, false, {150, 150});
    PumpMessages();
    EXPECT_GE(GetKeyState(VK_LBUTTON), 0);
    EXPECT_TRUE(Received(other, WM_LBUTTONUP).empty());
}

class DoubleClicks : public InputFixture {
protected:
    const char* Class(bool doubleClicks) {
        return doubleClicks ? RecordingClass("ZQ:TestDoubleClicks", CS_DBLCLKS) : RecordingClass();
    }
    // The left-button messages a window got, downs and double clicks only.
    static std::vector<UINT> Downs(HWND hwnd) {
        std::vector<UINT> out;
        for (const Recorded& r : Log())
            if (r.hwnd == hwnd && (r.message == WM_LBUTTONDOWN || r.message == WM_LBUTTONDBLCLK ||
                                   r.message == WM_NCLBUTTONDOWN || r.message == WM_NCLBUTTONDBLCLK))
                out.push_back(r.message);
        return out;
    }
};

TEST_F(DoubleClicks, TheSecondClickCountsWithinTheTimeAndBoxForClassesThatAskForIt) {
    struct Case {
        const char* name;
        bool classDoubleClicks;
        UINT doubleClickTime;  // 0: the default
        DWORD gap;
        int dx, dy;
        UINT second;
    } cases[] = {
        {"soon and on the spot", true, 0, 300, 0, 0, WM_LBUTTONDBLCLK},
        {"at the time limit", true, 0, 500, 0, 0, WM_LBUTTONDBLCLK},
        {"too late", true, 0, 501, 0, 0, WM_LBUTTONDOWN},
        {"at the edge of the box", true, 0, 10, 2, -2, WM_LBUTTONDBLCLK},
        {"outside the box across", true, 0, 10, 3, 0, WM_LBUTTONDOWN},
        {"outside the box down", true, 0, 10, 0, 3, WM_LBUTTONDOWN},
        {"a class without CS_DBLCLKS", false, 0, 10, 0, 0, WM_LBUTTONDOWN},
        {"a shorter double-click time", true, 200, 300, 0, 0, WM_LBUTTONDOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetDoubleClickTime(c.doubleClickTime);
        HWND w = Top({100, 100, 300, 250}, WS_POPUP | WS_VISIBLE, Class(c.classDoubleClicks));
        Advance(10000);
        Log().clear();
        InjectClick({150, 150});
        Advance(c.gap);
        InjectClick({150 + c.dx, 150 + c.dy});
        PumpMessages();
        EXPECT_EQ(Downs(w), (std::vector<UINT>{WM_LBUTTONDOWN, c.second}));
        DestroyWindow(w);
    }
    SetDoubleClickTime(0);
    EXPECT_EQ(GetDoubleClickTime(), 500u);
}

TEST_F(DoubleClicks, AThirdClickStartsAfresh) {
    HWND w = Top({100, 100, 300, 250}, WS_POPUP | WS_VISIBLE, Class(true));
    Log().clear();
    for (int i = 0; i < 4; ++i) {
        InjectClick({150, 150});
        Advance(50);
    }
    PumpMessages();
    EXPECT_EQ(Downs(w), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));
}

TEST_F(DoubleClicks, ASecondClickOfAnotherButtonOrInAnotherWindowIsASingleClick) {
    HWND a = Top({100, 100, 300, 250}, WS_POPUP | WS_VISIBLE, Class(true));
    HWND b = Top({300, 100, 500, 250}, WS_POPUP | WS_VISIBLE, Class(true));
    Log().clear();
    InjectClick({298, 150});
    InjectClick({300, 150});  // within the box, but in b
    InjectMouseButton(MouseButton::Right, true, {300, 150});
    InjectMouseButton(MouseButton::Right, false, {300, 150});
    InjectClick({300, 150});  // the right button came between
    PumpMessages();
    EXPECT_EQ(Downs(a), (std::vector<UINT>{WM_LBUTTONDOWN}));
    EXPECT_EQ(Downs(b), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
    EXPECT_EQ(Received(b, WM_RBUTTONDOWN).size(), 1u);
}

TEST_F(DoubleClicks, NonClientDoubleClicksNeedNoClassStyle) {
    HWND w = Top({100, 100, 300, 250}, WS_POPUP | WS_VISIBLE, Class(false));
    CurrentHandler() = [&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT& result) {
        if (hwnd != w) return false;
        if (m == WM_NCHITTEST) return result = HTCAPTION, true;
        return m == WM_NCLBUTTONDOWN || m == WM_NCLBUTTONDBLCLK;
    };
    Log().clear();
    InjectClick({150, 105});
    Advance(100);
    InjectClick({150, 105});
    PumpMessages();
    EXPECT_EQ(Downs(w), (std::vector<UINT>{WM_NCLBUTTONDOWN, WM_NCLBUTTONDBLCLK}));
    EXPECT_EQ(Received(w, WM_NCLBUTTONDBLCLK)[0].wParam, WPARAM(HTCAPTION));
}

}  // namespace
}  // namespace zq::user::test
