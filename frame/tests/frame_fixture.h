// The frame's headless tests: a test applet on the frame in this process, standalone or
// docked into a stand-in rack window of this process, with a fresh data root (its settings
// file in the Windows directory), tables for a player-like and a mixer-like applet, and a
// record of what reached the rack.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "user/inject.h"
#include "testsupport/temp_root.h"
#include "widgets/zqwidg.h"

namespace zq::frame::test {

inline constexpr int kSlot = UNIT_SLOT_SAMPDECK;
inline constexpr int kLeftButton = 601;   // at x = 8
inline constexpr int kRightButton = 609;  // at x = 360, the default focus
inline constexpr int kFarButton = 610;    // at x = 440
inline constexpr char kTitle[] = "Test Applet";
inline constexpr char kFile[] = "TSTAPP.INI";

struct Posted {
    UINT message;
    WPARAM wParam;
};
inline std::vector<Posted>& RackLog() {
    static std::vector<Posted> log;
    return log;
}
inline std::vector<std::string>& AppletLog() {
    static std::vector<std::string> log;
    return log;
}

LRESULT CALLBACK TestAppletProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// A player's frame, as the test applet's table.
inline AppletTable PlayerTable() {
    AppletTable t{};
    t.slot = kSlot;
    t.className = "ZQ:FrameTestApplet";
    t.classExtraBytes = 30;
    t.classBackground = LTGRAY_BRUSH;
    t.windowProc = TestAppletProc;
    t.exStyle = WS_EX_ACCEPTFILES;
    t.dockedSize = {632, 100};
    t.dockedSizeAddsBars = true;
    t.standalonePosition = {CW_USEDEFAULT, 0};
    t.standaloneSize = {632, 100};
    t.standaloneSizeAddsBars = true;
    t.dialogKeys = true;
    t.mouseActivateNoDefault = true;
    t.standaloneTimerMs = 1000;
    t.exitBy = EndBy::Destroy;
    t.powerBy = EndBy::PostExit;
    t.hasPower = true;
    t.endsOnEndSession = true;
    t.fullSize = FullSizeRule::Player;
    t.forms = {"%d %d %d", "%d", "%d", "%d, %d"};
    t.colorReadLimit = 300;
    t.readsLongNames = true;
    t.readsMixerFile = true;
    t.volumeControlsString = 25;
    t.positionNoActivate = true;
    t.defaultFocusId = kRightButton;
    t.colorObjects = {true, true, -9, 400};
    return t;
}

// A mixer's frame: "%u" forms, missing colour numbers from the default, always on top.
inline AppletTable MixerTable() {
    AppletTable t = PlayerTable();
    t.exStyle = 0;
    t.standalonePosition = {CW_USEDEFAULT, CW_USEDEFAULT};
    t.exitBy = EndBy::PostClose;
    t.powerBy = EndBy::PostClose;
    t.fullSize = FullSizeRule::Mixer;
    t.forms = {"%u %u %u", "%u", "%u", "%u, %u"};
    t.colorReadLimit = 128;
    t.colorMissingIsDefault = true;
    t.readsLongNames = false;
    t.readsMixerFile = false;
    t.volumeControlsString = 0;
    t.topmostKey = "AlwaysOnTop";
    t.topmostStandaloneOnly = true;
    t.topmostCommand = IDM_MIXER_ALWAYSONTOP;
    t.topmostMenuString = 4;
    t.defaultFocusId = 400;
    t.endsOnEndSession = false;
    t.colorObjects = {false, true, 0, 0};
    return t;
}

inline LRESULT CALLBACK RackProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) RackLog().push_back({message, wParam});
    return DefWindowProc(hwnd, message, wParam, lParam);
}

inline HWND Button(HWND parent, int id, int x) {
    const HWND b = CreateWindow("BUTTON", "B", WS_CHILD | WS_VISIBLE | WS_TABSTOP, x, 8, 64, 24, parent,
                                HMENU(static_cast<WORD>(id)), HINSTANCE(), nullptr);
    SetWindowPos(b, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return b;
}

inline LRESULT CALLBACK TestAppletProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        FrameReadSettings(hwnd);
        Button(hwnd, kLeftButton, 8);
        Button(hwnd, kRightButton, 360);
        Button(hwnd, kFarButton, 440);
        FrameFinishCreate(hwnd);
        return 0;
    case WM_DESTROY: FrameShutdown(hwnd); return 0;
    default: return FrameDefProc(hwnd, message, wParam, lParam);
    }
}

