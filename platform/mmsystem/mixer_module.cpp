// The mixer services' exports.
#include "mmsystem/mixer_module.h"

#include <iterator>

#include "kernel/module.h"
#include "mmsystem/mixer_settings.h"
#include "win/mixer.h"

namespace zq::mm {
namespace {

template <class F>
FARPROC Proc(F f) {
    return reinterpret_cast<FARPROC>(f);
}

// In the order the mixer's binding table lists them.
const kernel::ExportEntry kExports[] = {
    {"mixerGetNumDevs", Proc(&mixerGetNumDevs)},
    {"mixerGetDevCaps", Proc(&mixerGetDevCaps)},
    {"mixerGetID", Proc(&mixerGetID)},
    {"mixerOpen", Proc(&mixerOpen)},
    {"mixerClose", Proc(&mixerClose)},
    {"mixerMessage", Proc(&mixerMessage)},
    {"mixerGetLineInfo", Proc(&mixerGetLineInfo)},
    {"mixerGetLineControls", Proc(&mixerGetLineControls)},
    {"mixerGetControlDetails", Proc(&mixerGetControlDetails)},
    {"mixerSetControlDetails", Proc(&mixerSetControlDetails)},
};

// MMSYSTEM offers the services only where the platform has a mixer; the virtual one is
// always there, unless the environment turns mixers off for this program. Only the
// environment is read here: the settings file cannot be read before main().
const bool g_registeredAtStart = (MixerDisabledByEnvironment() || (RegisterMixerExports("MMSYSTEM"), true));

}  // namespace

void RegisterMixerExports(std::string_view moduleName) {
    kernel::RegisterPlatformModule(moduleName, kExports, std::size(kExports));
}

}  // namespace zq::mm

// Programs find the services only by GetProcAddress, so nothing else pulls this file into
// a link: the library's users are linked with "-u ZqMixerModuleAnchor".
extern "C" void ZqMixerModuleAnchor() {}
