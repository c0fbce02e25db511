// The ALSA backend: the simple elements of the default card's mixer (libasound's simple
// mixer API), laid out as mixer_alsa_layout.h says. Values are read from and written to
// ALSA; changes made by anyone (another program, alsamixer, a sound server's own volume)
// arrive on the control device's poll descriptors, which a thread of the backend sleeps
// on, and become MM_MIXM_CONTROL_CHANGE; elements that come or go rebuild the lines and
// post MM_MIXM_LINE_CHANGE.
#pragma once

#include <memory>

#include "mmsystem/mixer_backend.h"
#include "mmsystem/mixer_settings.h"

namespace zq::mm {

// nullptr when libasound is missing, or the control device does not open or has no
// element the layout can use.
std::shared_ptr<MixerBackend> OpenAlsaMixer(const MixerSettings& settings);

}  // namespace zq::mm
