// The protocol of the bus tests' peer program (bus_peer): the messages the tests send it
// and what it answers. The peer and the tests declare the parameter kinds alike.
#pragma once

#include <windows.h>

// Command line: CLASS TITLE. The peer makes a top-level window of that class and title
// with menu 1 of its resources and two edit controls (Tab moves between them: its loop
// runs IsDialogMessage; the focus goes back to the edit that had it when the window is
// activated again), shows it and runs until it is destroyed. With PEER_HOST_VARIABLE set
// to a class, it makes its window a child of that class's window instead (CreateWindow
// with another program's window as the parent), at (8, 3), 160 x 60, with PEER_DOCKED_ID.
#define PEER_HOST_VARIABLE "ZQ_PEER_HOST_CLASS"
#define PEER_PING (WM_USER + 1)            // gives wParam + lParam + 1
#define PEER_NESTED (WM_USER + 2)          // wParam a window: sends it PEER_PING(7, lParam), gives the answer * 10
#define PEER_POST_BACK (WM_USER + 3)       // wParam a window: posts it PEER_POSTED(42, lParam)
#define PEER_POSTED (WM_USER + 4)
#define PEER_TICKS (WM_USER + 5)           // gives how many WM_TIMER it has had
#define PEER_CLICKS (WM_USER + 6)          // gives how many left clicks its window has had
#define PEER_SLEEP (WM_USER + 7)           // sleeps wParam milliseconds (posted: the peer is busy meanwhile)
#define PEER_MESSAGE_NUMBER (WM_USER + 8)  // gives RegisterWindowMessage(PEER_MESSAGE_NAME)
#define PEER_PAINTS (WM_USER + 9)          // gives how many WM_PAINT it has had
#define PEER_MENU_COUNT (WM_USER + 10)     // gives what GetMenuItemCount said in its last WM_INITMENU
#define PEER_FOCUS_ID (WM_USER + 11)      // gives the ID of its focus window, -1 for none
#define PEER_POPUP (WM_USER + 12)         // posted: opens a popup menu under its first edit
#define PEER_DOCK (WM_USER + 1001)         // 2025, wParam a window: the docking handler, gives 1

#define PEER_MESSAGE_NAME "ZQ:BusPeerMessage"
#define PEER_EDIT_ID 200       // the first edit control, (10, 10) 120 x 22 in the client area
#define PEER_EDIT2_ID 201      // the second, (10, 34) 120 x 22
#define PEER_DOCKED_ID 1001    // the child ID it takes when docked
#define PEER_MENU_TEXT "Peer menu"

// What the peer does to the menu it gets in WM_INITMENU: items 100, 101, 102 and 104, then
// a popup holding item 200 (position 4), as the tests build it.
#define PEER_MENU_RENAMED "Renamed"  // item 100's new text
#define PEER_MENU_ADDED 103          // appended, "Added"
#define PEER_MENU_CHECKED 101
#define PEER_MENU_GRAYED 102
#define PEER_MENU_DELETED 104
#define PEER_SUB_ADDED 201           // appended to the popup, "Sub added"

inline void RegisterPeerMessageParams() {
    ZqRegisterMessageParams(PEER_NESTED, ZQMP_HWND, ZQMP_VALUE);
    ZqRegisterMessageParams(PEER_POST_BACK, ZQMP_HWND, ZQMP_VALUE);
    ZqRegisterMessageParams(PEER_DOCK, ZQMP_HWND, ZQMP_VALUE);
}
