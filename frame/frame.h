// The applet frame: the code every applet of the suite carries. Each applet describes what
// differs in its frame with one constant AppletTable; the frame runs its program entry
// (RunApplet), keeps the program-wide frame state (g_frame), and answers the rack-unit
// protocol and the common commands in FrameDefProc, which the applet's window procedure
// calls for every message it does not handle itself.
//
// An applet's window procedure, in outline:
//     WM_CREATE:  FrameReadSettings(hwnd); create its controls; FrameFinishCreate(hwnd)
//     WM_DESTROY: its own first steps; FrameShutdown(hwnd); delete its objects;
//                 PostQuitMessage(0)
//     anything else it does not handle: return FrameDefProc(hwnd, message, wParam, lParam)
#pragma once

#include <windows.h>

#include "frame/rackunit.h"

namespace zq::frame {

// The size rules of Full Size (the clock has a fixed size of its own).
enum class FullSizeRule { None, Player, Mixer };
// What Exit (600) and the power button (601) do when standalone.
enum class EndBy { PostClose, Destroy, PostExit };

// How a number is written to the settings file: "%d" or "%u". A "%u" of a negative
// coordinate is its 16-bit form (65536 - n), as a 16-bit program writes it.
struct SettingsForms {
    const char* displayColor;      // "%d %d %d" or "%u %u %u"
    const char* saveOnExitAtExit;  // "%d" or "%u" (the command writes "%u" at once)
    const char* fullSize;          // "%d" or "%u"
    const char* position;          // "%d, %d", "%u, %u" or "%u %u"
};

// The drawing objects made from the display colour, and recreated when it changes.
struct ColorObjectRules {
    bool pens;      // PS_INSIDEFRAME width 2 in the colour and in the dim colour
    bool brushes;   // solid brushes in the colour and in the dim colour
    int fontHeight; // "Arial" at this height, pitch and family 34; 0: no font
    int fontWeight;
};

struct AppletTable {
    int slot;
    const char* className;
    // The window class
    UINT classStyle;
    int classExtraBytes;
    bool classIcon;        // icon resource 1
    int classBackground;   // a stock object: LTGRAY_BRUSH, BLACK_BRUSH
    WNDPROC windowProc;
    // The main window
    DWORD exStyle;
    POINT dockedPosition;
    SIZE dockedSize;
    bool dockedSizeAddsBars;      // height plus CYCAPTION + CYMENU
    POINT standalonePosition;     // CW_USEDEFAULT where the window manager chooses
    SIZE standaloneSize;
    bool standaloneSizeAddsBars;
    bool dockedShowsItself;       // the clock places and shows itself on docking
    // The entry and the loop
    bool enlargesQueue;
    bool dialogKeys;              // the loop runs IsDialogMessage (after the accelerators)
    bool mouseActivateNoDefault;  // WM_MOUSEACTIVATE answers 0 without default handling
    UINT standaloneTimerMs;
    EndBy exitBy;                 // command 600
    EndBy powerBy;                // command 601 standalone
    bool hasPower;
    bool endsOnEndSession;        // Windows ending (WM_ENDSESSION, nonzero) ends the applet
    // Behaviours and settings
    FullSizeRule fullSize;
    SettingsForms forms;
    int colorReadLimit;           // characters of DisplayColor read: 300, 128, 256
    bool colorMissingIsDefault;   // a missing component is the default's (the mixer)
    bool readsLongNames;
    bool readsMixerFile;          // and offers "&Volume Controls" standalone
    UINT volumeControlsString;    // the item's string (25); 0: none
    const char* topmostKey;       // "AlwaysOnTop" (standalone only) or "OnTop"; nullptr: none
    bool topmostStandaloneOnly;
    UINT topmostCommand;          // 282 or 325
    UINT topmostMenuString;       // appended to the second popup standalone (mixer: 4); 0: none
    bool positionNoActivate;      // the saved position is taken without activation
    bool positionKeptWhileMinimized;  // a minimized window does not write Position (the clock)
    int defaultFocusId;           // focus memory's first choice (609, 400); 0: no focus memory
    ColorObjectRules colorObjects;
};

// What the entry does at the applet's own places; any may be null.
struct AppletHooks {
    // Before the window is created (the mixer checks the controls library here); false
    // ends the program with 0.
    bool (*beforeCreate)(HINSTANCE instance);
    // After creation, before the window is shown (the players read their command line).
    void (*afterCreate)(HWND main, LPSTR commandLine);
    // Writes the applet's own keys when the settings are saved.
    void (*saveOwnSettings)();
    // The display colour changed: the applet's own colour-made objects are made anew.
    void (*colorChanged)();
    // Docked by RACKMSG_DOCK, before the handler returns.
    void (*docked)(HWND main);
};

// The program-wide frame state.
struct FrameState {
    const AppletTable* table = nullptr;
    AppletHooks hooks{};
    HINSTANCE instance;
    HWND main;
    HWND host;  // the rack's main window while docked, none while standalone
    char title[32] = "";
    char settingsFile[32] = "";
    char helpFile[32] = "";
    BOOL saveOnExit = TRUE;
    BOOL fullSize = TRUE;
    BOOL topmost = FALSE;
    BOOL longNames = TRUE;
    char mixerFile[256] = "";
    COLORREF displayColor = RGB(0, 255, 255);
    COLORREF dimColor = RGB(0, 64, 64);
    HWND savedFocus;
    HMENU detachedMenu;  // the menu bar a docked window gave up, freed at the end
    // Made from the colours (ColorObjectRules)
    HPEN litPen, dimPen;
    HBRUSH litBrush, dimBrush;
    HFONT font;
};
extern FrameState g_frame;

inline bool IsDocked() { return g_frame.host != HWND(); }

// The program entry (in order: message queue, rack, single instance, class, strings,
// window, show, accelerators, loop). Returns the exit code.
int RunApplet(const AppletTable& table, const AppletHooks& hooks, HINSTANCE instance, LPSTR commandLine,
              int cmdShow);

// WM_CREATE, first: the frame state, the settings (and, standalone, the saved position)
// and the objects made from the colours.
void FrameReadSettings(HWND main);
// WM_CREATE, last: the size, the standalone menu additions, timer
// and the library's command.
void FrameFinishCreate(HWND main);
// WM_DESTROY: help, the library's window, the timer, and the settings when saving.
void FrameShutdown(HWND main);
// The protocol, the common commands and behaviours; DefWindowProc for the rest.
LRESULT FrameDefProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Part of FrameDefProc, for applets that route messages themselves.
LRESULT FrameDock(HWND main, HWND rack);
bool FrameCommand(HWND main, UINT command);  // true when the command was the frame's
void FrameInitMenu(HMENU menu);
void FrameActivate(HWND main, WPARAM state, LPARAM lParam);

// The common window behaviours, also for applets' own use.
void ResizeForFullSize(HWND main);
SIZE FullSizeWindowSize(FullSizeRule rule, bool docked, bool full);
void KeepWindowOnScreen(HWND main);
// The first child in z-order with WS_TABSTOP that is not disabled; none when there is none.
HWND FirstEnabledTabStop(HWND main);
void ChooseDisplayColor(HWND main);
void SaveSettings();
void MakeColorObjects();
void DeleteColorObjects();

}  // namespace zq::frame
