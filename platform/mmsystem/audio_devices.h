// The audio devices the wave functions list, and the settings that choose them.
//
// platform.ini [audio], each key overridden by an environment variable:
//   Backend     ZQ_AUDIO_BACKEND  alsa | null | auto: ALSA when its device opens (default auto)
//   AlsaDevice  ZQ_ALSA_DEVICE    the ALSA PCM name (default "default")
//   NullOutput  ZQ_NULL_OUTPUT    native path of a WAV file the null device writes what it
//                                 plays into, one file per open (default: discarded)
//   NullInput   ZQ_NULL_INPUT     native path of a WAV file the null device records from,
//                                 silence after its end (default: silence)
// With an ALSA device that opens, device 0 is ALSA's and device 1 the null device;
// otherwise device 0 is the null device. Output and input are probed separately.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mmsystem/audio_format.h"
#include "mmsystem/audio_stream.h"
#include "win/mmsystem_types.h"

namespace zq::mm {

enum class Backend { Alsa, Null };
enum class Direction { Output, Input };

struct AudioSettings {
    std::string backend;     // "alsa", "null" or "auto"
    std::string alsaDevice;  // ALSA PCM name
    std::string nullOutput;  // "" when not set
    std::string nullInput;
};

struct AudioDevice {
    Backend backend = Backend::Null;
    std::string productName;  // what the caps report
};

// The settings as they are now (environment first, then platform.ini).
AudioSettings ReadAudioSettings();

// The devices of one direction, in order; probed once and kept.
const std::vector<AudioDevice>& AudioDevices(Direction direction);
// nullptr when the number names no device; WAVE_MAPPER is device 0.
const AudioDevice* AudioDeviceAt(Direction direction, unsigned id);
unsigned ResolveDeviceId(unsigned id);  // WAVE_MAPPER becomes 0

// Opens a stream of the device. On failure returns nullptr with the code in `error`
// (WAVERR_BADFORMAT, MMSYSERR_ALLOCATED, MMSYSERR_NOMEM ...).
std::unique_ptr<OutputStream> OpenOutputStream(const AudioDevice& device, const PcmFormat& format, MMRESULT& error);
std::unique_ptr<InputStream> OpenInputStream(const AudioDevice& device, const PcmFormat& format, MMRESULT& error);

// Forgets the device lists and ALSA's configuration, so that the next use reads the
// settings and probes again (tests change the environment between cases).
void ReloadAudioConfiguration();

}  // namespace zq::mm
