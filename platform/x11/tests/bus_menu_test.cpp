// A menu of this process edited by another program while it handles WM_INITMENU: the
// edits are carried out here, by the menu's owner, while this process waits for the
// other's answer.
#include "x11/tests/bus_fixture.h"

namespace zq::x11::test {
namespace {

using BusMenu = BusTest;

TEST_F(BusMenu, TheOtherProgramsEditsDuringInitMenuAreMadeHere) {
    const HWND peer = StartPeer("ZQ:BusPeer", "Menu peer");
    ASSERT_TRUE(peer);
    HMENU menu = CreateMenu();
    AppendMenu(menu, MF_STRING, 100, "First");
    AppendMenu(menu, MF_STRING, PEER_MENU_CHECKED, "Second");
    AppendMenu(menu, MF_STRING, PEER_MENU_GRAYED, "Third");
    AppendMenu(menu, MF_STRING, PEER_MENU_DELETED, "Fourth");
    HMENU sub = CreatePopupMenu();
    AppendMenu(sub, MF_STRING, 200, "Inner");
    AppendMenu(menu, MF_POPUP, static_cast<UINT>(static_cast<WORD>(sub)), "&More");

    SendMessage(peer, WM_INITMENU, WPARAM(menu), 0);

    char text[32];
    EXPECT_TRUE(GetMenuState(menu, PEER_MENU_CHECKED, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(menu, PEER_MENU_GRAYED, MF_BYCOMMAND) & MF_GRAYED);
    GetMenuString(menu, 100, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, PEER_MENU_RENAMED);
    EXPECT_EQ(GetMenuState(menu, PEER_MENU_DELETED, MF_BYCOMMAND), 0xFFFFFFFFu) << "deleted";
    GetMenuString(menu, PEER_MENU_ADDED, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "Added");
    EXPECT_EQ(GetMenuItemCount(menu), 5);
    EXPECT_EQ(SendMessage(peer, PEER_MENU_COUNT, 0, 0), 5) << "what the peer read back";
    // The popup the peer found by GetSubMenu is this process's.
    EXPECT_EQ(GetMenuItemCount(sub), 2);
    GetMenuString(sub, PEER_SUB_ADDED, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "Sub added");
    DestroyMenu(menu);
}

}  // namespace
}  // namespace zq::x11::test
