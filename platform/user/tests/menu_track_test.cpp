// Tracking menus with the mouse and the keyboard: popups opening, the messages a program
// gets and their order, the choice arriving once the menu has closed, the system menu,
// TrackPopupMenu, and procedures that edit or destroy things while a menu is open.
#include <gtest/gtest.h>

#include "gdi/png.h"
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

TEST_F(Tracking, OwnerDrawnAndBitmapItemsAreMeasuredDrawnAndChosen) {
    HBITMAP picture = CreateBitmap(24, 12, 1, 1, nullptr);
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_OWNERDRAW, 601, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(0x1234)));
    AppendMenu(popup, MF_BITMAP, 602, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(static_cast<WORD>(picture))));
    std::vector<MEASUREITEMSTRUCT> measured;
    std::vector<DRAWITEMSTRUCT> drawn;
    extra = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT& r) {
        if (m == WM_MEASUREITEM) {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
            measured.push_back(*mis);
            mis->itemWidth = 60;
            mis->itemHeight = 20;
        } else if (m == WM_DRAWITEM) {
            const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
            drawn.push_back(*dis);
            FillRect(dis->hDC, &dis->rcItem, HBRUSH(GetStockObject(BLACK_BRUSH)));
        } else {
            return false;
        }
        r = TRUE;
        return true;
    };
    RECT r{};
    Script([&] {
        const HWND shown = PopupWindows()[0];
        GetWindowRect(shown, &r);
        EXPECT_EQ(ClientPixel(shown, 30, 10), RGB(0, 0, 0));  // what the owner drew
        InjectMouseMove(PopupItemPoint(shown, 0));
    },
           [&] { InjectClick(PopupItemPoint(PopupWindows()[0], 1)); });
    TrackPopupMenu(popup, 0, 200, 200, 0, hwnd, nullptr);
    PumpMessages();
    ASSERT_FALSE(measured.empty());
    EXPECT_EQ(measured[0].CtlType, static_cast<UINT>(ODT_MENU));
    EXPECT_EQ(measured[0].itemID, 601u);
    EXPECT_EQ(measured[0].itemData, 0x1234u);
    EXPECT_EQ(r.bottom - r.top, 20 + 12 + 2);  // the two items and the border
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].hwndItem, HWND(static_cast<WORD>(popup)));
    EXPECT_EQ(drawn[0].itemData, 0x1234u);
    EXPECT_FALSE(drawn[0].itemState & ODS_SELECTED);
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const DRAWITEMSTRUCT& d) {
        return (d.itemState & ODS_SELECTED) != 0;  // redrawn highlighted under the mouse
    }));
    EXPECT_EQ(Commands(), std::vector<UINT>{602});
    DestroyMenu(popup);
    DeleteObject(picture);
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

// ---- how it looks

// The screen under the given windows as one picture, bottom window first.
void SaveScreen(const std::vector<HWND>& bottomFirst, const std::string& path, RECT& area) {
    area = {};
    for (HWND h : bottomFirst) {
        RECT r;
        GetWindowRect(h, &r);
        UnionRect(&area, &area, &r);
    }
    HDC screen = GetDC(HWND());
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, area.right - area.left, area.bottom - area.top);
    HGDIOBJ old = SelectObject(memory, bitmap);
    for (HWND h : bottomFirst) {
        RECT r;
        GetWindowRect(h, &r);
        HDC source = GetWindowDC(h);
        BitBlt(memory, r.left - area.left, r.top - area.top, r.right - r.left, r.bottom - r.top, source, 0, 0, SRCCOPY);
        ReleaseDC(h, source);
    }
    ZqSaveDCAsPng(memory, path.c_str());
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(HWND(), screen);
}

TEST_F(Tracking, OpenMenuLooksLikeWindows31) {
    HMENU options = GetSubMenu(menu, kOptionsItem);
    HWND shown{};
    Script([&] {
        shown = PopupWindows()[0];
        InjectMouseMove(PopupItemPoint(shown, kSpeedPos));
    },
           [&] {
               RECT area;
               SaveScreen({hwnd, shown}, ::testing::TempDir() + "zq_menu_open.png", area);
               const auto colour = [&](HWND h, int x, int y) { return WindowPixel(h, x, y); };
               // The open bar item in the highlight colours; the popup white with a black
               // border, its highlighted item across the whole width.
               Window* w = FindWin(hwnd);
               LayoutMenuBar(w);
               const RECT bar = FindMenu(menu)->items[kOptionsItem].rect;
               EXPECT_EQ(colour(hwnd, bar.left + 1, bar.top + 1), GetSysColor(COLOR_HIGHLIGHT));
               EXPECT_EQ(colour(hwnd, FindMenu(menu)->items[kFileItem].rect.left + 1, bar.top + 1),
                         GetSysColor(COLOR_MENU));
               EXPECT_EQ(colour(shown, 0, 5), GetSysColor(COLOR_WINDOWFRAME));
               const RECT speed = FindMenu(options)->items[kSpeedPos].rect;
               EXPECT_EQ(ClientPixel(shown, speed.left + 1, speed.top + 1), GetSysColor(COLOR_HIGHLIGHT));
               EXPECT_EQ(ClientPixel(shown, speed.right - 2, speed.top + 1), GetSysColor(COLOR_HIGHLIGHT));
               const RECT loop = FindMenu(options)->items[kLoopPos].rect;
               EXPECT_EQ(ClientPixel(shown, loop.right - 2, loop.top + 1), GetSysColor(COLOR_MENU));
               // A check mark beside Loop, grey text on Record, the separator's line.
               bool check = false, grey = false;
               for (int y = loop.top; y < loop.bottom; ++y)
                   for (int x = 0; x < kCheckMarkWidth; ++x) check |= ClientPixel(shown, x, y) == GetSysColor(COLOR_MENUTEXT);
               const RECT record = FindMenu(options)->items[kRecordPos].rect;
               for (int y = record.top; y < record.bottom; ++y)
                   for (int x = record.left; x < record.right; ++x)
                       grey |= ClientPixel(shown, x, y) == GetSysColor(COLOR_GRAYTEXT);
               EXPECT_TRUE(check);
               EXPECT_TRUE(grey);
               const RECT line = FindMenu(options)->items[kOptionsSeparatorPos].rect;
               EXPECT_EQ(ClientPixel(shown, 10, (line.top + line.bottom) / 2), GetSysColor(COLOR_MENUTEXT));
               InjectMouseMove(BarPoint(kFileItem));
           },
           [&] { InjectMouseMove(PopupItemPoint(PopupWindows()[0], kRecentPos)); },
           [&] {
               const auto popups = PopupWindows();
               ASSERT_EQ(popups.size(), 2u);
               RECT area;
               SaveScreen({hwnd, popups[1], popups[0]}, ::testing::TempDir() + "zq_menu_submenu.png", area);
               // The arrow of the item that opened the submenu, in the highlight text colour.
               const RECT recent = FindMenu(GetSubMenu(menu, kFileItem))->items[kRecentPos].rect;
               bool arrow = false;
               for (int x = recent.right - 12; x < recent.right; ++x)
                   arrow |= ClientPixel(popups[1], x, (recent.top + recent.bottom) / 2) == GetSysColor(COLOR_HIGHLIGHTTEXT);
               EXPECT_TRUE(arrow);
               InjectKeyPress(VK_ESCAPE);
               InjectKeyPress(VK_ESCAPE);
               InjectKeyPress(VK_ESCAPE);
           });
    InjectClick(BarPoint(kOptionsItem));
    PumpMessages();
    EXPECT_EQ(cancelled, 0);
}

}  // namespace
}  // namespace zq::user::test
