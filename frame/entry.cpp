// The applet's program entry (RunApplet): message queue, rack, single instance, class,
// strings, the main window docked or standalone, accelerators and the message loop.
#include "frame/frame.h"
#include "zq/bounded.h"

namespace zq::frame {

FrameState g_frame;

namespace {

constexpr DWORD kStandaloneStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

bool EnlargeMessageQueue() {
    for (int size = 120; size >= 1; --size)
        if (SetMessageQueue(size)) return true;
    return false;
}

// The rack, or the running copy, and its last active popup.
void BringToFront(HWND window) {
    BringWindowToTop(window);
    const HWND popup = GetLastActivePopup(window);
    if (popup && popup != window) BringWindowToTop(popup);
}

bool RegisterAppletClass(const AppletTable& t, HINSTANCE instance) {
    WNDCLASS wc{};
    wc.style = t.classStyle;
    wc.lpfnWndProc = t.windowProc;
    wc.cbWndExtra = t.classExtraBytes;
    wc.hInstance = instance;
    wc.hIcon = t.classIcon ? LoadIcon(instance, MAKEINTRESOURCE(1)) : HICON();
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.hbrBackground = HBRUSH(GetStockObject(t.classBackground));
    wc.lpszMenuName = MAKEINTRESOURCE(1);
    wc.lpszClassName = t.className;
    return RegisterClass(&wc) != 0;
}

int BarsHeight() { return GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU); }

HWND CreateMainWindow(const AppletTable& t, HINSTANCE instance) {
    if (IsDocked()) {
        const int height = t.dockedSize.cy + (t.dockedSizeAddsBars ? BarsHeight() : 0);
        return CreateWindowEx(t.exStyle, t.className, g_frame.title, WS_CHILD, t.dockedPosition.x,
                              t.dockedPosition.y, t.dockedSize.cx, height, g_frame.host,
                              HMENU(static_cast<WORD>(UnitChildId(t.slot))), instance, nullptr);
    }
    const int height = t.standaloneSize.cy + (t.standaloneSizeAddsBars ? BarsHeight() : 0);
    return CreateWindowEx(t.exStyle, t.className, g_frame.title, kStandaloneStyle, t.standalonePosition.x,
                          t.standalonePosition.y, t.standaloneSize.cx, height, HWND(), HMENU(), instance,
                          nullptr);
}

int MessageLoop(const AppletTable& t, HACCEL accelerators) {
    MSG msg;
    while (GetMessage(&msg, HWND(), 0, 0)) {
        const HWND main = g_frame.main;
        // The accelerators first: the dialog keys take every key of the window's controls,
        // so F1 would never reach its accelerator after them.
        if (main && accelerators && TranslateAccelerator(main, accelerators, &msg)) continue;
        if (t.dialogKeys && main && IsWindow(main) && IsDialogMessage(main, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}

}  // namespace

int RunApplet(const AppletTable& table, const AppletHooks& hooks, HINSTANCE instance, LPSTR commandLine,
              int cmdShow) {
    g_frame.table = &table;
    g_frame.hooks = hooks;
    g_frame.instance = instance;
    RegisterRackMessageParams();

    if (table.enlargesQueue && !EnlargeMessageQueue()) return 0;

    g_frame.host = FindWindow(RACK_CLASS, nullptr);
    const HWND running =
        g_frame.host ? GetDlgItem(g_frame.host, UnitChildId(table.slot)) : FindWindow(table.className, nullptr);
    if (running) {
        BringToFront(g_frame.host ? g_frame.host : running);
        return 0;
    }

    // Each process registers its own classes: this is always the first instance.
    if (!RegisterAppletClass(table, instance)) return 0;

    LoadString(instance, 1, g_frame.title, sizeof g_frame.title);
    LoadString(instance, 2, g_frame.settingsFile, sizeof g_frame.settingsFile);
    LoadString(instance, 3, g_frame.helpFile, sizeof g_frame.helpFile);

    if (hooks.beforeCreate && !hooks.beforeCreate(instance)) return 0;

    const HWND main = CreateMainWindow(table, instance);
    if (!main) return 0;
    g_frame.main = main;

    if (hooks.afterCreate) hooks.afterCreate(g_frame.main, commandLine);
    ShowWindow(g_frame.main, cmdShow);
    UpdateWindow(g_frame.main);

    const HACCEL accelerators = LoadAccelerators(instance, MAKEINTRESOURCE(1));
    return MessageLoop(table, accelerators);
}

}  // namespace zq::frame
