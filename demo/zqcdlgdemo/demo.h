// The common dialogs demo's one state record and the hooks between its window code and
// its scripted session.
#pragma once

#include "commdlg.h"

namespace cdlgdemo {

struct DemoState {
    HINSTANCE instance;
    HWND main;
    HACCEL accelerators;
    char file[300] = "";     // the file chosen last
    BOOL fileResult = FALSE;  // what the last file dialog returned
    bool preview = false;     // the "Load File" dialog's Preview box
    int previews = 0;         // files the hook showed a preview of
    COLORREF colour = RGB(255, 255, 255);
    COLORREF custom[16];
    BOOL colourResult = FALSE;
};
extern DemoState g_demo;

// ---- the scripted session (session.cpp)
// Starts the session that drives the demo by injected input and writes its pictures into
// `outDir`; it makes the files the dialogs show under C:\CDEMO.
void StartSession(const char* outDir);
bool SessionRunning();
enum class Place { MainLoop, Dialog };
// The program is idle in `place`; `shown` is the dialog or message box that modal loop
// shows (null in the main loop).
void SessionIdle(Place place, HWND shown);
int SessionResult();

}  // namespace cdlgdemo
