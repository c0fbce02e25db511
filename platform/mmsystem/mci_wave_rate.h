// Files whose rate the wave output does not take (it plays 8000 to 48000 frames a
// second) are played at a whole multiple or fraction of their rate: 96 kHz as 48 kHz
// (each two frames averaged), 4 kHz as 8 kHz (each frame twice). Positions stay in the
// file's frames.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zq::mm {

struct RateChange {
    unsigned up = 1;    // output frames made of each file frame,
    unsigned down = 1;  // or file frames averaged into one output frame (one of the two is 1)
    unsigned outputRate = 0;  // 0: no whole factor gives a rate the output takes
};

RateChange ChooseOutputRate(unsigned fileRate);

// Converts `frames` file frames of `channels` interleaved samples into `out`; returns the
// output frames written (a last partial group of `down` frames still makes one).
size_t ConvertRate(const RateChange& change, unsigned channels, const int16_t* in, size_t frames, int16_t* out);

}  // namespace zq::mm
