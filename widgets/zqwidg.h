// What the programs of the suite use of ZQWIDG, the suite's controls library: ten
// functions (their ordinals in the comments), three control classes and their messages.
// The library itself is in zqwidg/; programs include only this header.
#pragma once

#include <windows.h>

// The version WidgInit reports: 1.04 (260). The mixer refuses anything below 1.03 (259).
#define ZQWIDG_VERSION 0x0104
#define ZQWIDG_MIN_VERSION 259

// ---------------------------------------------------------------------------------------
// Control classes (children with WS_CHILD; the sliders also take WS_TABSTOP)
#define ZQWIDG_SLIDER_V "zq_slider_v"  // a fader: 255 at the top, 0 at the bottom
#define ZQWIDG_SLIDER_H "zq_slider_h"  // 0 at the left, 128 in the centre, 255 at the right
#define ZQWIDG_VU_H "zq_vu_h"          // a horizontal segmented level meter

// Slider styles (the low bits of the window style)
#define SLS_TRACKNOTIFY 0x0001L  // notify the parent at every step of a drag; without it,
                                 // a drag notifies once, when the knob is let go

// Slider messages
#define SLM_SETSCALE 1025  // wParam = number of scale marks beside the track (0 = none,
                           // at most SLM_MAXSCALE), evenly from 0 to 255; result 0
#define SLM_SETPOS 1027    // wParam = position (values above 255 give 255); result 0;
                           // the parent is not notified
#define SLM_GETPOS 1028    // result: the position in the low word
#define SLM_MAXSCALE 32

// The notification code of WM_COMMAND (wParam = control ID, lParam = MAKELONG(control,
// code)) when the user has moved a slider
#define SLN_CHANGED 1

// Level meter message
#define VUM_SETLEVEL 1031  // wParam = level 0 to 255 (above 255 gives 255); result 0

// ---------------------------------------------------------------------------------------
// The extra command that WidgInstallCommand puts into a window's menu
#define WIDG_COMMAND 630

// The message the mixer's hot keys send (WidgSetHotKeys' usual message number)
#define HOTKEY_PRESSED 3025

// 10: registers the control classes (again harmlessly) and returns ZQWIDG_VERSION.
UINT WidgInit(HINSTANCE instance);
// 14: stores the position of a top-level window under key in the settings file's section.
BOOL WidgSavePosition(HWND hwnd, LPCSTR section, LPCSTR key, LPCSTR file);
// 15: moves the window to the stored position, kept on the screen, and shows it with the
// show command (SW_*); without a stored position the window stays where it is and is shown.
BOOL WidgRestorePosition(HWND hwnd, LPCSTR section, LPCSTR key, LPCSTR file, int showCommand);
// 20: Ctrl+Alt+each of `count` virtual keys, pressed anywhere on the display, sends
// `message` to hwnd with wParam = the key's code. The number of keys that could be had
// (another program may hold one already). Replaces keys set before for that window.
int WidgSetHotKeys(HWND hwnd, UINT message, int count, const UINT FAR* keys);
// 21: the window's hot keys end; harmless when it has none.
void WidgClearHotKeys(HWND hwnd);
// 22: after a top-level window changed its size: keeps it on the screen.
void WidgWindowResized(HWND hwnd);
// 27: puts command `command` (WIDG_COMMAND) into the window's menu, as "Sound Se&ttings..."
// at the end of its second popup (its first when it has one only); again harmlessly.
BOOL WidgInstallCommand(HWND hwnd, UINT command);
// 28: carries the command out: starts the desktop's sound settings program.
void WidgRunCommand(HWND hwnd);
// 29: ends what WidgInstallCommand began (the item leaves the menu, if the menu is there).
void WidgReleaseWindow(HWND hwnd);
// 400: the About box of the calling program: its title, version and icon.
int WidgAboutBox(HWND hwnd, HINSTANCE instance, LPARAM reserved1, LPARAM reserved2, LPARAM reserved3);
