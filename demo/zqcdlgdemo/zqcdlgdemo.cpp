// The common dialogs demo: a main window whose menu opens a file through the Open dialog,
// loads one through the program's own "Load File" template with a hook that previews the
// file selected, saves through Save As and chooses the window's colour. `zqcdlgdemo
// OUT_DIR` plays a scripted session against itself — keys and clicks injected as a user
// would make them — writes pictures of the dialogs into OUT_DIR and ends with 0 when each
// dialog did what the input asked. Without an argument it waits for a real user.
#include <cstdio>
#include <cstring>

#include "demo.h"
#include "zq/bounded.h"
#include "zqcdlgdemo.h"

namespace cdlgdemo {

DemoState g_demo;

namespace {

constexpr char kFilter[] = "Wave Files (*.wav)\0*.wav\0Text Files (*.txt)\0*.txt\0All Files (*.*)\0*.*\0";

// What every file dialog of the demo shares; each use adds its flags.
OPENFILENAME CommonSetUp(HWND owner, char* file, DWORD size) {
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.hInstance = g_demo.instance;
    ofn.lpstrFilter = kFilter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = size;
    ofn.lpstrDefExt = "wav";
    return ofn;
}

// ---- the "Load File" hook: the Preview box, and the name of each file selected while it
// is checked. It leaves every message to the dialog as well.
void ShowPreview(HWND dlg) {
    const int chosen = static_cast<int>(SendDlgItemMessage(dlg, lst1, LB_GETCURSEL, 0, 0));
    char name[64] = "";
    if (chosen < 0 || SendDlgItemMessage(dlg, lst1, LB_GETTEXTLEN, chosen, 0) >= static_cast<LRESULT>(sizeof name)) return;
    SendDlgItemMessage(dlg, lst1, LB_GETTEXT, chosen, reinterpret_cast<LPARAM>(name));
    char text[96];
    wsprintf(text, "Playing %s", name);
    SetDlgItemText(dlg, IDC_PREVIEWTEXT, text);
    ++g_demo.previews;
}

UINT CALLBACK LoadFileHook(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: CheckDlgButton(dlg, IDC_PREVIEW, g_demo.preview); return TRUE;
        case WM_COMMAND:
            if (wParam == IDC_PREVIEW) g_demo.preview = IsDlgButtonChecked(dlg, IDC_PREVIEW) != 0;
            if (wParam == lst1 && HIWORD(lParam) == LBN_SELCHANGE && g_demo.preview) ShowPreview(dlg);
            return FALSE;
    }
    return FALSE;
}

void OnOpen(HWND hwnd, bool ownTemplate) {
    char file[300] = "";
    OPENFILENAME ofn = CommonSetUp(hwnd, file, sizeof file - 1);
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    if (ownTemplate) {
        ofn.Flags |= OFN_ENABLETEMPLATE | OFN_ENABLEHOOK;
        ofn.lpTemplateName = "LOADFILE";
        ofn.lpfnHook = LoadFileHook;
    }
    g_demo.fileResult = GetOpenFileName(&ofn);
    if (g_demo.fileResult) zq::CopyString(g_demo.file, file);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void OnSaveAs(HWND hwnd) {
    char file[300] = "";
    if (GetFileTitle(g_demo.file, file, sizeof file) != 0) file[0] = '\0';
    OPENFILENAME ofn = CommonSetUp(hwnd, file, sizeof file - 1);
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    ofn.lpstrTitle = "Save Recording";
    g_demo.fileResult = GetSaveFileName(&ofn);
    if (g_demo.fileResult) zq::CopyString(g_demo.file, file);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void OnColor(HWND hwnd) {
    CHOOSECOLOR cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = hwnd;
    cc.hInstance = g_demo.instance;
    cc.rgbResult = g_demo.colour;
    cc.lpCustColors = g_demo.custom;
    cc.Flags = CC_RGBINIT;
    g_demo.colourResult = ChooseColor(&cc);
    if (g_demo.colourResult) g_demo.colour = cc.rgbResult;
    InvalidateRect(hwnd, nullptr, TRUE);
}

void OnPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH brush = CreateSolidBrush(g_demo.colour);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    SetBkMode(dc, TRANSPARENT);
    char line[360];
    TextOut(dc, 12, 12, line, wsprintf(line, "File: %s", g_demo.file[0] ? g_demo.file : "(none)"));
    TextOut(dc, 12, 30, line,
            wsprintf(line, "Colour: %d, %d, %d", GetRValue(g_demo.colour), GetGValue(g_demo.colour),
                     GetBValue(g_demo.colour)));
    EndPaint(hwnd, &ps);
}

void OnCommand(HWND hwnd, WPARAM command) {
    switch (command) {
        case IDM_OPEN: OnOpen(hwnd, false); return;
        case IDM_LOAD: OnOpen(hwnd, true); return;
        case IDM_SAVEAS: OnSaveAs(hwnd); return;
        case IDM_COLOR: OnColor(hwnd); return;
        case IDM_EXIT: DestroyWindow(hwnd); return;
    }
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: OnPaint(hwnd); return 0;
        case WM_COMMAND: OnCommand(hwnd, wParam); return 0;
        case WM_ENTERIDLE:
            if (SessionRunning() && wParam == MSGF_DIALOGBOX) SessionIdle(Place::Dialog, HWND(LOWORD(lParam)));
            return 0;
        case WM_DESTROY: PostQuitMessage(SessionRunning() ? SessionResult() : 0); return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

bool CreateMainWindow(HINSTANCE instance, int cmdShow) {
    WNDCLASS wc{};
    wc.lpfnWndProc = MainProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIcon(HINSTANCE(), IDI_APPLICATION);
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.lpszClassName = "ZQ:CdlgDemo";
    if (!RegisterClass(&wc)) return false;
    g_demo.main = CreateWindow("ZQ:CdlgDemo", "Common Dialogs Demo", WS_OVERLAPPEDWINDOW, 20, 20, 520, 120, HWND(),
                               LoadMenu(instance, MAKEINTRESOURCE(IDM_MAIN)), instance, nullptr);
    if (!g_demo.main) return false;
    ShowWindow(g_demo.main, cmdShow);
    UpdateWindow(g_demo.main);
    return true;
}

}  // namespace
}  // namespace cdlgdemo

int PASCAL WinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int cmdShow) {
    using namespace cdlgdemo;
    g_demo.instance = instance;
    for (COLORREF& c : g_demo.custom) c = RGB(255, 255, 255);
    g_demo.accelerators = LoadAccelerators(instance, MAKEINTRESOURCE(IDA_MAIN));
    if (!g_demo.accelerators || !CreateMainWindow(instance, cmdShow)) {
        std::fprintf(stderr, "zqcdlgdemo: cannot create the main window\n");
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
