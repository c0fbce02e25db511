// The installer's program-wide record.
#include "setup_state.h"

#include "setup_memory.h"

SetupState g_setup;

void ResetSetupState() {
    SetupFree(g_setup.script.text);
    g_setup = SetupState{};
}
