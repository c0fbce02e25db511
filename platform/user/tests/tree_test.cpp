// The window tree: z-order walks, BringWindowToTop, SetParent, FindWindow, GetDlgItem,
// the enumerations (also when their callback destroys windows), owners' popups, and every
// call on a handle that is no window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "windows_fixture.h"

namespace zq::user::test {
namespace {

using Tree = WindowsFixture;

TEST_F(Tree, SiblingsWalkInZOrderNewestOnTop) {
    HWND parent = Top();
    HWND c1 = Child(parent, 1), c2 = Child(parent, 2), c3 = Child(parent, 3);
    struct Case {
        HWND from;
        UINT relation;
        HWND expected;
    } cases[] = {
        {parent, GW_CHILD, c3},       {c3, GW_HWNDNEXT, c2},  {c2, GW_HWNDNEXT, c1}, {c1, GW_HWNDNEXT, HWND()},
        {c1, GW_HWNDPREV, c2},        {c3, GW_HWNDPREV, HWND()}, {c1, GW_HWNDFIRST, c3}, {c3, GW_HWNDLAST, c1},
        {c2, GW_CHILD, HWND()},       {c2, GW_OWNER, HWND()},   {c2, 99, HWND()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetWindow(c.from, c.relation), c.expected) << "relation " << c.relation;
    EXPECT_EQ(GetTopWindow(parent), c3);
    EXPECT_EQ(GetNextWindow(c3, GW_HWNDNEXT), c2);
    EXPECT_EQ(GetNextWindow(c3, GW_CHILD), HWND());

    EXPECT_TRUE(BringWindowToTop(c1));
    EXPECT_EQ(GetWindow(parent, GW_CHILD), c1);
    EXPECT_EQ(GetWindow(c1, GW_HWNDNEXT), c3);
    EXPECT_EQ(GetWindow(c3, GW_HWNDNEXT), c2);
}

TEST_F(Tree, TopLevelWindowsWalkFromTheDesktop) {
    HWND a = Top(), b = Top();
    EXPECT_EQ(GetTopWindow(HWND()), b);
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
    EXPECT_TRUE(BringWindowToTop(a));
    EXPECT_EQ(GetTopWindow(HWND()), a);
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_HWNDNEXT), HWND());  // the desktop has no siblings
}

TEST_F(Tree, SetParentMovesAWindowKeepingItsRectangle) {
    HWND first = Make({.style = WS_POPUP | WS_VISIBLE, .rect = {0, 0, 200, 200}});
    HWND second = Make({.style = WS_POPUP | WS_VISIBLE, .rect = {300, 0, 500, 200}});
    HWND child = Make({.style = WS_CHILD | WS_VISIBLE, .parent = first, .id = 4, .rect = {20, 30, 60, 70}});
    HWND other = Child(second, 5);
    PumpMessages();

    EXPECT_EQ(SetParent(child, second), first);
    EXPECT_EQ(GetParent(child), second);
    EXPECT_TRUE(IsChild(second, child));
    EXPECT_FALSE(GetWindow(first, GW_CHILD));
    EXPECT_EQ(GetWindow(second, GW_CHILD), child);
    EXPECT_EQ(GetWindow(child, GW_HWNDNEXT), other);
    const RECT r = FindWin(child)->windowRect;
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.bottom, 70);
    EXPECT_TRUE(IsWindowVisible(child));
    // Both places are to be repainted.
    EXPECT_TRUE(FindWin(first)->update.Meets(RECT{20, 30, 60, 70}));
    EXPECT_TRUE(FindWin(child)->update.Meets(RECT{0, 0, 40, 40}));

    // No window goes under itself or under what it holds.
    HWND grandchild = Child(child, 6);
    EXPECT_FALSE(SetParent(child, child));
    EXPECT_FALSE(SetParent(child, grandchild));
    EXPECT_FALSE(SetParent(GetDesktopWindow(), first));
    EXPECT_EQ(GetParent(child), second);

