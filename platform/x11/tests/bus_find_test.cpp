// Finding another program's windows and asking about them: FindWindow over the listings,
// the window queries carried out by the owner, and the owner's resources by its instance.
#include "x11/tests/bus_fixture.h"

namespace zq::x11::test {
namespace {

using BusFind = BusTest;

TEST_F(BusFind, FindsAnotherProgramsWindowsByClassAndTitle) {
    const HWND peer = StartPeer("ZQ:BusPeer", "Peer One");
    ASSERT_TRUE(peer);
    EXPECT_EQ(FindWindow("zq:buspeer", nullptr), peer) << "classes match without regard to case";
    EXPECT_EQ(FindWindow(nullptr, "Peer One"), peer);
    EXPECT_EQ(FindWindow("ZQ:BusPeer", "Peer One"), peer) << "the same window, the same proxy";
    EXPECT_EQ(FindWindow("ZQ:BusPeer", "peer one"), HWND()) << "titles match exactly";
    EXPECT_EQ(FindWindow("ZQ:Nobody", nullptr), HWND());

    // This process's windows come first.
    const HWND own = MakeWindow("ZQ:BusPeer", "Own one", nullptr);
    EXPECT_EQ(FindWindow("ZQ:BusPeer", nullptr), own);
    EXPECT_EQ(FindWindow("ZQ:BusPeer", "Peer One"), peer);
}

TEST_F(BusFind, QueriesAreAnsweredByTheOwner) {
    const HWND peer = StartPeer("ZQ:BusPeer", "Peer Two");
    ASSERT_TRUE(peer);
    EXPECT_TRUE(IsWindow(peer));
    EXPECT_TRUE(IsWindowVisible(peer));
    EXPECT_TRUE(IsWindowEnabled(peer));
    char text[64];
    EXPECT_EQ(GetWindowText(peer, text, sizeof text), 8);
    EXPECT_STREQ(text, "Peer Two");
    EXPECT_EQ(GetWindowTextLength(peer), 8);
    EXPECT_EQ(GetWindowText(peer, text, 5), 4) << "a small buffer gets a terminated part";
    EXPECT_STREQ(text, "Peer");
    EXPECT_EQ(GetClassName(peer, text, sizeof text), 10);
    EXPECT_STREQ(text, "ZQ:BusPeer");
    RECT window{}, client{};
    GetWindowRect(peer, &window);
    GetClientRect(peer, &client);
    EXPECT_EQ(window.right - window.left, 300);
    EXPECT_EQ(window.bottom - window.top, 200);
    EXPECT_EQ(client.left, 0);
    EXPECT_GT(client.right, 0);
    EXPECT_TRUE(GetWindowLong(peer, GWL_STYLE) & WS_CAPTION);

    // A child found through the owner is a proxy too, whose parent is the first proxy.
    const HWND edit = GetDlgItem(peer, PEER_EDIT_ID);
    ASSERT_TRUE(edit);
    EXPECT_NE(edit, peer);
    EXPECT_EQ(GetParent(edit), peer);
    EXPECT_EQ(GetDlgCtrlID(edit), PEER_EDIT_ID);
    EXPECT_EQ(GetWindow(peer, GW_CHILD), edit);
    EXPECT_EQ(GetDlgItem(peer, 999), HWND());
    EXPECT_EQ(GetWindowText(edit, text, sizeof text), 10);
    EXPECT_STREQ(text, "child text");
    EXPECT_EQ(GetLastActivePopup(peer), peer);
    EXPECT_TRUE(BringWindowToTop(peer));

    // What the owner carries out shows in the answers.
    SetWindowText(peer, "Renamed peer");
    GetWindowText(peer, text, sizeof text);
    EXPECT_STREQ(text, "Renamed peer");
    EXPECT_EQ(FindWindow(nullptr, "Renamed peer"), peer) << "the listing follows";
    SetWindowText(peer, "");
    EXPECT_EQ(GetWindowText(peer, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_TRUE(MoveWindow(peer, 50, 60, 320, 210, TRUE));
    GetWindowRect(peer, &window);
    EXPECT_EQ(window.right - window.left, 320);
    ShowWindow(peer, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(peer));
    ShowWindow(peer, SW_SHOWNOACTIVATE);
    EXPECT_TRUE(IsWindowVisible(peer));
    EnableWindow(peer, FALSE);
    EXPECT_FALSE(IsWindowEnabled(peer));
}

TEST_F(BusFind, TheOwnersInstanceReadsItsProgramsResources) {
    const HWND peer = StartPeer("ZQ:BusPeer", "Peer Three");
    ASSERT_TRUE(peer);
    const HINSTANCE instance = HINSTANCE(GetWindowWord(peer, GWW_HINSTANCE));
    ASSERT_GE(static_cast<WORD>(instance), 32);
    EXPECT_EQ(HINSTANCE(GetWindowWord(peer, GWW_HINSTANCE)), instance) << "one module per instance";
    HMENU menu = LoadMenu(instance, MAKEINTRESOURCE(1));
    ASSERT_TRUE(menu);
    char text[32];
    GetMenuString(menu, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&Peer");
    DestroyMenu(menu);
}

TEST_F(BusFind, RegisteredMessagesHaveOneNumberInEveryProcess) {
    const HWND peer = StartPeer("ZQ:BusPeer", "Peer Four");
    ASSERT_TRUE(peer);
    const UINT mine = RegisterWindowMessage("zq:buspeermessage");
    EXPECT_GE(mine, 0xC000u);
    EXPECT_EQ(static_cast<UINT>(SendMessage(peer, PEER_MESSAGE_NUMBER, 0, 0)), mine);
    EXPECT_EQ(RegisterWindowMessage(PEER_MESSAGE_NAME), mine);
    EXPECT_NE(RegisterWindowMessage("ZQ:Another"), mine);
}

}  // namespace
}  // namespace zq::x11::test
