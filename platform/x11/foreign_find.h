// FindWindow across processes: the other programs' listings of top-level windows.
#pragma once

#include "windows.h"

namespace zq::x11 {

// The window system's g_findForeignWindow: the first window of another process, in the
// order the processes registered, whose class (without regard to case) and title match;
// NULL matches anything. A class given as an atom matches no other process's window
// (atoms are per process).
HWND FindForeignWindow(LPCSTR className, LPCSTR windowName);

}  // namespace zq::x11
