// Tracking menus with the mouse: popups opening, the messages a program gets and their
// order, the choice arriving once the menu has closed, TrackPopupMenu, and procedures that
// edit or destroy things while a menu is open.
#include <gtest/gtest.h>

#include "menu_fixture.h"

namespace zq::user::test {
namespace {

using Tracking = MenuTest;

// What the window sees as the choice is posted: no popup left and the mouse free.
struct AtCommand {
    size_t popups = 99;
    HWND capture{};
};

TEST_F(Tracking, ClickOnBarItemOpensItsPopupAfterInitMenuAndInitMenuPopup) {
    HMENU file = GetSubMenu(menu, kFileItem);
    std::vector<HWND> shown;
    HMENU shownMenu{};
    RECT popupRect{};
    Script([&] {
        shown = PopupWindows();
        if (shown.empty()) return;
        shownMenu = PopupWindowMenu(shown[0]);
        GetWindowRect(shown[0], &popupRect);
        InjectKeyPress(VK_ESCAPE);  // closes the popup: the bar stays armed
    },
           [&] {
               EXPECT_TRUE(PopupWindows().empty());
               EXPECT_TRUE(Hilited(menu, kFileItem));
               InjectKeyPress(VK_ESCAPE);
           });
    InjectClick(BarPoint(kFileItem));
    PumpMessages();
    EXPECT_EQ(cancelled, 0);

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shownMenu, file);
    EXPECT_FALSE(IsWindow(shown[0]));
    // Below the item, its top border on the bar's lower line.
    RECT window;
    GetWindowRect(hwnd, &window);
    const RECT item = FindMenu(menu)->items[kFileItem].rect;
    EXPECT_EQ(popupRect.left, window.left + item.left);
    EXPECT_EQ(popupRect.top, window.top + item.bottom);

    const auto m = MenuMessages();
    ASSERT_GE(m.size(), 4u);
    EXPECT_EQ(m[0].message, static_cast<UINT>(WM_INITMENU));
    EXPECT_EQ(HMENU(m[0].wParam), menu);
    EXPECT_EQ(m[1].message, static_cast<UINT>(WM_MENUSELECT));
    EXPECT_EQ(HMENU(m[1].wParam), file);
    EXPECT_EQ(HIWORD(m[1].lParam), static_cast<WORD>(menu));
    EXPECT_TRUE(LOWORD(m[1].lParam) & MF_POPUP);
    EXPECT_EQ(m[2].message, static_cast<UINT>(WM_INITMENUPOPUP));
    EXPECT_EQ(HMENU(m[2].wParam), file);
    EXPECT_EQ(m[2].lParam, MAKELONG(kFileItem, FALSE));
    // Closing: WM_MENUSELECT with 0xFFFF and no menu, once; nothing chosen.
    EXPECT_EQ(m.back().message, static_cast<UINT>(WM_MENUSELECT));
    EXPECT_EQ(m.back().lParam, MAKELONG(0xFFFF, 0));
    EXPECT_EQ(std::count_if(m.begin(), m.end(), [](const Recorded& r) { return r.message == WM_INITMENU; }), 1);
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(PopupWindows().empty());
    EXPECT_FALSE(GetCapture());
    EXPECT_FALSE(Hilited(menu, kFileItem));
}

TEST_F(Tracking, ClickOnItemChoosesItOnceTheMenuHasClosed) {
    AtCommand at;
    extra = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_COMMAND) at = {PopupWindows().size(), GetCapture()};
        return false;
    };
    Script([&] { InjectClick(PopupItemPoint(PopupWindows()[0], kNewPos)); });
    InjectClick(BarPoint(kFileItem));
    PumpMessages();
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(Commands(), std::vector<UINT>{kNew});
    EXPECT_EQ(at.popups, 0u);
    EXPECT_FALSE(at.capture);
    const auto m = MenuMessages();
    ASSERT_GE(m.size(), 2u);
    EXPECT_EQ(m[m.size() - 2].lParam, MAKELONG(0xFFFF, 0));  // closed, then the command
    EXPECT_EQ(m.back().message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(m.back().lParam, 0);
}

TEST_F(Tracking, PressDragAndReleaseChoosesTheItemReleasedOn) {
    Script([&] {
        const POINT open = PopupItemPoint(PopupWindows()[0], kOpenPos);
        InjectMouseMove(open);
        InjectMouseButton(MouseButton::Left, false, open);
    });
    InjectMouseButton(MouseButton::Left, true, BarPoint(kFileItem));
    PumpMessages();
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(Commands(), std::vector<UINT>{kOpen});
}

