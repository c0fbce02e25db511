// Registration of MMSYSTEM's wave and sound exports.
#include "mmsystem/wave_module.h"

#include <iterator>
#include <mutex>

#include "kernel/module.h"
#include "win/wave.h"

namespace zq::mm {
namespace {

template <class F>
FARPROC Proc(F f) {
    return reinterpret_cast<FARPROC>(f);
}

using OutOpen = MMRESULT (*)(LPHWAVEOUT, UINT, LPCWAVEFORMAT, DWORD_PTR, DWORD_PTR, DWORD);
using InOpen = MMRESULT (*)(LPHWAVEIN, UINT, LPCWAVEFORMAT, DWORD_PTR, DWORD_PTR, DWORD);
using GetVolume = MMRESULT (*)(UINT, LPDWORD);
using SetVolume = MMRESULT (*)(UINT, DWORD);

const kernel::ExportEntry kExports[] = {
    {"sndPlaySound", Proc(&sndPlaySound)},
    {"waveOutGetNumDevs", Proc(&waveOutGetNumDevs)},
    {"waveOutGetDevCaps", Proc(&waveOutGetDevCaps)},
    {"waveOutGetErrorText", Proc(&waveOutGetErrorText)},
    {"waveOutOpen", Proc(static_cast<OutOpen>(&waveOutOpen))},
    {"waveOutClose", Proc(&waveOutClose)},
    {"waveOutPrepareHeader", Proc(&waveOutPrepareHeader)},
    {"waveOutUnprepareHeader", Proc(&waveOutUnprepareHeader)},
    {"waveOutWrite", Proc(&waveOutWrite)},
    {"waveOutPause", Proc(&waveOutPause)},
    {"waveOutRestart", Proc(&waveOutRestart)},
    {"waveOutReset", Proc(&waveOutReset)},
    {"waveOutBreakLoop", Proc(&waveOutBreakLoop)},
    {"waveOutGetPosition", Proc(&waveOutGetPosition)},
    {"waveOutGetPitch", Proc(&waveOutGetPitch)},
    {"waveOutSetPitch", Proc(&waveOutSetPitch)},
    {"waveOutGetPlaybackRate", Proc(&waveOutGetPlaybackRate)},
    {"waveOutSetPlaybackRate", Proc(&waveOutSetPlaybackRate)},
    {"waveOutGetID", Proc(&waveOutGetID)},
    {"waveOutGetVolume", Proc(static_cast<GetVolume>(&waveOutGetVolume))},
    {"waveOutSetVolume", Proc(static_cast<SetVolume>(&waveOutSetVolume))},
    {"waveInGetNumDevs", Proc(&waveInGetNumDevs)},
    {"waveInGetDevCaps", Proc(&waveInGetDevCaps)},
    {"waveInGetErrorText", Proc(&waveInGetErrorText)},
    {"waveInOpen", Proc(static_cast<InOpen>(&waveInOpen))},
    {"waveInClose", Proc(&waveInClose)},
    {"waveInPrepareHeader", Proc(&waveInPrepareHeader)},
    {"waveInUnprepareHeader", Proc(&waveInUnprepareHeader)},
    {"waveInAddBuffer", Proc(&waveInAddBuffer)},
    {"waveInStart", Proc(&waveInStart)},
    {"waveInStop", Proc(&waveInStop)},
    {"waveInReset", Proc(&waveInReset)},
    {"waveInGetPosition", Proc(&waveInGetPosition)},
    {"waveInGetID", Proc(&waveInGetID)},
};

// Every program linked with the library has the module from its start, as a program that
// imports from MMSYSTEM has it loaded: the link pulls this file in by the anchor below.
const bool g_registeredAtStart = (EnsureMmsystemModule(), true);

}  // namespace

void EnsureMmsystemModule() {
    static std::once_flag once;
    std::call_once(once, [] { kernel::RegisterPlatformModule("MMSYSTEM", kExports, std::size(kExports)); });
}

}  // namespace zq::mm

extern "C" void ZqMmsystemModuleAnchor() {}
