// FluidSynth as the built-in synthesizer: settings, the soundfont, messages and samples.
#include "mmsystem/midi_synth_fluid.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "kernel/dospath.h"
#include "mmsystem/fluidsynth_library.h"

namespace zq::mm {
namespace {

constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";
constexpr const char* kFluidSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

bool Exists(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The library reports loading details and warnings on standard error; a program of the
// suite keeps its errors only.
void QuietLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        fluid::fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        fluid::fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid::fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    });
}

}  // namespace

std::string SoundFontPath() {
    if (const char* v = std::getenv("ZQ_SOUNDFONT"); v && *v) return v;
    std::string configured = kernel::PlatformSetting("midi", "SoundFont", "");
    if (!configured.empty()) return configured;
    return Exists(kDefaultSoundFont) ? kDefaultSoundFont : kFluidSoundFont;
}

FluidSynthCore::~FluidSynthCore() {
    if (synth_) fluid::delete_fluid_synth(synth_);
    if (settings_) fluid::delete_fluid_settings(settings_);
}

bool FluidSynthCore::Load(const std::string& soundFont) {
    if (synth_) return true;
    if (!Exists(soundFont) || !fluid::Available()) return false;
    QuietLibrary();
    settings_ = fluid::new_fluid_settings();
    if (!settings_) return false;
    fluid::fluid_settings_setnum(settings_, "synth.sample-rate", kSynthRate);
    fluid::fluid_settings_setint(settings_, "synth.lock-memory", 0);
    fluid::fluid_settings_setint(settings_, "synth.threadsafe-api", 0);  // one thread at a time, under our lock
    fluid::fluid_settings_setint(settings_, "synth.cpu-cores", 1);
    synth_ = fluid::new_fluid_synth(settings_);
    if (!synth_ || fluid::fluid_synth_sfload(synth_, soundFont.c_str(), 1) == FLUID_FAILED) {
        if (synth_) fluid::delete_fluid_synth(synth_);
        fluid::delete_fluid_settings(settings_);
        synth_ = nullptr;
        settings_ = nullptr;
        return false;
    }
    return true;
}

void FluidSynthCore::Short(uint32_t message) {
    if (!synth_) return;
    const int status = message & 0xFF, ch = message & 0x0F;
    const int d1 = (message >> 8) & 0x7F, d2 = (message >> 16) & 0x7F;
    switch (status & 0xF0) {
    case 0x80: fluid::fluid_synth_noteoff(synth_, ch, d1); break;
    case 0x90: d2 ? fluid::fluid_synth_noteon(synth_, ch, d1, d2) : fluid::fluid_synth_noteoff(synth_, ch, d1); break;
    case 0xA0: fluid::fluid_synth_key_pressure(synth_, ch, d1, d2); break;
    case 0xB0: fluid::fluid_synth_cc(synth_, ch, d1, d2); break;
    case 0xC0: fluid::fluid_synth_program_change(synth_, ch, d1); break;
    case 0xD0: fluid::fluid_synth_channel_pressure(synth_, ch, d1); break;
    case 0xE0: fluid::fluid_synth_pitch_bend(synth_, ch, d1 | d2 << 7); break;
    default:
        if (status == 0xFF) fluid::fluid_synth_system_reset(synth_);
        break;
    }
}

void FluidSynthCore::Long(const uint8_t* data, size_t length) {
    if (!synth_ || length < 3 || data[0] != 0xF0 || data[length - 1] != 0xF7 || length > 0x10000) return;
    fluid::fluid_synth_sysex(synth_, reinterpret_cast<const char*>(data + 1), static_cast<int>(length - 2), nullptr,
                             nullptr, nullptr, 0);
}

void FluidSynthCore::SoundOff() {
    if (!synth_) return;
    for (int ch = 0; ch < 16; ++ch) fluid::fluid_synth_cc(synth_, ch, 64, 0);
    fluid::fluid_synth_all_sounds_off(synth_, -1);
    // The reverb and chorus ring on with what they were given (for a second or two), and
    // the library has no call that empties them: they are rendered away, which costs a few
    // milliseconds for the silence of the voices just ended.
    constexpr size_t kChunk = 1024;
    constexpr size_t kMaxChunks = 3 * kSynthRate / kChunk;
    for (size_t i = 0; i < kMaxChunks; ++i) {
        if (RenderFloat(kChunk) < kSilentLevel) break;
    }
}
void FluidSynthCore::Reset() {
    if (synth_) fluid::fluid_synth_system_reset(synth_);
}

float FluidSynthCore::RenderFloat(size_t count) {
    left_.resize(count);
    right_.resize(count);
    fluid::fluid_synth_write_float(synth_, static_cast<int>(count), left_.data(), 0, 1, right_.data(), 0, 1);
    float peak = 0;
    for (size_t i = 0; i < count; ++i) peak = std::max({peak, std::fabs(left_[i]), std::fabs(right_[i])});
    return peak;
}

float FluidSynthCore::Render(int16_t* frames, size_t count) {
    if (!synth_) {
        std::fill(frames, frames + count * 2, int16_t(0));
        return 0;
    }
    const float peak = RenderFloat(count);
    // Without the dither of the library's own 16-bit output, so that silence is zeros.
    auto convert = [](float v) {
        const float scaled = std::nearbyint(v * 32768.0f);
        return static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
    };
    for (size_t i = 0; i < count; ++i) {
        frames[2 * i] = convert(left_[i]);
        frames[2 * i + 1] = convert(right_[i]);
    }
    return peak;
}

}  // namespace zq::mm