    // Under the desktop it has a surface of its own; back under a window it has none.
    EXPECT_EQ(SetParent(child, HWND()), second);
    EXPECT_EQ(FindWin(child)->parent, Desktop());
    EXPECT_TRUE(FindWin(child)->surface);
    EXPECT_EQ(SetParent(child, first), GetDesktopWindow());
    EXPECT_FALSE(FindWin(child)->surface);
    EXPECT_EQ(GetParent(grandchild), child);
}

TEST_F(Tree, ATopLevelWindowMovedUnderAnotherBecomesItsChild) {
    HWND owner = Top();
    HWND popup = Make({.style = WS_POPUP, .parent = owner});
    HWND host = Top();
    EXPECT_EQ(SetParent(popup, host), GetDesktopWindow());
    EXPECT_TRUE(IsChild(host, popup));
    EXPECT_FALSE(FindWin(popup)->surface);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), HWND());
    // It goes with its new parent.
    DestroyWindow(host);
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_TRUE(IsWindow(owner));
}

TEST_F(Tree, FindWindowLooksAtTopLevelWindowsByClassAndExactTitle) {
    const char* cls = RecordingClass("ZQ:Findable");
    HWND alpha = Make({.text = "Alpha", .className = cls});
    HWND beta = Make({.text = "Beta", .className = cls});
    HWND child = Make({.style = WS_CHILD, .parent = alpha, .text = "Gamma", .className = cls});
    ASSERT_TRUE(alpha && beta && child);
    struct Case {
        const char* className;
        const char* title;
        HWND expected;
    } cases[] = {
        {"zq:FINDABLE", "Alpha", alpha}, {"ZQ:Findable", "alpha", HWND()}, {nullptr, "Beta", beta},
        {"ZQ:Findable", nullptr, beta},  {"ZQ:Findable", "Gamma", HWND()}, {"ZQ:Other", "Alpha", HWND()},
        {"ZQ:Findable", "Alph", HWND()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindWindow(c.className, c.title), c.expected)
            << (c.className ? c.className : "NULL") << " / " << (c.title ? c.title : "NULL");
    DestroyWindow(beta);
    EXPECT_EQ(FindWindow("ZQ:Findable", nullptr), alpha);
}

TEST_F(Tree, GetDlgItemFindsDirectChildrenOnly) {
    constexpr int kOk = 1;
    HWND dialog = Top();
    HWND group = Child(dialog, 100);
    HWND inner = Child(group, 101);
    HWND ok = Child(dialog, kOk);
    Child(group, kOk);  // the same id one level down
    EXPECT_EQ(GetDlgItem(dialog, kOk), ok);
    EXPECT_EQ(GetDlgItem(dialog, 101), HWND());
    EXPECT_EQ(GetDlgItem(group, 101), inner);
    EXPECT_EQ(GetDlgItem(dialog, 555), HWND());
    EXPECT_EQ(GetDlgCtrlID(inner), 101);
    EXPECT_EQ(GetDlgCtrlID(dialog), 0);
}

// The windows an enumeration reached, and what its callback does at each.
struct Enumeration {
    std::vector<HWND> seen;
    std::function<BOOL(HWND)> step = [](HWND) { return TRUE; };
    static BOOL Callback(HWND hwnd, LPARAM lParam) {
        auto* self = reinterpret_cast<Enumeration*>(lParam);
        self->seen.push_back(hwnd);
        return self->step(hwnd);
    }
};

TEST_F(Tree, EnumChildWindowsGoesDepthFirstAndSurvivesWhatItsCallbackDestroys) {
    HWND root = Top();
    HWND c1 = Child(root, 1), c2 = Child(root, 2);
    HWND c1a = Child(c1, 3), c1b = Child(c1, 4);
    HWND c2a = Child(c2, 5);

    Enumeration all;
    EXPECT_TRUE(EnumChildWindows(root, Enumeration::Callback, reinterpret_cast<LPARAM>(&all)));
    EXPECT_EQ(all.seen, (std::vector<HWND>{c2, c2a, c1, c1b, c1a}));

    Enumeration stopping;
    stopping.step = [&](HWND hwnd) { return hwnd == c2a ? FALSE : TRUE; };
    EXPECT_FALSE(EnumChildWindows(root, Enumeration::Callback, reinterpret_cast<LPARAM>(&stopping)));
    EXPECT_EQ(stopping.seen, (std::vector<HWND>{c2, c2a}));

    // Destroying what is still to come leaves it out; destroying the root ends the walk.
    Enumeration destroying;
    destroying.step = [&](HWND hwnd) {
        if (hwnd == c2) DestroyWindow(c1);
        if (hwnd == c2a) DestroyWindow(c2);
        return TRUE;
    };
    EXPECT_TRUE(EnumChildWindows(root, Enumeration::Callback, reinterpret_cast<LPARAM>(&destroying)));
    EXPECT_EQ(destroying.seen, (std::vector<HWND>{c2, c2a}));
    for (HWND gone : {c1, c1a, c1b, c2, c2a}) EXPECT_FALSE(IsWindow(gone));

    HWND d1 = Child(root, 6), d2 = Child(root, 7);
    Enumeration rootGoes;
    rootGoes.step = [&](HWND) { return DestroyWindow(root); };
    EnumChildWindows(root, Enumeration::Callback, reinterpret_cast<LPARAM>(&rootGoes));
    EXPECT_EQ(rootGoes.seen, std::vector<HWND>{d2});
    EXPECT_FALSE(IsWindow(d1));
}

TEST_F(Tree, EnumWindowsGoesThroughTopLevelWindowsInZOrder) {
    HWND a = Top(), b = Top();
    HWND child = Child(a);
    Enumeration all;
    EXPECT_TRUE(EnumWindows(Enumeration::Callback, reinterpret_cast<LPARAM>(&all)));
    auto at = [&](HWND h) { return std::find(all.seen.begin(), all.seen.end(), h) - all.seen.begin(); };
    EXPECT_LT(at(b), at(a));
    EXPECT_EQ(at(child), static_cast<std::ptrdiff_t>(all.seen.size()));

    Enumeration destroying;
    destroying.step = [&](HWND hwnd) {
        if (hwnd == b) DestroyWindow(a);
        return TRUE;
    };
    EnumWindows(Enumeration::Callback, reinterpret_cast<LPARAM>(&destroying));
    EXPECT_EQ(std::count(destroying.seen.begin(), destroying.seen.end(), a), 0);
    EXPECT_FALSE(EnumWindows(nullptr, 0));
}

TEST_F(Tree, IsChildFollowsParentsNotOwners) {
    HWND top = Top();
    HWND child = Child(top);
    HWND grandchild = Child(child);
    HWND owned = Make({.parent = top});
    struct Case {
        HWND parent, hwnd;
        BOOL expected;
    } cases[] = {{top, child, TRUE},          {top, grandchild, TRUE}, {child, grandchild, TRUE},
                 {grandchild, child, FALSE},  {top, top, FALSE},       {top, owned, FALSE},
                 {GetDesktopWindow(), top, FALSE}};
    for (const Case& c : cases) EXPECT_EQ(IsChild(c.parent, c.hwnd), c.expected);
}

TEST_F(Tree, GetLastActivePopupGivesTheOwnersPopupWhileItCanBeUsed) {
    HWND owner = Top(WS_POPUP | WS_VISIBLE);
    EXPECT_EQ(GetLastActivePopup(owner), owner);
    HWND popup = Make({.style = WS_POPUP | WS_VISIBLE, .parent = owner});
    // Activation keeps the record; here it is set as activation would.
    FindWin(owner)->lastActivePopup = FindWin(popup);
    EXPECT_EQ(GetLastActivePopup(owner), popup);
    EnableWindow(popup, FALSE);
    EXPECT_EQ(GetLastActivePopup(owner), owner);
    EnableWindow(popup, TRUE);
    DestroyWindow(popup);
    EXPECT_EQ(FindWin(owner)->lastActivePopup, nullptr);
    EXPECT_EQ(GetLastActivePopup(owner), owner);
}

LRESULT NeverCalled(HWND, UINT, WPARAM, LPARAM) {
    ADD_FAILURE() << "a procedure was set on a handle that is no window";
    return 0;
}

BOOL CountCall(HWND, LPARAM lParam) {
    ++*reinterpret_cast<int*>(lParam);
    return TRUE;
}

TEST_F(Tree, CallsOnHandlesThatAreNoWindowFailQuietly) {
    HWND gone = Top();
    HWND live = Top();
    DestroyWindow(gone);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    const HWND notWindows[] = {gone, HWND(), HWND(0x1F), HWND(static_cast<uint16_t>(brush)), HWND_BROADCAST};
    for (HWND bad : notWindows) {
        SCOPED_TRACE(static_cast<int>(static_cast<uint16_t>(bad)));
        char text[8] = "junk";
        int calls = 0;
        struct Case {
            const char* call;
            LRESULT got, expected;
        } cases[] = {
            {"IsWindow", IsWindow(bad), FALSE},
            {"DestroyWindow", DestroyWindow(bad), FALSE},
            {"IsChild", IsChild(bad, live), FALSE},
            {"IsChild of", IsChild(live, bad), FALSE},
            {"GetParent", static_cast<WORD>(GetParent(bad)), 0},
            {"SetParent", static_cast<WORD>(SetParent(bad, live)), 0},
            {"SetParent into", static_cast<WORD>(bad ? SetParent(live, bad) : HWND()), 0},  // NULL: the desktop
            {"GetWindow", static_cast<WORD>(GetWindow(bad, GW_CHILD)), 0},
            {"GetNextWindow", static_cast<WORD>(GetNextWindow(bad, GW_HWNDNEXT)), 0},
            {"GetTopWindow", static_cast<WORD>(bad ? GetTopWindow(bad) : HWND()), 0},
            {"GetDlgItem", static_cast<WORD>(GetDlgItem(bad, 1)), 0},
            {"GetDlgCtrlID", GetDlgCtrlID(bad), 0},
            {"GetLastActivePopup", static_cast<WORD>(GetLastActivePopup(bad)), 0},
            {"BringWindowToTop", BringWindowToTop(bad), FALSE},
            {"GetWindowText", GetWindowText(bad, text, sizeof text), 0},
            {"GetWindowText empties the buffer", text[0], 0},
            {"GetWindowTextLength", GetWindowTextLength(bad), 0},
            {"IsWindowVisible", IsWindowVisible(bad), FALSE},
            {"IsWindowEnabled", IsWindowEnabled(bad), FALSE},
            {"EnableWindow", EnableWindow(bad, FALSE), FALSE},
            {"GetWindowLong", GetWindowLong(bad, GWL_STYLE), 0},
            {"SetWindowLong", SetWindowLong(bad, GWL_STYLE, 1), 0},
            {"GetWindowWord", GetWindowWord(bad, GWW_ID), 0},
            {"SetWindowWord", SetWindowWord(bad, GWW_ID, 1), 0},
            {"GetWindowProc", GetWindowProc(bad) != nullptr, 0},
            {"SetWindowProc", SetWindowProc(bad, NeverCalled) != nullptr, 0},
            {"GetClassName", GetClassName(bad, text, sizeof text), 0},
            {"GetClassWord", GetClassWord(bad, GCW_STYLE), 0},
            {"SetClassWord", SetClassWord(bad, GCW_STYLE, 1), 0},
            {"GetClassLong", GetClassLong(bad, GCL_MENUNAME), 0},
            {"SetClassLong", SetClassLong(bad, GCL_MENUNAME, 1), 0},
            {"DefWindowProc", DefWindowProc(bad, WM_NCCREATE, 0, 0), 0},
            {"EnumChildWindows", bad ? EnumChildWindows(bad, CountCall, reinterpret_cast<LPARAM>(&calls)) : FALSE,
             FALSE},
        };
        for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.call;
        SetWindowText(bad, "x");
        EXPECT_EQ(calls, 0);
    }
    EXPECT_EQ(GetWindowProc(live), RecordingProc);
    DeleteObject(brush);
}

}  // namespace
}  // namespace zq::user::test
