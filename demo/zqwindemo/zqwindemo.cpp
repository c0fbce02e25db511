// The window system's demo: a main window with three pads, a tick counter and a line of
// typed text. Headless, it plays a short session against itself — a click on a pad, two
// keys, a few timer ticks — then writes its window as PNG and ends with 0 when the window
// reacted to all of it. Usage: zqwindemo OUT.png
#include <cstdio>
#include <cstring>

#include "user/inject.h"
#include "windows.h"
#include "zq/bounded.h"

namespace {

constexpr UINT kTimerTick = 1;
constexpr UINT kMsgRunSession = WM_USER + 1;  // the scripted session, step by step
constexpr int kPadCount = 3;
constexpr int kFirstPadId = 101;

struct DemoState {
    HWND main;
    HWND pads[kPadCount];
    int ticks = 0;
    int clicks = 0;
    char typed[33] = "";
    char pngPath[260] = "";
    int sessionStep = 0;
    int exitCode = 1;
};
DemoState g_demo;

// ---- pads: child windows that light up when clicked and tell their parent
LRESULT PadProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN:
            SetWindowWord(hwnd, 0, GetWindowWord(hwnd, 0) ^ 1);
            InvalidateRect(hwnd, nullptr, TRUE);
            SendMessage(GetParent(hwnd), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(hwnd)),
                        MAKELPARAM(hwnd, 0));
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT r;
            GetClientRect(hwnd, &r);
            bool lit = GetWindowWord(hwnd, 0) != 0;
            HBRUSH brush = CreateSolidBrush(lit ? RGB(0, 255, 255) : RGB(0, 64, 64));
            HGDIOBJ oldBrush = SelectObject(dc, brush);
            Rectangle(dc, r.left, r.top, r.right, r.bottom);
            SelectObject(dc, oldBrush);
            DeleteObject(brush);
            char label[16];
            wsprintf(label, "Pad %d", GetDlgCtrlID(hwnd) - kFirstPadId + 1);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, lit ? RGB(0, 0, 0) : RGB(255, 255, 255));
            DrawText(dc, label, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            EndPaint(hwnd, &ps);
            return 0;
        }
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// ---- the main window
void OnCreate(HWND hwnd) {
    for (int i = 0; i < kPadCount; ++i)
        g_demo.pads[i] = CreateWindow("ZQ:DemoPad", "", WS_CHILD | WS_VISIBLE, 20 + i * 120, 20, 100, 60, hwnd,
                                      HMENU(static_cast<uint16_t>(kFirstPadId + i)), HINSTANCE(), nullptr);
    SetTimer(hwnd, kTimerTick, 100, nullptr);
}

void OnPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HFONT font = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "Arial");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    char line[80];
    wsprintf(line, "Ticks: %d   Clicks: %d", g_demo.ticks, g_demo.clicks);
    TextOut(dc, 20, 100, line, lstrlen(line));
    wsprintf(line, "Typed: %s", g_demo.typed);
    TextOut(dc, 20, 120, line, lstrlen(line));
    SelectObject(dc, oldFont);
    DeleteObject(font);
    EndPaint(hwnd, &ps);
}

void OnTimer(HWND hwnd) {
    ++g_demo.ticks;
    RECT counter{0, 96, 400, 116};
    InvalidateRect(hwnd, &counter, TRUE);
    // The session waits for three ticks; posting to itself meanwhile would keep the timer
    // from ever coming (posted messages go first).
    if (g_demo.sessionStep == 1 && g_demo.ticks >= 3) PostMessage(hwnd, kMsgRunSession, 0, 0);
}

void OnChar(HWND hwnd, WPARAM ch) {
    size_t n = strlen(g_demo.typed);
    if (n + 1 < sizeof g_demo.typed) {
        g_demo.typed[n] = static_cast<char>(ch);
        g_demo.typed[n + 1] = '\0';
    }
    RECT typed{0, 116, 400, 140};
    InvalidateRect(hwnd, &typed, TRUE);
}

POINT CentreOnScreen(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    POINT p{r.right / 2, r.bottom / 2};
    ClientToScreen(hwnd, &p);
    return p;
}

// One step of the session: the input, then (once the timer has ticked three times) the
// check and the picture.
void RunSession(HWND hwnd) {
    switch (g_demo.sessionStep) {
        case 0:
            zq::user::InjectClick(CentreOnScreen(g_demo.pads[1]));
            zq::user::InjectKeyPress('H');
            zq::user::InjectKeyPress('I');
            ++g_demo.sessionStep;
            return;
        case 1:
            UpdateWindow(hwnd);
            ++g_demo.sessionStep;
            break;
        default: {
            bool reacted = g_demo.clicks == 1 && GetWindowWord(g_demo.pads[1], 0) == 1 &&
                           strcmp(g_demo.typed, "hi") == 0 && g_demo.ticks >= 3;
            BOOL written = ZqSaveWindowAsPng(hwnd, g_demo.pngPath);
            std::printf("clicks %d, typed \"%s\", ticks %d, picture %s\n", g_demo.clicks, g_demo.typed, g_demo.ticks,
                        written ? g_demo.pngPath : "not written");
            g_demo.exitCode = reacted && written ? 0 : 1;
            DestroyWindow(hwnd);
            return;
        }
    }
    PostMessage(hwnd, kMsgRunSession, 0, 0);
}

LRESULT MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: OnCreate(hwnd); return 0;
        case WM_PAINT: OnPaint(hwnd); return 0;
        case WM_TIMER: OnTimer(hwnd); return 0;
        case WM_CHAR: OnChar(hwnd, wParam); return 0;
        case WM_COMMAND: ++g_demo.clicks; return 0;
        case kMsgRunSession: RunSession(hwnd); return 0;
        case WM_DESTROY:
            KillTimer(hwnd, kTimerTick);
            PostQuitMessage(g_demo.exitCode);
            return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

bool RegisterClasses(HINSTANCE instance) {
    WNDCLASS wc{};
    wc.lpfnWndProc = MainProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    wc.lpszClassName = "ZQ:WinDemo";
    if (!RegisterClass(&wc)) return false;
    wc.lpfnWndProc = PadProc;
    wc.cbWndExtra = 2;  // word 0: lit
    wc.hbrBackground = HBRUSH(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "ZQ:DemoPad";
    return RegisterClass(&wc) != 0;
}

}  // namespace

int PASCAL WinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int cmdShow) {
    if (!cmdLine || !*cmdLine) {
        std::fprintf(stderr, "usage: zqwindemo OUT.png\n");
        return 2;
    }
    zq::CopyString(g_demo.pngPath, cmdLine);
    if (!RegisterClasses(instance)) return 1;
    g_demo.main = CreateWindow("ZQ:WinDemo", "Window Demo", WS_OVERLAPPEDWINDOW, 40, 40, 400, 200, HWND(), HMENU(),
                               instance, nullptr);
    if (!g_demo.main) return 1;
    ShowWindow(g_demo.main, cmdShow);
    UpdateWindow(g_demo.main);
    PostMessage(g_demo.main, kMsgRunSession, 0, 0);
    MSG msg;
    while (GetMessage(&msg, HWND(), 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}
