// The device lists: which backends are there, in which order, and opening their streams.
#include "mmsystem/audio_devices.h"

#include <cstdlib>
#include <mutex>
#include <optional>

#include "kernel/dospath.h"
#include "mmsystem/audio_alsa.h"
#include "mmsystem/audio_null.h"
#include "mmsystem/wave_module.h"
#include "win/wave.h"

namespace zq::mm {
namespace {

constexpr const char* kAlsaName = "Default sound device";
constexpr const char* kNullName = "Null sound device";

std::string Setting(const char* env, const char* key, const char* def) {
    if (const char* v = std::getenv(env)) return v;
    return kernel::PlatformSetting("audio", key, def);
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

struct DeviceLists {
    std::mutex lock;
    std::optional<std::vector<AudioDevice>> lists[2];
};

DeviceLists& Lists() {
    static DeviceLists lists;
    return lists;
}

std::vector<AudioDevice> Probe(Direction direction) {
    AudioSettings s = ReadAudioSettings();
    std::vector<AudioDevice> devices;
    std::string backend = Lower(s.backend);
    if (backend != "null" && AlsaDeviceOpens(s.alsaDevice, direction))
        devices.push_back({Backend::Alsa, kAlsaName});
    devices.push_back({Backend::Null, kNullName});
    return devices;
}

}  // namespace

AudioSettings ReadAudioSettings() {
    return {Setting("ZQ_AUDIO_BACKEND", "Backend", "auto"), Setting("ZQ_ALSA_DEVICE", "AlsaDevice", "default"),
            Setting("ZQ_NULL_OUTPUT", "NullOutput", ""), Setting("ZQ_NULL_INPUT", "NullInput", "")};
}

const std::vector<AudioDevice>& AudioDevices(Direction direction) {
    EnsureMmsystemModule();
    DeviceLists& l = Lists();
    std::lock_guard guard(l.lock);
    auto& slot = l.lists[direction == Direction::Output ? 0 : 1];
    if (!slot) slot = Probe(direction);
    return *slot;
}

unsigned ResolveDeviceId(unsigned id) { return id == WAVE_MAPPER ? 0 : id; }

const AudioDevice* AudioDeviceAt(Direction direction, unsigned id) {
    const std::vector<AudioDevice>& devices = AudioDevices(direction);
    id = ResolveDeviceId(id);
    return id < devices.size() ? &devices[id] : nullptr;
}

std::unique_ptr<OutputStream> OpenOutputStream(const AudioDevice& device, const PcmFormat& format, MMRESULT& error) {
    AudioSettings s = ReadAudioSettings();
    if (device.backend == Backend::Alsa) return OpenAlsaOutput(s.alsaDevice, format, error);
    return OpenNullOutput(s.nullOutput, format, error);
}

std::unique_ptr<InputStream> OpenInputStream(const AudioDevice& device, const PcmFormat& format, MMRESULT& error) {
    AudioSettings s = ReadAudioSettings();
    if (device.backend == Backend::Alsa) return OpenAlsaInput(s.alsaDevice, format, error);
    return OpenNullInput(s.nullInput, format, error);
}

void ReloadAudioConfiguration() {
    DeviceLists& l = Lists();
    {
        std::lock_guard guard(l.lock);
        l.lists[0].reset();
        l.lists[1].reset();
    }
    ForgetAlsaConfiguration();
}

}  // namespace zq::mm