TEST_F(Tracking, MovingAlongTheBarSwitchesPopupsWhileOpen) {
    HWND before{}, after{};
    Script([&] {
        before = PopupWindows()[0];
        InjectMouseMove(BarPoint(kOptionsItem));
    },
           [&] {
               const auto shown = PopupWindows();
               ASSERT_EQ(shown.size(), 1u);
               after = shown[0];
               EXPECT_EQ(PopupWindowMenu(after), GetSubMenu(menu, kOptionsItem));
               EXPECT_FALSE(Hilited(menu, kFileItem));
               EXPECT_TRUE(Hilited(menu, kOptionsItem));
               InjectClick(PopupItemPoint(after, kSpeedPos));
           });
    InjectClick(BarPoint(kFileItem));
    PumpMessages();
    EXPECT_FALSE(IsWindow(before));
    EXPECT_EQ(Commands(), std::vector<UINT>{kSpeed});
    int popupsInitialized = 0;
    for (const Recorded& r : MenuMessages()) popupsInitialized += r.message == WM_INITMENUPOPUP;
    EXPECT_EQ(popupsInitialized, 2);
}

TEST_F(Tracking, GreyedItemsAndSeparatorsAreNotChosen) {
    Script([&] { InjectClick(PopupItemPoint(PopupWindows()[0], kRecordPos)); },
           [&] {
               EXPECT_EQ(PopupWindows().size(), 1u);  // still open
               InjectClick(PopupItemPoint(PopupWindows()[0], kOptionsSeparatorPos));
           },
           [&] {
               EXPECT_EQ(PopupWindows().size(), 1u);
               RECT r;
               GetWindowRect(hwnd, &r);
               InjectClick({r.right + 50, r.bottom + 50});  // elsewhere: closes
           });
    InjectClick(BarPoint(kOptionsItem));
    PumpMessages();
    EXPECT_EQ(cancelled, 0);
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(PopupWindows().empty());
}

TEST_F(Tracking, CommandItemOnTheBarIsChosenByAClick) {
    InjectClick(BarPoint(kPlayItem));
    PumpMessages();
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(Commands(), std::vector<UINT>{kPlay});
}

TEST_F(Tracking, APopupOfTheBarsSecondRowOpensBelowThatRow) {
    // Too narrow for the help item beside the others: it goes to a second row.
    Window* w = FindWin(hwnd);
    LayoutMenuBar(w);
    const RECT play = FindMenu(menu)->items[kPlayItem].rect;
    SetWindowPos(hwnd, HWND(), 0, 0, play.right + 10, 260, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpMessages();
    LayoutMenuBar(w);
    const RECT help = FindMenu(menu)->items[kHelpItem].rect;
    ASSERT_GT(help.top, play.top);
    RECT popup{};
    Script([&] {
        ASSERT_EQ(PopupWindows().size(), 1u);
        GetWindowRect(PopupWindows()[0], &popup);
        InjectClick(PopupItemPoint(PopupWindows()[0], 0));
    });
    InjectClick(BarPoint(kHelpItem));
    PumpMessages();
    RECT window;
    GetWindowRect(hwnd, &window);
    EXPECT_EQ(popup.top, window.top + help.bottom);
    EXPECT_EQ(popup.left, window.left + help.left);
    EXPECT_EQ(Commands(), std::vector<UINT>{kAbout});
}

TEST_F(Tracking, HoveringAPopupItemOpensItsSubmenuBeside) {
    RECT parent{}, sub{};
    Script([&] { InjectMouseMove(PopupItemPoint(PopupWindows()[0], kRecentPos)); },
           [&] {
               const auto shown = PopupWindows();
               ASSERT_EQ(shown.size(), 2u);
               GetWindowRect(shown[0], &sub);
               GetWindowRect(shown[1], &parent);
               InjectClick(PopupItemPoint(shown[0], 0));
           });
    InjectClick(BarPoint(kFileItem));
    PumpMessages();
    EXPECT_EQ(sub.left, parent.right - 1);
    EXPECT_EQ(Commands(), std::vector<UINT>{kChime});
}

// ---- TrackPopupMenu

TEST_F(Tracking, TrackPopupMenuAlignsAtThePointAndPostsTheChoiceToTheOwner) {
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 501, "&Cut");
    AppendMenu(popup, MF_STRING, 502, "C&opy");
    struct Case {
        UINT flags;
        int expectedLeft(int width) const {
            return flags & TPM_CENTERALIGN ? 300 - width / 2 : flags & TPM_RIGHTALIGN ? 300 - width : 300;
        }
    };
    for (UINT flags : {TPM_LEFTALIGN, TPM_CENTERALIGN, TPM_RIGHTALIGN}) {
        SCOPED_TRACE(flags);
        Log().clear();
        RECT r{};
        Script([&] {
            const auto shown = PopupWindows();
            ASSERT_EQ(shown.size(), 1u);
            GetWindowRect(shown[0], &r);
            InjectClick(PopupItemPoint(shown[0], 1));
        });
        EXPECT_TRUE(TrackPopupMenu(popup, flags, 300, 200, 0, hwnd, nullptr));
        EXPECT_EQ(r.left, Case{flags}.expectedLeft(r.right - r.left));
        EXPECT_EQ(r.top, 200);
        EXPECT_TRUE(Commands().empty());  // posted: it comes with the queue
        PumpMessages();
        EXPECT_EQ(Commands(), std::vector<UINT>{502});
        const auto m = MenuMessages();
        ASSERT_GE(m.size(), 2u);
        EXPECT_EQ(HMENU(m[0].wParam), popup);
        EXPECT_EQ(m[1].message, static_cast<UINT>(WM_INITMENUPOPUP));
    }
    DestroyMenu(popup);
}

