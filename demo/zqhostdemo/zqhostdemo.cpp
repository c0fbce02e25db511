// The docking demo's host: a window with a strip at the top (a button that shows and
// hides the unit, and a label) and below it the place where the unit demo docks. At its
// start it docks a running unit (FindWindow, then the docking message) or starts one,
// which creates itself inside (demo_dock.h). Its Unit menu passes the unit's commands on;
// the unit sets their check marks. Closing the host ends the docked unit with it.
#include "../zqunitdemo/demo_dock.h"

namespace {

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

struct Host {
    HINSTANCE instance;
    HWND main;
    bool unitShown = true;
};
Host g_host;

HWND Unit() { return GetDlgItem(g_host.main, DEMO_UNIT_ID); }

// The unit under the strip, shown or hidden, and the window's height to fit.
void Layout() {
    const HWND unit = Unit();
    if (unit) {
        SetWindowPos(unit, HWND(), 0, DEMO_STRIP_HEIGHT, DEMO_UNIT_WIDTH, DEMO_UNIT_HEIGHT,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(unit, g_host.unitShown ? SW_SHOW : SW_HIDE);
    }
    SetDlgItemText(g_host.main, IDC_HOST_BUTTON, !unit ? "Missing!" : g_host.unitShown ? "Hide &unit" : "Show &unit");
    RECT r{0, 0, DEMO_UNIT_WIDTH, DEMO_STRIP_HEIGHT + (unit && g_host.unitShown ? DEMO_UNIT_HEIGHT : 0)};
    AdjustWindowRect(&r, kStyle, TRUE);
    SetWindowPos(g_host.main, HWND(), 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DockOrStartUnit() {
    const HWND running = FindWindow(DEMO_UNIT_CLASS, nullptr);
    if (running && SendMessage(running, DemoDockMessage(), WPARAM(g_host.main), 0)) {
        Layout();
        return;
    }
    // It finds this window and creates itself inside, then says so (DEMO_UNIT_READY).
    if (WinExec(DEMO_UNIT_PROGRAM, SW_SHOW) < 32) Layout();
}

void InitMenu(HMENU menu) {
    const HWND unit = Unit();
    CheckMenuItem(menu, IDM_HOST_SHOWUNIT, MF_BYCOMMAND | (g_host.unitShown ? MF_CHECKED : MF_UNCHECKED));
    const UINT enable = MF_BYCOMMAND | (unit ? MF_ENABLED : MF_GRAYED);
    for (UINT id : {IDM_UNIT_ADD, IDM_UNIT_CLEAR, IDM_UNIT_UPPER, IDM_HOST_SHOWUNIT}) EnableMenuItem(menu, id, enable);
    // The unit checks its own items in this menu, while this program waits.
    if (unit) SendMessage(unit, WM_INITMENU, WPARAM(menu), 0);
}

void PaintStrip(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    const int bottom = DEMO_STRIP_HEIGHT - 3;
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ old = SelectObject(dc, GetStockObject(WHITE_PEN));
    MoveTo(dc, 0, bottom);
    LineTo(dc, 0, 0);
    LineTo(dc, r.right, 0);
    SelectObject(dc, shadow);
    MoveTo(dc, 0, bottom);
    LineTo(dc, r.right - 1, bottom);
    LineTo(dc, r.right - 1, 0);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveTo(dc, 0, bottom + 1);
    LineTo(dc, r.right, bottom + 1);
    SelectObject(dc, old);
    DeleteObject(shadow);
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        CreateWindow("BUTTON", "Missing!", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 8, 7, 90, 22, hwnd,
                     HMENU(IDC_HOST_BUTTON), g_host.instance, nullptr);
        CreateWindow("STATIC", "Demo Host", WS_CHILD | WS_VISIBLE, 110, 10, 180, 16, hwnd, HMENU(IDC_HOST_LABEL),
                     g_host.instance, nullptr);
        return 0;
    case WM_INITMENU: InitMenu(HMENU(wParam)); return 0;
    case WM_COMMAND:
        if (wParam >= IDM_UNIT_FIRST && wParam <= IDM_UNIT_LAST) {
            if (const HWND unit = Unit()) PostMessage(unit, WM_COMMAND, wParam, 0);
            return 0;
        }
        switch (wParam) {
        case IDC_HOST_BUTTON:
        case IDM_HOST_SHOWUNIT:
            g_host.unitShown = !g_host.unitShown;
            Layout();
            return 0;
        case DEMO_UNIT_READY: Layout(); return 0;
        case IDM_HOST_EXIT: DestroyWindow(hwnd); return 0;
        default: return 0;
        }
    case WM_CTLCOLOR: return DemoFaceColors(hwnd, wParam, lParam);
    case WM_PAINT: PaintStrip(hwnd); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int cmdShow) {
    if (const HWND running = FindWindow(DEMO_HOST_CLASS, nullptr)) {
        BringWindowToTop(running);
        return 0;
    }
    g_host.instance = instance;
    if (!previous) {
        WNDCLASS wc{};
        wc.lpfnWndProc = HostProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
        wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
        wc.lpszMenuName = MAKEINTRESOURCE(1);
        wc.lpszClassName = DEMO_HOST_CLASS;
        if (!RegisterClass(&wc)) return 0;
    }
    DemoDockMessage();
    RECT r{0, 0, DEMO_UNIT_WIDTH, DEMO_STRIP_HEIGHT};
    AdjustWindowRect(&r, kStyle, TRUE);
    g_host.main = CreateWindow(DEMO_HOST_CLASS, "Demo Host", kStyle, CW_USEDEFAULT, CW_USEDEFAULT, r.right - r.left,
                               r.bottom - r.top, HWND(), HMENU(), instance, nullptr);
    if (!g_host.main) return 0;
    ShowWindow(g_host.main, cmdShow);
    UpdateWindow(g_host.main);
    DockOrStartUnit();

    MSG msg;
    while (GetMessage(&msg, HWND(), 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}
