// The "waveaudio" MCI device: plays one sound file through the wave output.
#pragma once

#include "mmsystem/mci_device.h"

namespace zq::mm {

std::unique_ptr<MciDevice> OpenWaveAudioDevice(const MciOpenRequest& request, MCIERROR& error);

}  // namespace zq::mm