TEST_F(Tracking, TrackPopupMenuTakesTheRightButtonOnlyWhenAskedTo) {
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 501, "&Cut");
    for (bool right : {false, true}) {
        Log().clear();
        cancelled = 0;
        Script([&] {
            const POINT p = PopupItemPoint(PopupWindows()[0], 0);
            InjectMouseButton(MouseButton::Right, true, p);
            InjectMouseButton(MouseButton::Right, false, p);
        });
        TrackPopupMenu(popup, right ? TPM_RIGHTBUTTON : TPM_LEFTBUTTON, 300, 200, 0, hwnd, nullptr);
        PumpMessages();
        EXPECT_EQ(Commands(), right ? std::vector<UINT>{501} : std::vector<UINT>{}) << right;
        EXPECT_EQ(cancelled, right ? 0 : 1);
    }
    DestroyMenu(popup);
}

TEST_F(Tracking, TrackPopupMenuRefusesBadArguments) {
    HMENU popup = CreatePopupMenu();
    EXPECT_FALSE(TrackPopupMenu(HMENU(), 0, 0, 0, 0, hwnd, nullptr));
    EXPECT_FALSE(TrackPopupMenu(popup, 0, 0, 0, 0, HWND(), nullptr));
    DestroyMenu(popup);
    EXPECT_FALSE(TrackPopupMenu(popup, 0, 0, 0, 0, hwnd, nullptr));
}

// ---- procedures that change things while a menu is open

TEST_F(Tracking, EditsMadeInInitMenuShowInTheMenu) {
    extra = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT&) {
        if (m == WM_INITMENU) {
            HMENU file = GetSubMenu(HMENU(w), kFileItem);
            ModifyMenu(file, kNew, MF_BYCOMMAND | MF_STRING, kNew, "&New Rack");
            AppendMenu(file, MF_STRING, 150, "&Dock Unit");
        }
        return false;
    };
    Script([&] {
        const HWND shown = PopupWindows()[0];
        InjectClick(PopupItemPoint(shown, GetMenuItemCount(GetSubMenu(menu, kFileItem)) - 1));
    });
    InjectClick(BarPoint(kFileItem));
    PumpMessages();
    EXPECT_EQ(Commands(), std::vector<UINT>{150});
    char text[32];
    GetMenuString(menu, kNew, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&New Rack");
}

TEST_F(Tracking, OwnerDestroyedWhileOpenEndsTheTrackingCleanly) {
    extra = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_INITMENUPOPUP) DestroyWindow(h);
        return false;
    };
    InjectClick(BarPoint(kFileItem));
    PumpMessages();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(IsMenu(menu));  // went with its window
    EXPECT_TRUE(PopupWindows().empty());
    EXPECT_FALSE(GetCapture());
}

TEST_F(Tracking, MenuDestroyedWhileOpenEndsTheTracking) {
    HMENU options = GetSubMenu(menu, kOptionsItem);
    Script([&] { DestroyMenu(options); });
    InjectClick(BarPoint(kOptionsItem));
    PumpMessages();
    EXPECT_TRUE(PopupWindows().empty());
    EXPECT_FALSE(GetCapture());
    EXPECT_EQ(cancelled, 0);
    EXPECT_TRUE(Commands().empty());
}

}  // namespace
}  // namespace zq::user::test
