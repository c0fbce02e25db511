// ALSA's PCM devices as output and input streams (the default device converts rates and
// sample formats where the hardware needs it; PipeWire and PulseAudio serve it too).
#pragma once

#include <memory>
#include <string>

#include "mmsystem/audio_devices.h"

namespace zq::mm {

// Whether the PCM opens now in that direction (opened without waiting, then closed);
// false without libasound.
bool AlsaDeviceOpens(const std::string& pcmName, Direction direction);

std::unique_ptr<OutputStream> OpenAlsaOutput(const std::string& pcmName, const PcmFormat& format, MMRESULT& error);
std::unique_ptr<InputStream> OpenAlsaInput(const std::string& pcmName, const PcmFormat& format, MMRESULT& error);

// Makes ALSA read its configuration again on the next open (ALSA_CONFIG_PATH may have
// changed). Only when no stream is open.
void ForgetAlsaConfiguration();

}  // namespace zq::mm
