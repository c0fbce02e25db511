// Which backend is mixer device 0: chosen by the settings (mixer_settings.h) on first
// use, and again whenever they change (tests point the platform at fresh folders between
// cases). Backends live as long as a handle or a stream's tap holds them.
#pragma once

#include <memory>

#include "mmsystem/mixer_backend.h"

namespace zq::mm {

// nullptr when there is no mixer.
std::shared_ptr<MixerBackend> ActiveMixerBackend();

// Forgets the backend, so that the next use chooses again.
void ReloadMixerConfiguration();

// Tests: a backend in place of the one the settings choose (nullptr: the settings again).
void SetMixerBackendOverride(std::shared_ptr<MixerBackend> backend);

}  // namespace zq::mm
