// The test unit: a small applet built on the frame, standing in for a unit of the rack
// (the CD player's class and slot), so that the frame can be tried alone and docked before
// the real applets exist. Its face: a display panel with its state (standalone or docked,
// the ticks it has had, its level), a power button, a fader, a balance slider and a level
// meter on the left, and buttons beyond x = 352 that Full Size off takes away.
//
// Its own settings (section "Test Unit" of ZQTSTUNT.INI): Level and Balance, "%d".
#include <windows.h>

#include <cstdio>

#include "frame/frame.h"
#include "testunit_ids.h"
#include "widgets/zqwidg.h"

namespace {

using zq::frame::g_frame;

struct TestUnit {
    int ticks = 0;
    int level = 192;
    int balance = 128;
    bool hiddenByRack = false;
};
TestUnit g_unit;

constexpr RECT kPanel{8, 8, 208, 68};  // left, top, right, bottom

void ShowStatus(HWND hwnd) {
    char text[96];
    std::snprintf(text, sizeof text, "%s, %d ticks, level %d%s", zq::frame::IsDocked() ? "Docked" : "Standalone",
                  g_unit.ticks, g_unit.level, g_unit.hiddenByRack ? ", hidden" : "");
    SetDlgItemText(hwnd, IDC_STATUS, text);
}

// Each control goes below the ones made before it, so that z-order (and Tab) follows the
// order of creation.
HWND Control(HWND parent, const char* className, const char* text, DWORD style, int x, int y, int cx, int cy,
             int id) {
    const HWND c = CreateWindow(className, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent,
                                HMENU(static_cast<WORD>(id)), g_frame.instance, nullptr);
    SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return c;
}

void ReadOwnSettings() {
    g_unit.level = GetPrivateProfileInt(g_frame.title, "Level", 192, g_frame.settingsFile) & 0xFF;
    g_unit.balance = GetPrivateProfileInt(g_frame.title, "Balance", 128, g_frame.settingsFile) & 0xFF;
}

void SaveOwnSettings() {
    char text[16];
    wsprintfn(text, sizeof text, "%d", g_unit.level);
    WritePrivateProfileString(g_frame.title, "Level", text, g_frame.settingsFile);
    wsprintfn(text, sizeof text, "%d", g_unit.balance);
    WritePrivateProfileString(g_frame.title, "Balance", text, g_frame.settingsFile);
}

void CreateFace(HWND hwnd) {
    const HWND status = Control(hwnd, "STATIC", "", SS_LEFT | SS_NOPREFIX, 14, 48, 188, 14, IDC_STATUS);
    SendMessage(status, WM_SETFONT, static_cast<WPARAM>(g_frame.font), 0);
    Control(hwnd, "BUTTON", "&Power", BS_PUSHBUTTON | WS_TABSTOP, 8, 74, 64, 22, IDM_POWER);
    const HWND fader =
        Control(hwnd, ZQWIDG_SLIDER_V, "", WS_TABSTOP | SLS_TRACKNOTIFY, 220, 4, 47, 66, IDC_FADER);
    SendMessage(fader, SLM_SETSCALE, 7, 0);
    SendMessage(fader, SLM_SETPOS, static_cast<WPARAM>(g_unit.level), 0);
    const HWND balance =
        Control(hwnd, ZQWIDG_SLIDER_H, "", WS_TABSTOP | SLS_TRACKNOTIFY, 276, 8, 61, 18, IDC_BALANCE);
    SendMessage(balance, SLM_SETPOS, static_cast<WPARAM>(g_unit.balance), 0);
    Control(hwnd, ZQWIDG_VU_H, "", 0, 276, 40, 61, 8, IDC_METER);
    Control(hwnd, "BUTTON", "P&lay", BS_PUSHBUTTON | WS_TABSTOP, 360, 8, 72, 24, IDC_PLAY);
    Control(hwnd, "BUTTON", "&Stop", BS_PUSHBUTTON | WS_TABSTOP, 440, 8, 72, 24, IDC_STOP);
    Control(hwnd, "BUTTON", "&Color...", BS_PUSHBUTTON | WS_TABSTOP, 520, 8, 72, 24, IDM_COLOR);
    Control(hwnd, "BUTTON", "&Help", BS_PUSHBUTTON | WS_TABSTOP, 360, 40, 72, 24, IDM_HELPINDEX);
    Control(hwnd, "BUTTON", "A&bout...", BS_PUSHBUTTON | WS_TABSTOP, 440, 40, 72, 24, IDM_ABOUT);
    ShowStatus(hwnd);
}

LRESULT OnCreate(HWND hwnd) {
    zq::frame::FrameReadSettings(hwnd);
    ReadOwnSettings();
    WidgInit(g_frame.instance);
    CreateFace(hwnd);
    zq::frame::FrameFinishCreate(hwnd);
    return 0;
}

// The meter moves about the fader's level, so that each tick shows.
void OnTick(HWND hwnd) {
    ++g_unit.ticks;
    static const int swing[] = {8, 6, 7, 5, 8, 7};
    const int level = g_unit.level * swing[g_unit.ticks % 6] / 8;
    SendDlgItemMessage(hwnd, IDC_METER, VUM_SETLEVEL, static_cast<WPARAM>(level), 0);
    ShowStatus(hwnd);
}

void OnSliderChanged(HWND hwnd, int id) {
    const int position = LOWORD(SendDlgItemMessage(hwnd, id, SLM_GETPOS, 0, 0));
    if (id == IDC_FADER) g_unit.level = position;
    else g_unit.balance = position;
    ShowStatus(hwnd);
}

void PaintPanel(HWND hwnd) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(hwnd, &ps);
    const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    const HGDIOBJ oldPen = SelectObject(dc, g_frame.dimPen);
    Rectangle(dc, kPanel.left, kPanel.top, kPanel.right, kPanel.bottom);
    SelectObject(dc, g_frame.litBrush);
    SelectObject(dc, GetStockObject(NULL_PEN));
    // Three lit bars and three dim ones, as segments of a display.
    for (int i = 0; i < 6; ++i) {
        SelectObject(dc, i < 3 ? g_frame.litBrush : g_frame.dimBrush);
        Rectangle(dc, 150 + i * 8, 16, 150 + i * 8 + 6, 36);
    }
    const HGDIOBJ oldFont = SelectObject(dc, g_frame.font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, g_frame.displayColor);
    TextOut(dc, 16, 14, "TEST UNIT", 9);
    SetTextColor(dc, g_frame.dimColor);
    TextOut(dc, 16, 28, g_frame.title, lstrlen(g_frame.title));
    SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    EndPaint(hwnd, &ps);
}

