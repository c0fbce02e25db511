// The output devices' volumes (left in the low word, right in the high word, 0xFFFF full):
// kept per device for the process and applied to the frames as they go to the stream.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mmsystem/audio_format.h"

namespace zq::mm {

inline constexpr uint32_t kFullVolume = 0xFFFFFFFFu;

uint32_t DeviceVolume(unsigned deviceId);
void SetDeviceVolume(unsigned deviceId, uint32_t volume);
// Scales frames of the format in place; nothing to do at full volume.
void ApplyVolume(uint8_t* data, size_t frames, const PcmFormat& format, uint32_t volume);

}  // namespace zq::mm
