// A program of the suite whose resources other tests read from its file; run, it prints
// its own title string, which checks that a program reads its embedded resources.
#include <windows.h>

#include <cstdio>

#include "rcprog.h"

int PASCAL WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    char title[64];
    if (LoadString(instance, IDS_RCPROG_TITLE, title, sizeof title) == 0) return 1;
    std::printf("%s\n", title);
    return 0;
}
