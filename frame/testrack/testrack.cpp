// The test rack: a small stand-in of the rack host, with the rack's side of the rack-unit
// protocol, so that applets on the frame can be docked and driven before the real rack
// exists. Its window has the rack's class; at its start it docks the units that run
// (RACKMSG_DOCK) and starts the test unit in slot 0 when it does not run, which then
// creates itself inside. It stacks the units below a strip, forwards its one-second tick,
// passes its Full Size and Save Preferences settings on, shows a unit's menu selection in
// its strip, hides a unit on its power button, and closes the units with itself.
#include <windows.h>

#include <cstdio>

#include "frame/rackunit.h"
#include "testrack_ids.h"

namespace {

using zq::frame::kUnitSlots;
using zq::frame::UnitChildId;

constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr int kStripHeight = 38;
constexpr int kStackedSlots = 4;  // the clock (slot 4) would live in the strip

struct Rack {
    HINSTANCE instance;
    HWND main;
    bool present[UNIT_SLOTS] = {};
    bool shown[UNIT_SLOTS] = {true, true, true, true, true};
    bool fullSize = true;
    bool saveOnExit = true;
    int selected = -1;
};
Rack g_rack;

HWND UnitWindow(int slot) { return GetDlgItem(g_rack.main, UnitChildId(slot)); }

void ShowStrip() {
    char text[96];
    const char* name = g_rack.selected >= 0 ? kUnitSlots[g_rack.selected].className : "none";
    std::snprintf(text, sizeof text, "Test Rack - selected: %s", name);
    SetDlgItemText(g_rack.main, IDC_RACK_LABEL, text);
}

// The units from the strip down, each at its own height; the window fits around them.
void Layout() {
    int y = kStripHeight;
    for (int slot = 0; slot < kStackedSlots; ++slot) {
        const HWND unit = UnitWindow(slot);
        if (!unit) continue;
        SetWindowPos(unit, HWND(), 0, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (g_rack.shown[slot]) {
            RECT r;
            GetWindowRect(unit, &r);
            y += r.bottom - r.top;
        }
        ShowWindow(unit, g_rack.shown[slot] ? SW_SHOW : SW_HIDE);
    }
    RECT r{0, 0, g_rack.fullSize ? 632 : 352, y};
    AdjustWindowRect(&r, kStyle, TRUE);
    SetWindowPos(g_rack.main, HWND(), 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SendToUnits(UINT message, WPARAM wParam) {
    for (int slot = 0; slot < UNIT_SLOTS; ++slot)
        if (const HWND unit = UnitWindow(slot)) SendMessage(unit, message, wParam, 0);
}

void ApplyFullSize() {
    for (int slot = 0; slot < kStackedSlots; ++slot)
        if (const HWND unit = UnitWindow(slot))
            SendMessage(unit, WM_COMMAND, g_rack.fullSize ? IDM_FULLSIZE_ON : IDM_FULLSIZE_OFF, 0);
    Layout();
}

void LaunchAndDock() {
    for (int slot = 0; slot < UNIT_SLOTS; ++slot) {
        const HWND running = FindWindow(kUnitSlots[slot].className, nullptr);
        if (running && SendMessage(running, RACKMSG_DOCK, static_cast<WPARAM>(g_rack.main), 0)) {
            g_rack.present[slot] = true;
            ShowWindow(running, SW_SHOWNORMAL);
            continue;
        }
        // Only the test unit is started; other applets join when they run already.
        if (slot == UNIT_SLOT_DISCDK) g_rack.present[slot] = WinExec(TESTRACK_UNIT_PROGRAM, SW_HIDE) >= 32;
    }
}

void ToggleUnit(int slot) {
    if (slot < 0 || slot >= kStackedSlots || !g_rack.present[slot]) return;
    g_rack.shown[slot] = !g_rack.shown[slot];
    Layout();
    if (const HWND unit = UnitWindow(slot)) {
        SendMessage(unit, RACKMSG_VISIBLE, g_rack.shown[slot] ? 1 : 0, 0);
        ShowWindow(unit, g_rack.shown[slot] ? SW_SHOW : SW_HIDE);
    }
}

void CreateStrip(HWND hwnd) {
    CreateWindow("STATIC", "Test Rack", WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 8, 11, 300, 16, hwnd,
                 HMENU(IDC_RACK_LABEL), g_rack.instance, nullptr);
    CreateWindow("BUTTON", "&Unit", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 320, 7, 60, 24, hwnd,
                 HMENU(UNIT_SHOW_COMMAND_BASE + UNIT_SLOT_DISCDK), g_rack.instance, nullptr);
    CreateWindow("BUTTON", "&Full", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 386, 7, 60, 24, hwnd,
                 HMENU(IDM_FULLSIZE), g_rack.instance, nullptr);
}

LRESULT OnCreate(HWND hwnd) {
    g_rack.main = hwnd;
    CreateStrip(hwnd);
    SetTimer(hwnd, TIMER_TICK, 1000, nullptr);
    LaunchAndDock();
    ApplyFullSize();
    SendToUnits(WM_COMMAND, g_rack.saveOnExit ? IDM_SAVEONEXIT_ON : IDM_SAVEONEXIT_OFF);
    Layout();
    ShowStrip();
    return 0;
}

// The selected unit's commands go to it, as they would from its own menu.
bool IsUnitCommand(UINT command) {
    return command == IDM_COLOR || command == IDM_ABOUT || command == IDM_HELPINDEX ||
           command == IDM_HELPONHELP || command == IDM_WIDGCOMMAND;
}

void OnCommand(HWND hwnd, UINT command) {
    if (command >= UNIT_MENU_COMMAND_BASE && command < UNIT_MENU_COMMAND_BASE + UNIT_SLOTS) {
        g_rack.selected = static_cast<int>(command - UNIT_MENU_COMMAND_BASE);
        ShowStrip();
        return;
    }
    if (command >= UNIT_SHOW_COMMAND_BASE && command < UNIT_SHOW_COMMAND_BASE + UNIT_SLOTS) {
        ToggleUnit(static_cast<int>(command - UNIT_SHOW_COMMAND_BASE));
        return;
    }
    switch (command) {
    case IDM_FULLSIZE:
        g_rack.fullSize = !g_rack.fullSize;
        ApplyFullSize();
        return;
    case IDM_SAVEONEXIT:
        g_rack.saveOnExit = !g_rack.saveOnExit;
        SendToUnits(WM_COMMAND, g_rack.saveOnExit ? IDM_SAVEONEXIT_ON : IDM_SAVEONEXIT_OFF);
        return;
    case IDM_EXIT: PostMessage(hwnd, WM_CLOSE, 0, 0); return;
    case IDM_RACK_LAYOUT: Layout(); return;
    default: break;
    }
    if (IsUnitCommand(command)) {
        const int slot = g_rack.selected >= 0 ? g_rack.selected : UNIT_SLOT_DISCDK;
        if (const HWND unit = UnitWindow(slot)) PostMessage(unit, WM_COMMAND, command, 0);
    }
}

void OnInitMenu(HMENU menu) {
    CheckMenuItem(menu, IDM_FULLSIZE, MF_BYCOMMAND | (g_rack.fullSize ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(menu, IDM_SAVEONEXIT, MF_BYCOMMAND | (g_rack.saveOnExit ? MF_CHECKED : MF_UNCHECKED));
}

void PaintStrip(HWND hwnd) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    const HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    const HGDIOBJ old = SelectObject(dc, GetStockObject(WHITE_PEN));
    MoveTo(dc, 0, 35);
    LineTo(dc, 0, 0);
    LineTo(dc, r.right, 0);
    SelectObject(dc, shadow);
    MoveTo(dc, 0, 35);
    LineTo(dc, r.right - 1, 35);
    LineTo(dc, r.right - 1, 0);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveTo(dc, 0, 36);
    LineTo(dc, r.right, 36);
    MoveTo(dc, 0, 37);
    LineTo(dc, r.right, 37);
    SelectObject(dc, old);
    DeleteObject(shadow);
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK RackProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate(hwnd);
    case WM_COMMAND: OnCommand(hwnd, wParam); return 0;
    case WM_INITMENU: OnInitMenu(HMENU(wParam)); return 0;
    case WM_TIMER:
        // Every unit gets the tick; the bus drops it when one is waiting there still.
        for (int slot = 0; slot < UNIT_SLOTS; ++slot)
            if (const HWND unit = UnitWindow(slot)) PostMessage(unit, WM_TIMER, TIMER_TICK, 0);
        return 0;
    case WM_PAINT: PaintStrip(hwnd); return 0;
    case WM_CTLCOLOR:
        if (HIWORD(lParam) == CTLCOLOR_STATIC || HIWORD(lParam) == CTLCOLOR_BTN) {
            SetBkColor(HDC(wParam), GetSysColor(COLOR_BTNFACE));
            return static_cast<LRESULT>(static_cast<WORD>(HBRUSH(GetStockObject(LTGRAY_BRUSH))));
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CLOSE:
        SendToUnits(RACKMSG_CLOSING, 0);
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        SendToUnits(WM_CLOSE, 0);
        KillTimer(hwnd, TIMER_TICK);
        PostQuitMessage(0);
        return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

int PASCAL WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int cmdShow) {
    if (const HWND running = FindWindow(RACK_CLASS, nullptr)) {
        BringWindowToTop(running);
        return 0;
    }
    zq::frame::RegisterRackMessageParams();
    g_rack.instance = instance;
    WNDCLASS wc{};
    wc.lpfnWndProc = RackProc;
    wc.cbWndExtra = 30;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.hbrBackground = HBRUSH(GetStockObject(LTGRAY_BRUSH));
    wc.lpszMenuName = MAKEINTRESOURCE(1);
    wc.lpszClassName = RACK_CLASS;
    if (!RegisterClass(&wc)) return 0;
    RECT r{0, 0, 632, kStripHeight};
    AdjustWindowRect(&r, kStyle, TRUE);
    const HWND main = CreateWindow(RACK_CLASS, "Test Rack", kStyle, CW_USEDEFAULT, CW_USEDEFAULT, r.right - r.left,
                                   r.bottom - r.top, HWND(), HMENU(), instance, nullptr);
    if (!main) return 0;
    ShowWindow(main, cmdShow);
    UpdateWindow(main);
    // A unit started at creation may have made its window only now: lay out once more.
    PostMessage(main, WM_COMMAND, IDM_RACK_LAYOUT, 0);
    MSG msg;
    while (GetMessage(&msg, HWND(), 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}
