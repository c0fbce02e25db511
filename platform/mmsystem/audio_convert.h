// Converts 16-bit frames of any rate and channel count into a device's PCM format: the
// channels mixed or copied to mono or stereo, the rate changed with libsamplerate, the
// samples narrowed to 8 bits where asked. Frames that already match pass unchanged.
// libsamplerate is opened by the first converter that changes a rate; without it such a
// converter has failed from the start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mmsystem/audio_format.h"

typedef struct SRC_STATE_tag SRC_STATE;

namespace zq::mm {

class PcmConverter {
public:
    PcmConverter(unsigned sourceRate, unsigned sourceChannels, const PcmFormat& target);
    ~PcmConverter();
    PcmConverter(const PcmConverter&) = delete;
    PcmConverter& operator=(const PcmConverter&) = delete;

    // Converts `frames` interleaved source frames and appends the result to `out`. `last`
    // flushes what the rate converter still holds.
    void Push(const int16_t* frames, size_t count, bool last, std::vector<uint8_t>& out);
    bool failed() const { return failed_; }

private:
    void Resample(const std::vector<float>& in, bool last, std::vector<float>& out);
    void Emit(const std::vector<float>& samples, std::vector<uint8_t>& out) const;
    void EmitExact(const std::vector<int16_t>& samples, std::vector<uint8_t>& out) const;

    unsigned sourceRate_, sourceChannels_;
    PcmFormat target_;
    SRC_STATE* resampler_ = nullptr;
    bool failed_ = false;
};

}  // namespace zq::mm
