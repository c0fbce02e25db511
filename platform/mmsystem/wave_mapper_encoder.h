// The wave mapper's encoders: 16-bit PCM frames in, the program's format out, in whole
// units only (see wave_mapper_format.h). An encoder keeps the frames of a partial unit
// until the unit is complete; the stream completes a last one by encoding silence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "mmsystem/wave_mapper_format.h"

namespace zq::mm {

class WaveEncoder {
public:
    virtual ~WaveEncoder() = default;
    // Encodes `frames` interleaved frames, appending each unit they complete to `out`;
    // false when the encoder has failed.
    virtual bool Encode(const int16_t* pcm, size_t frames, std::vector<uint8_t>& out) = 0;
};

// nullptr when the format has no encoder or it cannot be made.
std::unique_ptr<WaveEncoder> MakeWaveEncoder(const MappedFormat& format);

// The encoders behind it.
std::unique_ptr<WaveEncoder> MakeImaAdpcmEncoder(const MappedFormat& format);
std::unique_ptr<WaveEncoder> MakeSndfileEncoder(const MappedFormat& format);  // GSM 6.10, A-law, u-law

}  // namespace zq::mm
