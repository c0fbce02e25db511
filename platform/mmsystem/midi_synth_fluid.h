// The built-in synthesizer's sound: FluidSynth with a General MIDI soundfont, used as a
// synthesizer only (messages in, samples out); timing is the caller's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct _fluid_hashtable_t;
struct _fluid_synth_t;

namespace zq::mm {

inline constexpr unsigned kSynthRate = 44100;

// The soundfont: ZQ_SOUNDFONT, else platform.ini [midi] SoundFont, else Debian's default
// General MIDI soundfont (or the Fluid one when the default is missing).
std::string SoundFontPath();

class FluidSynthCore {
public:
    FluidSynthCore() = default;
    ~FluidSynthCore();
    FluidSynthCore(const FluidSynthCore&) = delete;
    FluidSynthCore& operator=(const FluidSynthCore&) = delete;

    // Makes the synthesizer and loads the soundfont; false when either fails (or
    // libfluidsynth is missing).
    bool Load(const std::string& soundFont);
    bool Loaded() const { return synth_ != nullptr; }

    void Short(uint32_t message);
    void Long(const uint8_t* data, size_t length);  // F0 ... F7
    // Ends every voice at once and clears the effects' tails.
    void SoundOff();
    // Back to the state after loading: programs, controllers, effects.
    void Reset();
    // Stereo 16-bit frames, interleaved; returns the peak level (1.0 = full scale).
    float Render(int16_t* frames, size_t count);

    // A level below half the smallest step of 16-bit samples: what renders as zeros.
    static constexpr float kSilentLevel = 0.5f / 32768.0f;

private:
    float RenderFloat(size_t count);  // into left_ and right_

    std::vector<float> left_, right_;
    _fluid_hashtable_t* settings_ = nullptr;
    _fluid_synth_t* synth_ = nullptr;
};

}  // namespace zq::mm
