// The dialog demo: a main window with a menu bar and accelerators, a settings dialog with
// every kind of control, and a message box. `zqdlgdemo OUT_DIR` plays a scripted session
// against itself — keys and clicks injected as a user would type and click — writes
// pictures of the windows into OUT_DIR and ends with 0 when every control did what the
// input asked. Without an argument it waits for a real user.
#include <cstdio>

#include "demo.h"
#include "zq/bounded.h"
#include "zqdlgdemo.h"

namespace dlgdemo {

DemoState g_demo;

namespace {

const char* const kTunes[] = {"Westminster", "Cuckoo", "Birdsong", "Bells", "Gong", "Marimba"};
const char* const kDevices[] = {"Speaker", "Line out", "Headphones"};
const char* const kVolumes[] = {"25", "50", "75", "100"};
const char* const kRepeats[] = {"once", "daily", "weekly"};
constexpr UINT kSnoozeLimit = 60;

// ---- the settings dialog
void FillSettings(HWND dlg, const Settings& s) {
    SetDlgItemText(dlg, IDC_NAME, s.name);
    CheckRadioButton(dlg, IDC_ONCE, IDC_WEEKLY, IDC_ONCE + s.repeat);
    CheckDlgButton(dlg, IDC_SOUND, s.sound);
    CheckDlgButton(dlg, IDC_SPEAK, s.speak);
    for (const char* tune : kTunes) SendDlgItemMessage(dlg, IDC_TUNES, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(tune));
    if (s.firstTune >= 0) SendDlgItemMessage(dlg, IDC_TUNES, LB_SETSEL, TRUE, s.firstTune);
    for (const char* device : kDevices)
        SendDlgItemMessage(dlg, IDC_DEVICE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(device));
    SendDlgItemMessage(dlg, IDC_DEVICE, CB_SETCURSEL, s.device, 0);
    for (const char* volume : kVolumes)
        SendDlgItemMessage(dlg, IDC_VOLUME, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(volume));
    SetDlgItemText(dlg, IDC_VOLUME, s.volume);
    SetDlgItemInt(dlg, IDC_SNOOZE, s.snooze, FALSE);
}

// Reads the dialog back; false (and the focus on the field) when a field is wrong.
bool ReadSettings(HWND dlg, Settings& s) {
    BOOL ok = FALSE;
    const UINT snooze = GetDlgItemInt(dlg, IDC_SNOOZE, &ok, FALSE);
    if (!ok || snooze < 1 || snooze > kSnoozeLimit) {
        MessageBox(dlg, "Snooze for a number of minutes from 1 to 60.", "Demo Settings", MB_OK | MB_ICONEXCLAMATION);
        SetFocus(GetDlgItem(dlg, IDC_SNOOZE));
        SendDlgItemMessage(dlg, IDC_SNOOZE, EM_SETSEL, 0, MAKELPARAM(0, -1));
        return false;
    }
    s.snooze = snooze;
    GetDlgItemText(dlg, IDC_NAME, s.name, sizeof s.name);
    for (int i = 0; i < 3; ++i)
        if (IsDlgButtonChecked(dlg, IDC_ONCE + i)) s.repeat = i;
    s.sound = IsDlgButtonChecked(dlg, IDC_SOUND) != 0;
    s.speak = IsDlgButtonChecked(dlg, IDC_SPEAK) != 0;
    s.tunesChosen = static_cast<int>(SendDlgItemMessage(dlg, IDC_TUNES, LB_GETSELCOUNT, 0, 0));
    int first = -1;
    SendDlgItemMessage(dlg, IDC_TUNES, LB_GETSELITEMS, 1, reinterpret_cast<LPARAM>(&first));
    s.firstTune = s.tunesChosen > 0 ? first : -1;
    s.device = static_cast<int>(SendDlgItemMessage(dlg, IDC_DEVICE, CB_GETCURSEL, 0, 0));
    GetDlgItemText(dlg, IDC_VOLUME, s.volume, sizeof s.volume);
    return true;
}

BOOL CALLBACK SettingsProc(HWND dlg, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            FillSettings(dlg, g_demo.settings);
            return TRUE;  // the focus goes to the name field
        case WM_COMMAND:
            if (wParam == IDOK) {
                if (ReadSettings(dlg, g_demo.settings)) EndDialog(dlg, IDOK);
                return TRUE;
            }
            if (wParam == IDCANCEL) {
                EndDialog(dlg, IDCANCEL);
                return TRUE;
            }
            return FALSE;
    }
    return FALSE;
}

// ---- the main window
void OnPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    SetBkMode(dc, TRANSPARENT);
    const Settings& s = g_demo.settings;
    char line[128];
    int y = 12;
    auto say = [&](int length) {
        TextOut(dc, 12, y, line, length);
        y += 18;
    };
    say(wsprintf(line, "Name: %s, repeat %s", s.name, kRepeats[s.repeat]));
    say(wsprintf(line, "Sound %s, speak the time %s, %s", s.sound ? "on" : "off", s.speak ? "on" : "off",
                 g_demo.loud ? "loud" : "soft"));
    say(wsprintf(line, "Tunes chosen: %d, device: %s", s.tunesChosen, s.device >= 0 ? kDevices[s.device] : "none"));
    say(wsprintf(line, "Volume %s, snooze for %u min", s.volume, s.snooze));
    EndPaint(hwnd, &ps);
}