// Runs the queue until nothing but timers is left.
inline void Pump() {
    MSG msg;
    for (int guard = 0; guard < 10000 && PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE) && msg.message != WM_TIMER;
         ++guard) {
        PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE);
        if (msg.message == WM_QUIT) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        RackLog().clear();
        AppletLog().clear();
        WNDCLASS rack{};
        rack.lpfnWndProc = RackProc;
        rack.lpszClassName = RACK_CLASS;
        RegisterClass(&rack);
        WidgInit(HINSTANCE());
    }
    void TearDown() override {
        if (IsWindow(g_frame.main)) DestroyWindow(g_frame.main);
        if (IsWindow(rack_)) DestroyWindow(rack_);
        Pump();
        UnregisterClass(table_.className, HINSTANCE());
        g_frame = FrameState{};
    }

    void WriteSetting(const char* key, const char* value) { WritePrivateProfileString(kTitle, key, value, kFile); }
    std::string Setting(const char* key) const {
        char text[256] = "";
        GetPrivateProfileString(kTitle, key, "(none)", text, sizeof text, kFile);
        return text;
    }

    // The applet as RunApplet makes it, without the message loop.
    HWND Start(const AppletTable& table, bool docked = false, AppletHooks hooks = {}) {
        table_ = table;
        g_frame = FrameState{};
        g_frame.table = &table_;
        g_frame.hooks = hooks;
        g_frame.instance = HINSTANCE();
        lstrcpyn(g_frame.title, kTitle, sizeof g_frame.title);
        lstrcpyn(g_frame.settingsFile, kFile, sizeof g_frame.settingsFile);
        lstrcpyn(g_frame.helpFile, "TSTAPP.HLP", sizeof g_frame.helpFile);
        WNDCLASS wc{};
        wc.lpfnWndProc = table_.windowProc;
        wc.cbWndExtra = table_.classExtraBytes;
        wc.hbrBackground = HBRUSH(GetStockObject(LTGRAY_BRUSH));
        wc.lpszClassName = table_.className;
        RegisterClass(&wc);
        const int bars = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU);
        HWND main;
        if (docked) {
            rack_ = Rack();
            g_frame.host = rack_;
            main = CreateWindowEx(table_.exStyle, table_.className, kTitle, WS_CHILD, 0, 0, 632, 100 + bars, rack_,
                                  HMENU(static_cast<WORD>(UnitChildId(kSlot))), HINSTANCE(), nullptr);
        } else {
            main = CreateWindowEx(table_.exStyle, table_.className, kTitle, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                  200, 300, 632, 100 + bars, HWND(), Menu(), HINSTANCE(), nullptr);
        }
        g_frame.main = main;
        ShowWindow(main, SW_SHOW);
        Pump();
        return main;
    }

    HWND Rack() {
        if (!IsWindow(rack_))
            rack_ = CreateWindow(RACK_CLASS, "Rack", WS_CAPTION | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 700, 400, HWND(),
                                 HMENU(), HINSTANCE(), nullptr);
        return rack_;
    }

    // File, Option and Help, as the applets' menus have them.
    static HMENU Menu() {
        const HMENU bar = CreateMenu();
        const HMENU file = CreatePopupMenu(), option = CreatePopupMenu(), help = CreatePopupMenu();
        AppendMenu(file, MF_STRING, IDM_EXIT, "E&xit");
        AppendMenu(option, MF_STRING, IDM_FULLSIZE, "&Full Size");
        AppendMenu(option, MF_STRING, IDM_SAVEONEXIT, "&Save Preferences on Exit");
        AppendMenu(help, MF_STRING, IDM_HELPINDEX, "&Help");
        for (auto [popup, text] : {std::pair{file, "&File"}, {option, "&Option"}, {help, "&Help"}})
            AppendMenu(bar, MF_POPUP, static_cast<UINT>(static_cast<WORD>(popup)), text);
        return bar;
    }

    static RECT WindowRect(HWND hwnd) {
        RECT r;
        GetWindowRect(hwnd, &r);
        return r;
    }

    zq::test::TempRoot root_;
    AppletTable table_{};
    HWND rack_;
};

}  // namespace zq::frame::test
