// Reading the mixer's settings.
#include "mmsystem/mixer_settings.h"

#include <cstdlib>

#include "kernel/ansi_case.h"
#include "kernel/dospath.h"
#include "mmsystem/audio_devices.h"

namespace zq::mm {
namespace {

std::string Setting(const char* env, const char* key, const char* def) {
    if (const char* v = std::getenv(env)) return v;
    return kernel::PlatformSetting("mixer", key, def);
}

MixerChoice ChoiceOf(const std::string& word) {
    if (kernel::AnsiEqualNoCase(word, "alsa")) return MixerChoice::Alsa;
    if (kernel::AnsiEqualNoCase(word, "virtual")) return MixerChoice::Virtual;
    if (kernel::AnsiEqualNoCase(word, "none")) return MixerChoice::None;
    return MixerChoice::Auto;
}

std::string DirectoryOf(const std::string& file) {
    size_t slash = file.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string() : file.substr(0, slash);
}

}  // namespace

MixerSettings ReadMixerSettings() {
    MixerSettings s;
    s.choice = ChoiceOf(Setting("ZQ_MIXER_BACKEND", "Backend", "auto"));
    s.alsaMixer = Setting("ZQ_ALSA_MIXER", "AlsaMixer", "default");
    s.directory = DirectoryOf(kernel::PlatformSettingsFile()) + "/mixer";
    s.audioIsNull = kernel::AnsiEqualNoCase(ReadAudioSettings().backend, "null");
    return s;
}

bool MixerDisabledByEnvironment() {
    const char* v = std::getenv("ZQ_MIXER_BACKEND");
    return v && kernel::AnsiEqualNoCase(v, "none");
}

}  // namespace zq::mm