LRESULT OnControlColor(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    const HDC dc = HDC(wParam);
    if (GetDlgCtrlID(HWND(LOWORD(lParam))) == IDC_STATUS) {
        SetTextColor(dc, g_frame.displayColor);
        SetBkColor(dc, RGB(0, 0, 0));
        return static_cast<LRESULT>(static_cast<WORD>(HBRUSH(GetStockObject(BLACK_BRUSH))));
    }
    (void)hwnd;
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    return static_cast<LRESULT>(static_cast<WORD>(HBRUSH(GetStockObject(LTGRAY_BRUSH))));
}

LRESULT OnCommand(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if ((wParam == IDC_FADER || wParam == IDC_BALANCE) && HIWORD(lParam) == SLN_CHANGED) {
        OnSliderChanged(hwnd, wParam);
        return 0;
    }
    if (wParam == IDC_PLAY || wParam == IDC_STOP) return 0;
    return zq::frame::FrameDefProc(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK TestUnitProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate(hwnd);
    case WM_TIMER:
        if (wParam == TIMER_TICK) OnTick(hwnd);
        return 0;
    case WM_COMMAND: return OnCommand(hwnd, message, wParam, lParam);
    case RACKMSG_VISIBLE:
        g_unit.hiddenByRack = wParam == 0;
        ShowStatus(hwnd);
        return 1;
    case WM_PAINT: PaintPanel(hwnd); return 0;
    case WM_CTLCOLOR: return OnControlColor(hwnd, wParam, lParam);
    case WM_DESTROY:
        zq::frame::FrameShutdown(hwnd);
        PostQuitMessage(0);
        return 0;
    default: return zq::frame::FrameDefProc(hwnd, message, wParam, lParam);
    }
}

// The frame's table for this unit: a player's frame (the same forms and sizes).
const zq::frame::AppletTable kTestUnitTable = {
    .slot = UNIT_SLOT_DISCDK,
    .className = TESTUNIT_CLASS,
    .classStyle = 0,
    .classExtraBytes = 30,
    .classIcon = true,
    .classBackground = LTGRAY_BRUSH,
    .windowProc = TestUnitProc,
    .exStyle = 0,
    .dockedPosition = {0, 0},
    .dockedSize = {632, 100},
    .dockedSizeAddsBars = true,
    .standalonePosition = {CW_USEDEFAULT, 0},
    .standaloneSize = {632, 100},
    .standaloneSizeAddsBars = true,
    .dockedShowsItself = false,
    .enlargesQueue = true,
    .dialogKeys = true,
    .mouseActivateNoDefault = true,
    .standaloneTimerMs = 1000,
    .exitBy = zq::frame::EndBy::Destroy,
    .powerBy = zq::frame::EndBy::PostExit,
    .hasPower = true,
    .endsOnEndSession = true,
    .fullSize = zq::frame::FullSizeRule::Player,
    .forms = {"%d %d %d", "%d", "%d", "%d, %d"},
    .colorReadLimit = 300,
    .colorMissingIsDefault = false,
    .readsLongNames = true,
    .readsMixerFile = true,
    .volumeControlsString = IDS_VOLUME_CONTROLS,
    .topmostKey = nullptr,
    .topmostStandaloneOnly = false,
    .topmostCommand = 0,
    .topmostMenuString = 0,
    .positionNoActivate = true,
    .positionKeptWhileMinimized = false,
    .defaultFocusId = IDC_PLAY,
    .colorObjects = {.pens = true, .brushes = true, .fontHeight = -9, .fontWeight = 400},
};

const zq::frame::AppletHooks kTestUnitHooks = {
    .beforeCreate = nullptr,
    .afterCreate = nullptr,
    .saveOwnSettings = SaveOwnSettings,
    .colorChanged = [] {
        SendDlgItemMessage(g_frame.main, IDC_STATUS, WM_SETFONT, static_cast<WPARAM>(g_frame.font), TRUE);
    },
    .docked = [](HWND main) { ShowStatus(main); },
};

}  // namespace

int PASCAL WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int cmdShow) {
    return zq::frame::RunApplet(kTestUnitTable, kTestUnitHooks, instance, commandLine, cmdShow);
}