void OnInitMenu(HMENU menu) {
    CheckMenuItem(menu, IDM_LOUD, MF_BYCOMMAND | (g_demo.loud ? MF_CHECKED : MF_UNCHECKED));
}

void OnCommand(HWND hwnd, WPARAM command) {
    switch (command) {
        case IDM_SETTINGS:
            g_demo.settingsResult = DialogBox(g_demo.instance, MAKEINTRESOURCE(IDD_SETTINGS), hwnd, SettingsProc);
            InvalidateRect(hwnd, nullptr, TRUE);
            return;
        case IDM_LOUD:
            g_demo.loud = !g_demo.loud;
            InvalidateRect(hwnd, nullptr, TRUE);
            return;
        case IDM_ABOUT:
            g_demo.aboutAnswer = MessageBox(hwnd, "Dialog demo of the Tunestack platform.\nShow the tips next time?",
                                            "About", MB_YESNO | MB_ICONQUESTION);
            return;
        case IDM_EXIT: DestroyWindow(hwnd); return;
    }
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: OnPaint(hwnd); return 0;
        case WM_INITMENU: OnInitMenu(HMENU(static_cast<WORD>(wParam))); return 0;
        case WM_COMMAND: OnCommand(hwnd, wParam); return 0;
        case WM_ENTERIDLE:
            if (SessionRunning())
                SessionIdle(wParam == MSGF_MENU ? Place::Menu : Place::Dialog, HWND(LOWORD(lParam)));
            return 0;
        case WM_DESTROY:
            PostQuitMessage(SessionRunning() ? SessionResult() : 0);
            return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

bool CreateMainWindow(HINSTANCE instance, int cmdShow) {
    WNDCLASS wc{};
    wc.lpfnWndProc = MainProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIcon(HINSTANCE(), IDI_APPLICATION);
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = "ZQ:DlgDemo";
    if (!RegisterClass(&wc)) return false;
    g_demo.main = CreateWindow("ZQ:DlgDemo", "Dialog Demo", WS_OVERLAPPEDWINDOW, 40, 40, 420, 160, HWND(),
                               LoadMenu(instance, MAKEINTRESOURCE(IDM_MAIN)), instance, nullptr);
    if (!g_demo.main) return false;
    ShowWindow(g_demo.main, cmdShow);
    UpdateWindow(g_demo.main);
    return true;
}

}  // namespace
}  // namespace dlgdemo

int PASCAL WinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int cmdShow) {
    using namespace dlgdemo;
    g_demo.instance = instance;
    g_demo.accelerators = LoadAccelerators(instance, MAKEINTRESOURCE(IDA_MAIN));
    if (!g_demo.accelerators || !CreateMainWindow(instance, cmdShow)) {
        std::fprintf(stderr, "zqdlgdemo: cannot create the main window\n");
        return 1;
    }
    if (cmdLine && *cmdLine) StartSession(cmdLine);
    MSG msg;
    for (;;) {
        if (SessionRunning() && !PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE)) SessionIdle(Place::MainLoop, HWND());
        if (!GetMessage(&msg, HWND(), 0, 0)) break;
        if (TranslateAccelerator(g_demo.main, g_demo.accelerators, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}
