// Volume of the output devices, done on the samples so that every backend has it.
#include "mmsystem/wave_volume.h"

#include <atomic>

namespace zq::mm {
namespace {

constexpr unsigned kVolumeSlots = 8;  // more than the devices there are

std::atomic<uint32_t>& Slot(unsigned id) {
    static std::atomic<uint32_t> volumes[kVolumeSlots] = {kFullVolume, kFullVolume, kFullVolume, kFullVolume,
                                                          kFullVolume, kFullVolume, kFullVolume, kFullVolume};
    return volumes[id < kVolumeSlots ? id : kVolumeSlots - 1];
}

}  // namespace

uint32_t DeviceVolume(unsigned deviceId) { return Slot(deviceId).load(std::memory_order_relaxed); }
void SetDeviceVolume(unsigned deviceId, uint32_t volume) { Slot(deviceId).store(volume, std::memory_order_relaxed); }

void ApplyVolume(uint8_t* data, size_t frames, const PcmFormat& format, uint32_t volume) {
    if (volume == kFullVolume) return;
    const uint32_t gains[2] = {volume & 0xFFFF, volume >> 16};
    for (size_t i = 0; i < frames; ++i) {
        for (unsigned c = 0; c < format.channels; ++c) {
            const uint32_t g = gains[format.channels == 1 ? 0 : c];
            if (format.bits == 8) {
                int s = static_cast<int>(*data) - 128;
                *data = static_cast<uint8_t>(s * static_cast<int>(g) / 0xFFFF + 128);
                data += 1;
            } else {
                auto s = static_cast<int16_t>(data[0] | (data[1] << 8));
                auto v = static_cast<uint16_t>(static_cast<int16_t>(s * static_cast<int>(g) / 0xFFFF));
                data[0] = static_cast<uint8_t>(v & 0xFF);
                data[1] = static_cast<uint8_t>(v >> 8);
                data += 2;
            }
        }
    }
}

}  // namespace zq::mm
