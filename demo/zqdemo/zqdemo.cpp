// The platform demo: shows its program file and the Windows directory, counts its runs in
// its settings file, shows its resources, and starts a second program with WinExec, then
// reads back what that program reported. Each step prints one plain line.
#include <windows.h>

#include <cstdio>
#include <ctime>

#include "zqdemo.h"

namespace {

constexpr int kLineMax = 512;
constexpr int kTextMax = 256;

// Everything the demo learns on its way, in one record.
struct DemoState {
    HINSTANCE instance;
    char moduleFile[260];
    char windowsDir[144];
    UINT runCount;
    char lastRun[32];
    UINT childResult;
    char childCmdLine[kTextMax];
    int childCmdShow;
};

DemoState demo;

// Formats a string-table entry into line; false (and a message) when the entry is missing.
bool FormatText(char* line, int lineSize, UINT id, va_list args) {
    char format[kTextMax];
    if (LoadString(demo.instance, id, format, sizeof format) == 0) {
        std::fprintf(stderr, "zqdemo: cannot load string %u\n", id);
        return false;
    }
    wvsprintfn(line, lineSize, format, args);
    return true;
}

// Prints one line of the demo's output from a string-table format.
bool Say(UINT id, ...) {
    char line[kLineMax];
    va_list args;
    va_start(args, id);
    bool ok = FormatText(line, sizeof line, id, args);
    va_end(args);
    if (ok) std::printf("%s\n", line);
    return ok;
}

// Prints why the demo stops, and gives false for the step to return.
bool Fail(UINT id, ...) {
    char line[kLineMax];
    va_list args;
    va_start(args, id);
    if (FormatText(line, sizeof line, id, args)) std::fprintf(stderr, "zqdemo: %s\n", line);
    va_end(args);
    return false;
}

bool ShowTitle() { return Say(IDS_TITLE); }

bool ShowModuleFile() {
    if (GetModuleFileName(demo.instance, demo.moduleFile, sizeof demo.moduleFile) == 0)
        return Fail(IDS_ERR_MODULE);
    return Say(IDS_MODULE_FILE, (LPCSTR)demo.moduleFile);
}

bool ShowWindowsDirectory() {
    GetWindowsDirectory(demo.windowsDir, sizeof demo.windowsDir);
    return Say(IDS_WINDOWS_DIR, (LPCSTR)demo.windowsDir);
}

// The note is a user-defined resource: text without a terminator, so it is copied with
// its size as the bound.
bool ShowNote() {
    HRSRC found = FindResource(demo.instance, MAKEINTRESOURCE(IDR_NOTE), RT_DEMONOTE);
    HGLOBAL loaded = found ? LoadResource(demo.instance, found) : NULL;
    const char* data = loaded ? (const char*)LockResource(loaded) : NULL;
    if (data == NULL) return Fail(IDS_ERR_RESOURCE, (LPCSTR)RT_DEMONOTE);

    char note[kTextMax];
    DWORD size = SizeofResource(demo.instance, found);
    int length = size < sizeof note - 1 ? (int)size : (int)sizeof note - 1;
    while (length > 0 && (data[length - 1] == '\n' || data[length - 1] == '\r' ||
                          data[length - 1] == '\0'))
        --length;
    lstrcpyn(note, data, length + 1);
    UnlockResource(loaded);
    FreeResource(loaded);
    return Say(IDS_NOTE, (LPCSTR)note);
}

bool ShowVersion() {
    HRSRC found = FindResource(demo.instance, MAKEINTRESOURCE(IDR_VERSION), RT_VERSION);
    if (found == NULL) return Fail(IDS_ERR_RESOURCE, (LPCSTR) "VERSIONINFO");
    return Say(IDS_VERSION, SizeofResource(demo.instance, found));
}

bool CountRun() {
    demo.runCount = GetPrivateProfileInt(DEMO_SECTION, KEY_RUN_COUNT, 0, DEMO_INI) + 1;
    char count[16];
    wsprintfn(count, sizeof count, "%u", demo.runCount);

    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    wsprintfn(demo.lastRun, sizeof demo.lastRun, "%04d-%02d-%02d %02d:%02d:%02d",
              local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
              local.tm_min, local.tm_sec);

    if (!WritePrivateProfileString(DEMO_SECTION, KEY_RUN_COUNT, count, DEMO_INI) ||
        !WritePrivateProfileString(DEMO_SECTION, KEY_LAST_RUN, demo.lastRun, DEMO_INI))
        return Fail(IDS_ERR_SETTINGS, (LPCSTR)DEMO_INI);
    return Say(IDS_RUN_COUNT, demo.runCount, (LPCSTR)DEMO_INI) &&
           Say(IDS_LAST_RUN, (LPCSTR)demo.lastRun);
}

// The child reports in its own settings file; the old report goes first, so that what is
// read back afterwards is this run's.
bool StartChild() {
    WritePrivateProfileString(CHILD_SECTION, NULL, NULL, CHILD_INI);
    if (!Say(IDS_STARTING, (LPCSTR)CHILD_COMMAND)) return false;
    demo.childResult = WinExec(CHILD_COMMAND, SW_SHOWMINIMIZED);
    if (demo.childResult < 32) return Fail(IDS_ERR_START, (LPCSTR)CHILD_COMMAND, demo.childResult);
    return Say(IDS_STARTED, demo.childResult);
}

bool ShowChildReport() {
    GetPrivateProfileString(CHILD_SECTION, KEY_CMDLINE, "", demo.childCmdLine,
                            sizeof demo.childCmdLine, CHILD_INI);
    demo.childCmdShow = (int)GetPrivateProfileInt(CHILD_SECTION, KEY_CMDSHOW, -1, CHILD_INI);
    if (demo.childCmdLine[0] == '\0' || demo.childCmdShow < 0)
        return Fail(IDS_ERR_NO_REPORT, (LPCSTR)CHILD_INI);
    return Say(IDS_CHILD_CMDLINE, (LPCSTR)demo.childCmdLine) &&
           Say(IDS_CHILD_CMDSHOW, demo.childCmdShow);
}

bool (*const kSteps[])() = {
    ShowTitle, ShowModuleFile, ShowWindowsDirectory, ShowNote, ShowVersion,
    CountRun,  StartChild,     ShowChildReport,
};

}  // namespace

int PASCAL WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    demo.instance = instance;
    for (bool (*step)() : kSteps)
        if (!step()) return 1;
    Say(IDS_DONE);
    return 0;
}
