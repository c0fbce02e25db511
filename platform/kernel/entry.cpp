// The entry of every program of the suite: set up the process, then call its WinMain.
#include <windows.h>

#include <string_view>

#include "kernel/module.h"
#include "kernel/startup.h"
#include "x11/bus.h"
#include "x11/connection.h"
#include "x11/display.h"

// The mark by which WinExec in a parent tells a program of the suite from a native one.
__attribute__((section(".zqprogram"), used)) constexpr char zqProgramMark[] = "zq-program 1";
static_assert(std::string_view(zqProgramMark) == zq::kernel::kProgramMark);

int main(int argc, char** argv) {
    zq::kernel::StartupInfo info = zq::kernel::InitProcess(argc, argv);
    // Real windows on the X display unless the program is to run headless.
    zq::x11::ChooseDisplayBackend();
    // On a real display the program meets the suite's other programs there.
    if (zq::x11::X11Active()) zq::x11::StartBus();
    // Each process registers its own window classes, so there is never a previous instance.
    return WinMain(zq::kernel::ProgramInstance(), nullptr, info.commandLine.data(), info.cmdShow);
}
