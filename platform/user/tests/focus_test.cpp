// Focus, activation and capture: the order of their messages, and where they go when the
// window holding them is hidden or destroyed.
#include "input_fixture.h"

namespace zq::user::test {
namespace {

class Focus : public InputFixture {
protected:
    // The focus and activation messages, in order, as (window, message, wParam).
    static std::vector<std::tuple<HWND, UINT, WPARAM>> Trace() {
        std::vector<std::tuple<HWND, UINT, WPARAM>> out;
        for (const Recorded& r : Only({WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS}))
            out.emplace_back(r.hwnd, r.message, r.wParam);
        return out;
    }
};

using Entry = std::tuple<HWND, UINT, WPARAM>;

TEST_F(Focus, SetFocusSendsKillFocusToTheOldWindowThenSetFocusToTheNew) {
    HWND top = Top({100, 100, 300, 250});
    HWND a = Child(top, {10, 10, 60, 60});
    HWND b = Child(top, {70, 10, 120, 60});
    EXPECT_EQ(SetFocus(a), top);  // the active window took the focus when it was shown
    Log().clear();
    HWND seenInKill{};
    CurrentHandler() = [&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (hwnd == a && m == WM_KILLFOCUS) seenInKill = GetFocus();
        return false;
    };
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(Trace(), (std::vector<Entry>{{a, WM_KILLFOCUS, WPARAM(b)}, {b, WM_SETFOCUS, WPARAM(a)}}));
    EXPECT_EQ(seenInKill, b);
    EXPECT_EQ(GetFocus(), b);
    Log().clear();
    EXPECT_EQ(SetFocus(b), b);  // no change, no messages
    EXPECT_TRUE(Trace().empty());
}

TEST_F(Focus, FocusIntoAnotherTopLevelWindowActivatesItFirst) {
    HWND one = Top({100, 100, 300, 250});
    HWND inOne = Child(one, {10, 10, 60, 60});
    HWND two = Top({400, 100, 600, 250});
    HWND inTwo = Child(two, {10, 10, 60, 60});
    SetFocus(inOne);
    ASSERT_EQ(GetActiveWindow(), one);
    Log().clear();
    EXPECT_EQ(SetFocus(inTwo), inOne);
    EXPECT_EQ(GetActiveWindow(), two);
    EXPECT_EQ(GetFocus(), inTwo);
    // DefWindowProc's WM_ACTIVATE puts the focus on the window itself on the way.
    EXPECT_EQ(Trace(), (std::vector<Entry>{{one, WM_NCACTIVATE, FALSE},
                                           {one, WM_ACTIVATE, WA_INACTIVE},
                                           {two, WM_NCACTIVATE, TRUE},
                                           {two, WM_ACTIVATE, WA_ACTIVE},
                                           {inOne, WM_KILLFOCUS, WPARAM(two)},
                                           {two, WM_SETFOCUS, WPARAM(inOne)},
                                           {two, WM_KILLFOCUS, WPARAM(inTwo)},
                                           {inTwo, WM_SETFOCUS, WPARAM(two)}}));
    EXPECT_EQ(LOWORD(Received(one, WM_ACTIVATE)[0].lParam), WORD(two));
    EXPECT_EQ(LOWORD(Received(two, WM_ACTIVATE)[0].lParam), WORD(one));
    // The activated window comes to the top.
    EXPECT_EQ(GetWindow(one, GW_HWNDFIRST), two);
}

TEST_F(Focus, WMActivateCarriesTheReceiversMinimizedState) {
    HWND a = Top({100, 100, 300, 250});
    HWND icon = Top({400, 100, 600, 250}, WS_POPUP | WS_VISIBLE | WS_MINIMIZE);
    SetActiveWindow(a);
    Log().clear();
    SetActiveWindow(icon);
    auto activated = Received(icon, WM_ACTIVATE);
    ASSERT_EQ(activated.size(), 1u);
    EXPECT_EQ(HIWORD(activated[0].lParam), 1);
    EXPECT_EQ(GetFocus(), HWND());  // a minimized window takes no focus: keys go to it as system keys
    Log().clear();
    SetActiveWindow(a);
    auto deactivated = Received(icon, WM_ACTIVATE);
    ASSERT_EQ(deactivated.size(), 1u);
    EXPECT_EQ(deactivated[0].wParam, WPARAM(WA_INACTIVE));
    EXPECT_EQ(deactivated[0].lParam, MAKELONG(a, 1));
}

TEST_F(Focus, FocusLeavesAWindowThatIsHiddenOrDestroyedForItsParent) {
    enum class Who { Top, Child, Grandchild };
    struct Case {
        const char* name;
        Who focus;
        Who leaving;
        bool destroy;
        Who expected;
    } cases[] = {
        {"hidden grandchild", Who::Grandchild, Who::Grandchild, false, Who::Child},
        {"destroyed grandchild", Who::Grandchild, Who::Grandchild, true, Who::Child},
        {"hidden child holding it", Who::Grandchild, Who::Child, false, Who::Top},
        {"destroyed child", Who::Child, Who::Child, true, Who::Top},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND top = Top({100, 100, 300, 250});
        HWND child = Child(top, {10, 10, 110, 90});
        HWND grandchild = Child(child, {5, 5, 45, 35});
        auto pick = [&](Who w) { return w == Who::Top ? top : w == Who::Child ? child : grandchild; };
        SetFocus(pick(c.focus));
        Log().clear();
        if (c.destroy) DestroyWindow(pick(c.leaving));
        else ShowWindow(pick(c.leaving), SW_HIDE);
        EXPECT_EQ(GetFocus(), pick(c.expected));
        EXPECT_EQ(Received(pick(c.expected), WM_SETFOCUS).size(), 1u);
        DestroyWindow(top);
    }
}

TEST_F(Focus, ActivationPassesToTheOwnerThenTheNextWindowWhenTheActiveOneLeaves) {
    HWND other = Top({500, 100, 700, 250});
    HWND owner = Top({100, 100, 300, 250});
    HWND popup = Top({150, 150, 250, 200}, WS_POPUP | WS_VISIBLE, nullptr, owner);
    HWND inPopup = Child(popup, {5, 5, 50, 40});
    SetFocus(inPopup);
    ASSERT_EQ(GetActiveWindow(), popup);
    EXPECT_EQ(GetLastActivePopup(owner), popup);

    // The owner comes first, though `other` is not below it.
    SetActiveWindow(other);
    SetActiveWindow(popup);
    SetFocus(inPopup);
    DestroyWindow(popup);
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), owner);

