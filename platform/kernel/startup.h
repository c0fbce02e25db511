// Start of a program of the suite: the platform's main() sets up the process and calls
// WinMain; WinExec in the parent waits until the child reports that it is running.
#pragma once

#include <string>

namespace zq::kernel {

// What a WinExec parent hands its child of the suite, besides argv (which only shows the
// tail's words to tools such as ps).
inline constexpr char kCmdLineVariable[] = "ZQ_CMDLINE";  // the tail, verbatim
inline constexpr char kCmdShowVariable[] = "ZQ_CMDSHOW";  // nCmdShow as a decimal number
inline constexpr char kStartFdVariable[] = "ZQ_STARTFD";  // write end of the start-up pipe
inline constexpr int kStartFd = 3;                         // where WinExec puts that pipe

// The content of the ".zqprogram" section that marks an executable of the suite.
inline constexpr char kProgramSection[] = ".zqprogram";
inline constexpr char kProgramMark[] = "zq-program 1";

struct StartupInfo {
    std::string commandLine;  // the command tail for WinMain's lpCmdLine
    int cmdShow = 1;          // SW_SHOWNORMAL unless the starter said otherwise
};

// Reads what the process was started with: from a WinExec parent, the tail and show
// command it left in the environment (then removed, so that grandchildren do not inherit
// them) and its start-up pipe; from a shell, the tail made of argv. Arranges for
// SignalStarted to run at exit.
StartupInfo InitProcess(int argc, char** argv);

// Tells a waiting WinExec parent that this program is running (it has entered its message
// loop). Harmless when there is no such parent, when the parent stopped waiting, or when
// called again.
void SignalStarted();

}  // namespace zq::kernel
