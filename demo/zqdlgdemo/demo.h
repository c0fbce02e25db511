// The dialog demo's one state record and the hooks between its window code and its
// scripted session.
#pragma once

#include "windows.h"

namespace dlgdemo {

// What the settings dialog edits.
struct Settings {
    char name[32] = "Morning";
    int repeat = 0;  // 0 once, 1 daily, 2 weekly
    bool sound = true;
    bool speak = false;
    int tunesChosen = 0;  // how many tunes are selected
    int firstTune = 0;    // the first selected tune, -1 for none
    int device = 0;
    char volume[8] = "50";
    UINT snooze = 5;
};

struct DemoState {
    HINSTANCE instance;
    HWND main;
    HACCEL accelerators;
    Settings settings;
    bool loud = true;
    int settingsResult = 0;  // what the last settings dialog ended with
    int aboutAnswer = 0;     // what the last About box was answered with
    int exitCode = 0;
};
extern DemoState g_demo;

// ---- the scripted session (session.cpp)
// Starts the session that drives the demo by injected input and writes its pictures
// into `outDir`.
void StartSession(const char* outDir);
bool SessionRunning();
// Where the program waits when it is idle.
enum class Place { MainLoop, Dialog, Menu };
// The program is idle in `place`; `shown` is the dialog, message box or menu popup that
// modal loop shows (null in the main loop, or for a menu bar with no popup open).
void SessionIdle(Place place, HWND shown);
// The main window is going away: the session's verdict.
int SessionResult();

}  // namespace dlgdemo
