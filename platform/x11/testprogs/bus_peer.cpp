// The bus tests' peer: a program of the suite in a process of its own that answers the
// tests' messages (bus_peer.h) the way the suite's applets answer the rack.
#include <windows.h>

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "bus_peer.h"
#include "zq/bounded.h"

namespace {

struct PeerState {
    HWND main;
    HWND host;  // the window it docked into
    int ticks = 0;
    int clicks = 0;
    int paints = 0;
    int menuCount = -1;
    HWND lastFocus;  // the edit that had the focus when the window was last deactivated
};
PeerState peer;

LRESULT OnInitMenu(HMENU menu) {
    // The calls an applet makes on the rack's menu while the rack waits for it.
    HMENU sub = GetSubMenu(menu, 4);
    CheckMenuItem(menu, PEER_MENU_CHECKED, MF_BYCOMMAND | MF_CHECKED);
    EnableMenuItem(menu, PEER_MENU_GRAYED, MF_BYCOMMAND | MF_GRAYED);
    ModifyMenu(menu, 100, MF_BYCOMMAND | MF_STRING, 100, PEER_MENU_RENAMED);
    DeleteMenu(menu, PEER_MENU_DELETED, MF_BYCOMMAND);
    AppendMenu(menu, MF_STRING, PEER_MENU_ADDED, "Added");
    if (sub) AppendMenu(sub, MF_STRING, PEER_SUB_ADDED, "Sub added");
    peer.menuCount = GetMenuItemCount(menu);
    return 0;
}

// The docking handler of the applets, in its order.
LRESULT OnDock(HWND hwnd, HWND host) {
    ShowWindow(hwnd, SW_HIDE);
    SetWindowLong(hwnd, GWL_STYLE, WS_CHILD);
    SetWindowLong(hwnd, GWL_EXSTYLE, 0);
    SetWindowWord(hwnd, GWW_ID, PEER_DOCKED_ID);
    if (!SetParent(hwnd, host)) return 0;
    peer.host = host;
    SetWindowPos(hwnd, HWND(), 8, 3, 160, 60, SWP_NOZORDER);
    ShowWindow(hwnd, SW_SHOW);
    return 1;
}

// A popup menu whose top left corner is the bottom left one of the first edit, as a
// program opens one under a control.
void OpenPopupUnderEdit(HWND hwnd) {
    RECT edit;
    GetWindowRect(GetDlgItem(hwnd, PEER_EDIT_ID), &edit);
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 1, "Popup item");
    TrackPopupMenu(menu, TPM_LEFTALIGN, edit.left, edit.bottom, 0, hwnd, nullptr);
    DestroyMenu(menu);
}

void OnPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &client, red);
    DeleteObject(red);
    EndPaint(hwnd, &ps);
    ++peer.paints;
}

LRESULT CALLBACK PeerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case PEER_PING: return static_cast<LRESULT>(wParam) + lParam + 1;
    case PEER_NESTED: return SendMessage(HWND(wParam), PEER_PING, 7, lParam) * 10;
    case PEER_POST_BACK: return PostMessage(HWND(wParam), PEER_POSTED, 42, lParam);
    case PEER_TICKS: return peer.ticks;
    case PEER_CLICKS: return peer.clicks;
    case PEER_SLEEP: usleep(static_cast<useconds_t>(wParam) * 1000); return 0;
    case PEER_MESSAGE_NUMBER: return RegisterWindowMessage(PEER_MESSAGE_NAME);
    case PEER_PAINTS: return peer.paints;
    case PEER_MENU_COUNT: return peer.menuCount;
    case PEER_FOCUS_ID: return GetFocus() ? GetDlgCtrlID(GetFocus()) : -1;
    case PEER_POPUP: OpenPopupUnderEdit(hwnd); return 0;
    case PEER_DOCK: return OnDock(hwnd, HWND(wParam));
    case WM_INITMENU: return OnInitMenu(HMENU(wParam));
    case WM_TIMER: ++peer.ticks; return 0;
    case WM_LBUTTONDOWN: ++peer.clicks; return 0;
    // Back to the edit that had the focus, as a window with controls does in Windows.
    case WM_ACTIVATE:
        if (wParam == WA_INACTIVE && IsChild(hwnd, GetFocus())) peer.lastFocus = GetFocus();
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SETFOCUS:
        if (IsWindow(peer.lastFocus) && IsChild(hwnd, peer.lastFocus)) SetFocus(peer.lastFocus);
        return 0;
    case WM_PAINT: OnPaint(hwnd); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

int PASCAL WinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int cmdShow) {
    RegisterPeerMessageParams();
    // CLASS TITLE: the first word and the rest.
    char className[64] = "ZQ:BusPeer";
    const char* title = "Bus peer";
    if (cmdLine && *cmdLine) {
        const char* space = strchr(cmdLine, ' ');
        const size_t length = space ? static_cast<size_t>(space - cmdLine) : strlen(cmdLine);
        zq::CopyString(className, std::string_view(cmdLine, length));
        if (space) title = space + 1;
    }
    WNDCLASS wc{};
    wc.lpfnWndProc = PeerProc;
    wc.hInstance = instance;
    wc.lpszClassName = className;
    wc.lpszMenuName = MAKEINTRESOURCE(1);
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    if (!RegisterClass(&wc)) return 1;
    // Made straight into another program's window when asked to, as an applet started by
    // the rack makes itself.
    const char* hostClass = getenv(PEER_HOST_VARIABLE);
    peer.host = hostClass ? FindWindow(hostClass, nullptr) : HWND();
    if (peer.host)
        peer.main = CreateWindow(className, title, WS_CHILD, 8, 3, 160, 60, peer.host, HMENU(PEER_DOCKED_ID),
                                 instance, nullptr);
    else
        peer.main = CreateWindow(className, title, WS_OVERLAPPEDWINDOW, 40, 40, 300, 200, HWND(), HMENU(),
                                 instance, nullptr);
    if (!peer.main) return 1;
    // New children go on top: the first edit, made last, is the first child and the
    // first in the Tab order.
    CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 10, 34, 120, 22, peer.main,
                 HMENU(PEER_EDIT2_ID), instance, nullptr);
    CreateWindow("EDIT", "child text", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 10, 10, 120, 22, peer.main,
                 HMENU(PEER_EDIT_ID), instance, nullptr);
    ShowWindow(peer.main, cmdShow);
    UpdateWindow(peer.main);
    MSG msg;
    while (GetMessage(&msg, HWND(), 0, 0)) {
        // Tab and the arrows move between its edit fields, docked or not.
        if (IsDialogMessage(peer.main, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}
