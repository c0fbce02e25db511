// The entry of every program of the suite: set up the process, then call its WinMain.
#include <windows.h>

#include <string_view>

#include "kernel/module.h"
#include "kernel/startup.h"

// The mark by which WinExec in a parent tells a program of the suite from a native one.
__attribute__((section(".zqprogram"), used)) constexpr char zqProgramMark[] = "zq-program 1";
static_assert(std::string_view(zqProgramMark) == zq::kernel::kProgramMark);

int main(int argc, char** argv) {
    zq::kernel::StartupInfo info = zq::kernel::InitProcess(argc, argv);
    // Each process registers its own window classes, so there is never a previous instance.
    return WinMain(zq::kernel::ProgramInstance(), nullptr, info.commandLine.data(), info.cmdShow);
}
