// Tracking menus with the keyboard: Alt and F10 arming the bar, the arrows, Enter and
// Escape, mnemonics and WM_MENUCHAR, and the system menu by key and by its box.
#include <gtest/gtest.h>

#include <iterator>

#include "menu_fixture.h"

namespace zq::user::test {
namespace {

using Tracking = MenuTest;

// ---- the keyboard

struct KeyCase {
    const char* name;
    std::vector<UINT> keys;  // pressed and released one after another while the menu is open
    std::vector<UINT> commands;
};

TEST_F(Tracking, AltAloneArmsTheBarAndTheArrowsEnterAndEscapeDrive) {
    const KeyCase cases[] = {
        {"Down opens, Enter chooses the first", {VK_DOWN, VK_RETURN}, {kNew}},
        {"Right moves on, Down opens", {VK_RIGHT, VK_DOWN, VK_RETURN}, {kLoop}},
        {"a greyed item is highlighted but not chosen", {VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN, VK_ESCAPE, VK_ESCAPE}, {}},
        {"separators are skipped", {VK_RIGHT, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, {kSpeed}},
        {"Up wraps to the last", {VK_DOWN, VK_UP, VK_RETURN}, {kExit}},
        {"Right opens a submenu, Enter chooses in it", {VK_DOWN, VK_UP, VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN}, {112}},
        {"Left closes the submenu", {VK_DOWN, VK_UP, VK_UP, VK_RIGHT, VK_LEFT, VK_UP, VK_RETURN}, {kOpen}},
        {"Right on a command moves to the next popup", {VK_DOWN, VK_RIGHT, VK_RETURN}, {kLoop}},
        {"Enter on a command of the bar", {VK_RIGHT, VK_RIGHT, VK_RETURN}, {kPlay}},
        {"Escape closes one level, then the bar", {VK_DOWN, VK_ESCAPE, VK_ESCAPE}, {}},
        {"Escape from the popup leaves the bar armed", {VK_DOWN, VK_ESCAPE, VK_RIGHT, VK_RETURN, VK_RETURN}, {kLoop}},
        {"letters choose by mnemonic", {VK_RIGHT, VK_DOWN, 'S'}, {kSpeed}},
        {"a letter on the armed bar opens its popup", {'O', VK_RETURN}, {kLoop}},
        {"Alt again closes", {VK_DOWN, VK_MENU}, {}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Log().clear();
        cancelled = 0;
        Script([&] {
            EXPECT_TRUE(Hilited(menu, kFileItem));
            EXPECT_TRUE(PopupWindows().empty());
            for (UINT key : c.keys) InjectKeyPress(key);
        });
        InjectKeyPress(VK_MENU);
        PumpMessages();
        EXPECT_EQ(cancelled, 0);
        EXPECT_EQ(Commands(), c.commands);
        EXPECT_TRUE(PopupWindows().empty());
        EXPECT_FALSE(Hilited(menu, kFileItem));
        EXPECT_FALSE(GetCapture());
    }
}

TEST_F(Tracking, ByKeyTheMessagesComeInTheWindowsOrder) {
    HMENU file = GetSubMenu(menu, kFileItem);
    Script([&] { InjectKeyPress(VK_DOWN); }, [&] { InjectKeyPress(VK_RETURN); });
    InjectKey(VK_MENU, true);
    InjectKeyPress('F');
    InjectKey(VK_MENU, false);
    PumpMessages();
    EXPECT_EQ(cancelled, 0);
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } expected[] = {
        {WM_INITMENU, static_cast<WPARAM>(menu), 0},
        {WM_MENUSELECT, static_cast<WPARAM>(file), MAKELONG(MF_POPUP | MF_HILITE, menu)},  // no MF_MOUSESELECT
        {WM_INITMENUPOPUP, static_cast<WPARAM>(file), MAKELONG(kFileItem, FALSE)},
        {WM_MENUSELECT, kNew, MAKELONG(MF_HILITE, file)},
        {WM_MENUSELECT, kOpen, MAKELONG(MF_HILITE, file)},
        {WM_MENUSELECT, 0, MAKELONG(0xFFFF, 0)},
        {WM_COMMAND, kOpen, 0},
    };
    const auto m = MenuMessages();
    ASSERT_EQ(m.size(), std::size(expected));
    for (size_t i = 0; i < m.size(); ++i) {
        EXPECT_EQ(m[i].message, expected[i].message) << i;
        EXPECT_EQ(m[i].wParam, expected[i].wParam) << i;
        EXPECT_EQ(m[i].lParam, expected[i].lParam) << i;
    }
}

TEST_F(Tracking, F10ArmsTheBarToo) {
    Script([&] {
        EXPECT_TRUE(Hilited(menu, kFileItem));
        InjectKeyPress(VK_ESCAPE);
    });
    InjectKeyPress(VK_F10);
    PumpMessages();
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(MenuMessages().front().message, static_cast<UINT>(WM_INITMENU));
}

TEST_F(Tracking, AltWithAnotherKeyIsNoMenuKey) {
    InjectKey(VK_MENU, true);
    InjectKeyPress(VK_F3);
    InjectKey(VK_MENU, false);
    PumpMessages();
    EXPECT_TRUE(MenuMessages().empty());
}

TEST_F(Tracking, AltWithALetterOpensThatPopupWithItsFirstItemHighlighted) {
    HMENU options = GetSubMenu(menu, kOptionsItem);
    Script([&] {
        ASSERT_EQ(PopupWindows().size(), 1u);
        EXPECT_EQ(PopupWindowMenu(PopupWindows()[0]), options);
        EXPECT_TRUE(Hilited(options, kLoopPos));
        InjectKeyPress('S');
    });
    InjectKey(VK_MENU, true);
    InjectKeyPress('O');
    InjectKey(VK_MENU, false);
    PumpMessages();
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(Commands(), std::vector<UINT>{kSpeed});
}

TEST_F(Tracking, AltWithALetterOfACommandOnTheBarChoosesIt) {
    InjectKey(VK_MENU, true);
    InjectKeyPress('P');
    InjectKey(VK_MENU, false);
    PumpMessages();
    EXPECT_EQ(Commands(), std::vector<UINT>{kPlay});
}

TEST_F(Tracking, UnknownLettersAskTheOwnerWithMenuChar) {
    HMENU file = GetSubMenu(menu, kFileItem);
    std::vector<Recorded> asked;
    extra = [&](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT& r) {
        if (m != WM_MENUCHAR) return false;
        asked.push_back({h, m, w, l});
        r = w == 'q' ? MAKELONG(kExitPos, 2) : 0;  // 'q' is Exit's, as the program sees it
        return true;
    };
    Script([&] { InjectKeyPress('Z'); }, [&] { InjectKeyPress('Q'); });
    InjectKey(VK_MENU, true);
    InjectKeyPress('F');
    InjectKey(VK_MENU, false);
    PumpMessages();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].wParam, 'z');
    EXPECT_EQ(asked[0].lParam, MAKELONG(MF_POPUP, file));
    EXPECT_EQ(Commands(), std::vector<UINT>{kExit});

