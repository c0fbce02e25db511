// The docking demo's unit: a small window with an edit field, an Add button, a list and
// a status line, and a Unit menu (its menu bar when alone, the host's Unit menu when
// docked, and a popup at a right click either way). Started alone it is a top-level
// window; it docks into a running host when the host asks (DemoDockMessage), and creates
// itself docked when it finds the host at its start (demo_dock.h).
#include <ctype.h>
#include <stdio.h>

#include "demo_dock.h"

namespace {

constexpr DWORD kAloneStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

struct Unit {
    HINSTANCE instance;
    HWND main;
    HWND host;   // the window it is docked into; NULL while alone
    HMENU menu;  // menu 1: the menu bar while alone, the popup at a right click
    bool upper = false;
    int items = 0;
};
Unit g_unit;

void ShowStatus(HWND hwnd, const char* last) {
    char text[96];
    if (last) snprintf(text, sizeof text, "%d items, last %s", g_unit.items, last);
    else snprintf(text, sizeof text, "%d items", g_unit.items);
    SetDlgItemText(hwnd, IDC_UNIT_STATUS, text);
}

void AddFieldText(HWND hwnd) {
    char text[64];
    GetDlgItemText(hwnd, IDC_UNIT_FIELD, text, sizeof text);
    if (!text[0]) return;
    if (g_unit.upper)
        for (char* c = text; *c; ++c) *c = static_cast<char>(toupper(static_cast<unsigned char>(*c)));
    SendDlgItemMessage(hwnd, IDC_UNIT_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    ++g_unit.items;
    ShowStatus(hwnd, text);
    SetDlgItemText(hwnd, IDC_UNIT_FIELD, "");
    SetFocus(GetDlgItem(hwnd, IDC_UNIT_FIELD));
}

// New windows go on top of their siblings: each control goes below the ones before it,
// so that Tab visits them in this order.
void Control(HWND parent, const char* className, const char* text, DWORD style, RECT r, int id) {
    const HWND c = CreateWindow(className, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right, r.bottom,
                                parent, HMENU(id), g_unit.instance, nullptr);
    SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Rectangles as left, top, width, height.
void CreateControls(HWND hwnd) {
    Control(hwnd, "STATIC", "&Text:", 0, {8, 11, 40, 16}, -1);
    Control(hwnd, "EDIT", "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, {50, 8, 160, 22}, IDC_UNIT_FIELD);
    Control(hwnd, "BUTTON", "&Add", WS_TABSTOP | BS_DEFPUSHBUTTON, {220, 8, 72, 22}, IDM_UNIT_ADD);
    Control(hwnd, "LISTBOX", "", WS_BORDER | WS_VSCROLL | WS_TABSTOP, {8, 38, 284, 56}, IDC_UNIT_LIST);
    Control(hwnd, "STATIC", "", 0, {8, 99, 284, 16}, IDC_UNIT_STATUS);
    ShowStatus(hwnd, nullptr);
}

// Into the host's window: the docking handler, in the order the suite's units keep.
LRESULT Dock(HWND hwnd, HWND host) {
    if (g_unit.host) return 1;
    ShowWindow(hwnd, SW_HIDE);
    SetMenu(hwnd, HMENU());
    SetWindowLong(hwnd, GWL_STYLE, WS_CHILD | WS_CLIPCHILDREN);
    SetWindowLong(hwnd, GWL_EXSTYLE, 0);
    SetWindowWord(hwnd, GWW_ID, DEMO_UNIT_ID);
    if (!SetParent(hwnd, host)) return 0;
    g_unit.host = host;
    // The host places and shows it.
    return 1;
}

// A popup of the Unit menu at a right click, where the click was on the screen.
void OpenPopup(HWND hwnd, LPARAM lParam) {
    POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(hwnd, &at);
    TrackPopupMenu(GetSubMenu(g_unit.menu, 0), TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd, nullptr);
}

void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    // A raised edge, so that the unit stands out in its host.
    HPEN white = static_cast<HPEN>(GetStockObject(WHITE_PEN));
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ old = SelectObject(dc, white);
    MoveTo(dc, 0, r.bottom - 1);
    LineTo(dc, 0, 0);
    LineTo(dc, r.right - 1, 0);
    SelectObject(dc, shadow);
    LineTo(dc, r.right - 1, r.bottom - 1);
    LineTo(dc, 0, r.bottom - 1);
    SelectObject(dc, old);
    DeleteObject(shadow);
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK UnitProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == DemoDockMessage() && message) return Dock(hwnd, HWND(wParam));
    switch (message) {
    case WM_CREATE: CreateControls(hwnd); return 0;
    case WM_SETFOCUS: SetFocus(GetDlgItem(hwnd, IDC_UNIT_FIELD)); return 0;
    case DM_GETDEFID: return MAKELONG(IDM_UNIT_ADD, DC_HASDEFID);
    case WM_INITMENU:
        // Its own menu, or the host's Unit menu while docked: the same items.
        CheckMenuItem(HMENU(wParam), IDM_UNIT_UPPER, MF_BYCOMMAND | (g_unit.upper ? MF_CHECKED : MF_UNCHECKED));
        return 0;
    case WM_COMMAND:
        switch (wParam) {
        case IDOK:
        case IDM_UNIT_ADD: AddFieldText(hwnd); return 0;
        case IDM_UNIT_CLEAR:
            SendDlgItemMessage(hwnd, IDC_UNIT_LIST, LB_RESETCONTENT, 0, 0);
            g_unit.items = 0;
            ShowStatus(hwnd, nullptr);
            return 0;
        case IDM_UNIT_UPPER: g_unit.upper = !g_unit.upper; return 0;
        case IDM_UNIT_EXIT: DestroyWindow(hwnd); return 0;
        default: return 0;
        }
    case WM_RBUTTONDOWN: OpenPopup(hwnd, lParam); return 0;
    case WM_CTLCOLOR: return DemoFaceColors(hwnd, wParam, lParam);
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int cmdShow) {
    g_unit.instance = instance;
    const HWND host = FindWindow(DEMO_HOST_CLASS, nullptr);
    // One unit at a time: a second start brings the first one forward.
    if (const HWND running = host ? GetDlgItem(host, DEMO_UNIT_ID) : FindWindow(DEMO_UNIT_CLASS, nullptr)) {
        BringWindowToTop(host ? host : running);
        return 0;
    }
    if (!previous) {
        WNDCLASS wc{};
        wc.lpfnWndProc = UnitProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
        wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
        wc.lpszClassName = DEMO_UNIT_CLASS;
        if (!RegisterClass(&wc)) return 0;
    }
    DemoDockMessage();
    g_unit.menu = LoadMenu(instance, MAKEINTRESOURCE(1));
    if (host) {
        g_unit.host = host;
        g_unit.main = CreateWindow(DEMO_UNIT_CLASS, "Demo Unit", WS_CHILD | WS_CLIPCHILDREN, 0, DEMO_STRIP_HEIGHT,
                                   DEMO_UNIT_WIDTH, DEMO_UNIT_HEIGHT, host, HMENU(DEMO_UNIT_ID), instance, nullptr);
    } else {
        RECT r{0, 0, DEMO_UNIT_WIDTH, DEMO_UNIT_HEIGHT};
        AdjustWindowRect(&r, kAloneStyle, TRUE);
        g_unit.main = CreateWindow(DEMO_UNIT_CLASS, "Demo Unit", kAloneStyle | WS_CLIPCHILDREN, CW_USEDEFAULT,
                                   CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, HWND(), HMENU(), instance,
                                   nullptr);
        if (g_unit.main) SetMenu(g_unit.main, g_unit.menu);
    }
    if (!g_unit.main) return 0;
    ShowWindow(g_unit.main, cmdShow);
    UpdateWindow(g_unit.main);
    if (host) PostMessage(host, WM_COMMAND, DEMO_UNIT_READY, 0);

    MSG msg;
    while (GetMessage(&msg, HWND(), 0, 0)) {
        // Tab, the arrows and Enter between its controls, docked or not.
        if (IsDialogMessage(g_unit.main, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // Alone, the menu went with the window, whose menu bar it was.
    if (g_unit.host) DestroyMenu(g_unit.menu);
    return static_cast<int>(msg.wParam);
}
