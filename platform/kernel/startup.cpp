// Process start-up (first cut; WinExec's handshake and the command line come next).
#include "kernel/startup.h"

namespace zq::kernel {

StartupInfo InitProcess(int argc, char** argv) {
    StartupInfo info;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) info.commandLine += ' ';
        info.commandLine += argv[i];
    }
    return info;
}

void SignalStarted() {}

}  // namespace zq::kernel