    // On the bar itself the flags are 0; closing is the owner's other answer.
    asked.clear();
    extra = [&](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT& r) {
        if (m != WM_MENUCHAR) return false;
        asked.push_back({h, m, w, l});
        r = MAKELONG(0, 1);
        return true;
    };
    InjectKey(VK_MENU, true);
    InjectKeyPress('K');
    InjectKey(VK_MENU, false);
    PumpMessages();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].lParam, MAKELONG(0, menu));
    EXPECT_TRUE(PopupWindows().empty());
}

// ---- the system menu

TEST_F(Tracking, SystemMenuOpensFromItsBoxAndSendsSystemCommands) {
    HMENU system = GetSystemMenu(hwnd, FALSE);
    AppendMenu(system, MF_SEPARATOR, 0, nullptr);
    AppendMenu(system, MF_STRING, 0x0100, "&Always on Top");
    RECT popup{};
    Script([&] {
        const auto shown = PopupWindows();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(PopupWindowMenu(shown[0]), system);
        GetWindowRect(shown[0], &popup);
        InjectClick(PopupItemPoint(shown[0], GetMenuItemCount(system) - 1));
    });
    InjectClick(SystemBoxPoint());
    PumpMessages();
    EXPECT_EQ(cancelled, 0);
    const auto m = MenuMessages();
    ASSERT_GE(m.size(), 3u);
    EXPECT_EQ(m[0].message, static_cast<UINT>(WM_INITMENU));
    EXPECT_EQ(HMENU(m[0].wParam), system);
    const auto init = std::find_if(m.begin(), m.end(), [](const Recorded& r) { return r.message == WM_INITMENUPOPUP; });
    ASSERT_NE(init, m.end());
    EXPECT_EQ(init->lParam, MAKELONG(0, TRUE));
    EXPECT_EQ(Commands(true), std::vector<UINT>{0x0100});
    EXPECT_TRUE(Commands().empty());
    RECT window;
    GetWindowRect(hwnd, &window);
    EXPECT_EQ(popup.left, window.left + 4);
}

