// Opening libasound for the sound devices, the mixer and the sequencer.
#include "mmsystem/alsa_library.h"

#include <atomic>

namespace zq::mm {
namespace {

std::atomic<bool> g_opened{false};

void QuietErrors(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

bool AlsaReady() {
    static const bool ready = [] {
        if (!alsa::Available()) return false;
        alsa::snd_lib_error_set_handler(QuietErrors);
        g_opened = true;
        return true;
    }();
    return ready;
}

bool AlsaOpened() { return g_opened; }

}  // namespace zq::mm
