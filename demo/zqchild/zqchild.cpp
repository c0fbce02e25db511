// The demo's child: writes the command line and show command it was started with into
// its settings file, where zqdemo reads them back, and ends.
#include <windows.h>

#include "zqchild.h"

namespace {

// What the child was started with, in one record.
struct ChildState {
    LPCSTR cmdLine;
    int cmdShow;
};

ChildState child;

bool WriteReport() {
    char show[16];
    wsprintfn(show, sizeof show, "%d", child.cmdShow);
    return WritePrivateProfileString(CHILD_SECTION, KEY_CMDLINE, child.cmdLine, CHILD_INI) &&
           WritePrivateProfileString(CHILD_SECTION, KEY_CMDSHOW, show, CHILD_INI);
}

}  // namespace

int PASCAL WinMain(HINSTANCE, HINSTANCE, LPSTR cmdLine, int cmdShow) {
    child.cmdLine = cmdLine;
    child.cmdShow = cmdShow;
    return WriteReport() ? 0 : 1;
}