    // Hidden, the active window hands activation to the next shown window.
    ShowWindow(owner, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), other);
    EXPECT_EQ(GetFocus(), other);

    // The last window gone, nobody is active and nothing has the focus.
    DestroyWindow(other);
    DestroyWindow(owner);
    EXPECT_EQ(GetActiveWindow(), HWND());
    EXPECT_EQ(GetFocus(), HWND());
}

TEST_F(Focus, ADisabledWindowIsNotActivatedInTurn) {
    HWND disabled = Top({500, 100, 700, 250}, WS_POPUP | WS_VISIBLE | WS_DISABLED);
    HWND enabled = Top({100, 300, 300, 450});
    HWND active = Top({100, 100, 300, 250});
    ASSERT_EQ(GetWindow(active, GW_HWNDNEXT), enabled);
    SetWindowPos(disabled, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_EQ(GetActiveWindow(), active);
    DestroyWindow(active);
    EXPECT_EQ(GetActiveWindow(), enabled);
}

TEST_F(Focus, CaptureIsReleasedWhenItsWindowOrAnAncestorLeaves) {
    HWND top = Top({100, 100, 300, 250});
    HWND child = Child(top, {10, 10, 110, 90});
    HWND grandchild = Child(child, {5, 5, 45, 35});
    SetCapture(grandchild);
    ShowWindow(child, SW_HIDE);
    EXPECT_EQ(GetCapture(), HWND());
    ShowWindow(child, SW_SHOW);
    SetCapture(grandchild);
    DestroyWindow(grandchild);
    EXPECT_EQ(GetCapture(), HWND());
}

TEST_F(Focus, AWindowMayDestroyItselfAsItLosesActivationOrFocus) {
    HWND stays = Top({500, 100, 700, 250});
    HWND popup = Top({100, 100, 300, 250});
    HWND field = Child(popup, {10, 10, 60, 60});
    SetFocus(field);
    // Like a pop-up list that closes when it is left.
    CurrentHandler() = [&](HWND hwnd, UINT m, WPARAM wParam, LPARAM, LRESULT&) {
        if ((hwnd == popup && m == WM_ACTIVATE && wParam == WA_INACTIVE) || (hwnd == field && m == WM_KILLFOCUS))
            DestroyWindow(popup);
        return false;
    };
    SetActiveWindow(stays);
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_EQ(GetActiveWindow(), stays);
    EXPECT_EQ(GetFocus(), stays);

    // A window that goes as it gets the focus leaves none behind.
    HWND fleeting = Child(stays, {10, 10, 60, 60});
    CurrentHandler() = [&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (hwnd == fleeting && m == WM_SETFOCUS) DestroyWindow(fleeting);
        return false;
    };
    EXPECT_EQ(SetFocus(fleeting), stays);
    EXPECT_FALSE(IsWindow(fleeting));
    EXPECT_EQ(GetFocus(), stays);
}

TEST_F(Focus, InvalidWindowsChangeNothing) {
    HWND top = Top({100, 100, 300, 250});
    HWND child = Child(top, {10, 10, 110, 90});
    HWND gone = Child(top, {10, 10, 20, 20});
    DestroyWindow(gone);
    SetFocus(child);
    SetCapture(child);
    Log().clear();
    for (HWND bad : {gone, HWND(0x7FFF), GetDesktopWindow()}) {
        EXPECT_EQ(SetFocus(bad), HWND());
        EXPECT_EQ(SetCapture(bad), HWND());
        EXPECT_EQ(SetActiveWindow(bad), HWND());
    }
    EXPECT_EQ(GetFocus(), child);
    EXPECT_EQ(GetCapture(), child);
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_TRUE(Trace().empty());
}

}  // namespace
}  // namespace zq::user::test
