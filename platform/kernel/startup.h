// Start of a program of the suite: the platform's main() sets up the process and calls
// WinMain; WinExec in the parent waits until the child reports that it is running.
#pragma once

#include <string>

namespace zq::kernel {

struct StartupInfo {
    std::string commandLine;  // the command tail for WinMain's lpCmdLine
    int cmdShow = 1;          // SW_SHOWNORMAL unless the starter said otherwise
};

// Sets up the process (program module, paths) from main's arguments and the
// environment a WinExec parent left.
StartupInfo InitProcess(int argc, char** argv);

// Tells a waiting WinExec parent that this program is running (it has entered its message
// loop). Harmless when there is no such parent or when called again.
void SignalStarted();

}  // namespace zq::kernel
