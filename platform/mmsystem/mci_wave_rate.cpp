// Whole-factor rate changes for the waveaudio device. A box filter is crude, but what lies
// above the output's 24 kHz in a 96 kHz recording is little, and it keeps such files playable.
#include "mmsystem/mci_wave_rate.h"

namespace zq::mm {
namespace {

constexpr unsigned kOutputMinRate = 8000;   // win/wave.h: what the devices take
constexpr unsigned kOutputMaxRate = 48000;
constexpr unsigned kMaxFactor = 64;

}  // namespace

RateChange ChooseOutputRate(unsigned fileRate) {
    RateChange c;
    if (fileRate >= kOutputMinRate && fileRate <= kOutputMaxRate) {
        c.outputRate = fileRate;
        return c;
    }
    for (unsigned k = 2; k <= kMaxFactor && fileRate != 0; ++k) {
        if (fileRate > kOutputMaxRate) {
            if (fileRate % k != 0 || fileRate / k > kOutputMaxRate) continue;
            if (fileRate / k < kOutputMinRate) break;
            c.down = k;
            c.outputRate = fileRate / k;
            return c;
        }
        if (static_cast<uint64_t>(fileRate) * k < kOutputMinRate) continue;
        if (static_cast<uint64_t>(fileRate) * k > kOutputMaxRate) break;
        c.up = k;
        c.outputRate = fileRate * k;
        return c;
    }
    return c;
}

size_t ConvertRate(const RateChange& change, unsigned channels, const int16_t* in, size_t frames, int16_t* out) {
    if (change.up > 1) {
        for (size_t f = 0; f < frames; ++f)
            for (unsigned r = 0; r < change.up; ++r)
                for (unsigned c = 0; c < channels; ++c) *out++ = in[f * channels + c];
        return frames * change.up;
    }
    size_t made = 0;
    for (size_t f = 0; f < frames; f += change.down, ++made) {
        const size_t n = frames - f < change.down ? frames - f : change.down;
        for (unsigned c = 0; c < channels; ++c) {
            int32_t sum = 0;
            for (size_t k = 0; k < n; ++k) sum += in[(f + k) * channels + c];
            *out++ = static_cast<int16_t>(sum / static_cast<int32_t>(n));
        }
    }
    return made;
}

}  // namespace zq::mm
