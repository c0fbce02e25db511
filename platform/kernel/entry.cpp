// The entry of every program of the suite: set up the process, then call its WinMain.
#include <windows.h>

#include "kernel/module.h"
#include "kernel/startup.h"

int main(int argc, char** argv) {
    zq::kernel::StartupInfo info = zq::kernel::InitProcess(argc, argv);
    return WinMain(zq::kernel::ProgramInstance(), nullptr, info.commandLine.data(), info.cmdShow);
}