TEST_F(Tracking, SystemMenuCommandsDoWhatTheySay) {
    Script([&] { InjectClick(PopupItemPoint(PopupWindows()[0], 3)); });  // Minimize
    InjectClick(SystemBoxPoint());
    PumpMessages();
    EXPECT_TRUE(IsIconic(hwnd));
}

TEST_F(Tracking, AltSpaceOpensTheSystemMenuAndLeftRightGoOnToTheBar) {
    HMENU system = GetSystemMenu(hwnd, FALSE);
    Script([&] {
        ASSERT_EQ(PopupWindows().size(), 1u);
        EXPECT_EQ(PopupWindowMenu(PopupWindows()[0]), system);
        // The standard items' states follow the window: a normal window cannot be restored.
        EXPECT_TRUE(GetMenuState(system, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED);
        EXPECT_FALSE(GetMenuState(system, SC_MOVE, MF_BYCOMMAND) & MF_GRAYED);
        InjectKeyPress(VK_RIGHT);
    },
           [&] {
               ASSERT_EQ(PopupWindows().size(), 1u);
               EXPECT_EQ(PopupWindowMenu(PopupWindows()[0]), GetSubMenu(menu, kFileItem));
               InjectKeyPress(VK_LEFT);
           },
           [&] {
               ASSERT_EQ(PopupWindows().size(), 1u);
               EXPECT_EQ(PopupWindowMenu(PopupWindows()[0]), system);
               InjectKeyPress('C');
           });
    InjectKey(VK_MENU, true);
    InjectKeyPress(VK_SPACE);
    InjectKey(VK_MENU, false);
    PumpMessages();
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(Commands(true), std::vector<UINT>{SC_CLOSE});
    EXPECT_FALSE(IsWindow(hwnd));  // DefWindowProc closed it
}

TEST_F(Tracking, DoubleClickOnTheSystemBoxCloses) {
    Script([&] { InjectClick(SystemBoxPoint()); });
    InjectClick(SystemBoxPoint());
    PumpMessages();
    EXPECT_EQ(Commands(true), std::vector<UINT>{SC_CLOSE});
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(Tracking, AltOnAnIconOpensItsSystemMenu) {
    ShowWindow(hwnd, SW_MINIMIZE);
    SetActiveWindow(hwnd);
    PumpMessages();
    Script([&] {
        ASSERT_EQ(PopupWindows().size(), 1u);
        EXPECT_EQ(PopupWindowMenu(PopupWindows()[0]), GetSystemMenu(hwnd, FALSE));
        InjectKeyPress(VK_RETURN);  // Restore, the first item
    });
    InjectKeyPress(VK_MENU);
    PumpMessages();
    EXPECT_EQ(Commands(true), std::vector<UINT>{SC_RESTORE});
    EXPECT_FALSE(IsIconic(hwnd));
}

}  // namespace
}  // namespace zq::user::test
