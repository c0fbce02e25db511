// The wave mapper's IMA ADPCM encoder, written by hand from the IMA ADPCM description
// (the step and index tables, 4-bit codes) and the WAVE layout of its blocks. libsndfile
// encodes IMA ADPCM too, but picks the block size itself (2048 bytes for 22050 Hz stereo
// and for 44100 Hz mono, where the compression manager's documented size is 1024) and has
// no setting for it; the program's buffers must hold blocks of the size its format says.
//
// A block: per channel a header (the first sample as 16 bits, little-endian, the step
// index, a zero byte), then the other samplesPerBlock - 1 samples of each channel in
// groups of eight: four bytes of channel 0, four of channel 1, ...; in each byte the
// earlier sample is the low nibble. The step index carries over from block to block.
#include <algorithm>
#include <array>

#include "mmsystem/wave_mapper_encoder.h"

namespace zq::mm {
namespace {

constexpr std::array<int, 89> kStepSizes = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr std::array<int, 8> kIndexSteps = {-1, -1, -1, -1, 2, 4, 6, 8};

struct ChannelState {
    int predictor = 0;
    int index = 0;

    // The 4-bit code for a sample; the predictor follows what a decoder will reconstruct.
    uint8_t Encode(int sample) {
        int step = kStepSizes[static_cast<size_t>(index)];
        int diff = sample - predictor;
        uint8_t code = 0;
        if (diff < 0) {
            code = 8;
            diff = -diff;
        }
        int delta = step >> 3;
        if (diff >= step) {
            code |= 4;
            diff -= step;
            delta += step;
        }
        step >>= 1;
        if (diff >= step) {
            code |= 2;
            diff -= step;
            delta += step;
        }
        step >>= 1;
        if (diff >= step) {
            code |= 1;
            delta += step;
        }
        predictor = std::clamp(predictor + ((code & 8) ? -delta : delta), -32768, 32767);
        index = std::clamp(index + kIndexSteps[code & 7], 0, static_cast<int>(kStepSizes.size()) - 1);
        return code;
    }
};

class ImaAdpcmEncoder final : public WaveEncoder {
public:
    ImaAdpcmEncoder(unsigned channels, unsigned blockBytes, unsigned samplesPerBlock)
        : channels_(channels), blockBytes_(blockBytes), samplesPerBlock_(samplesPerBlock), state_(channels),
          pending_(static_cast<size_t>(samplesPerBlock) * channels) {}

    bool Encode(const int16_t* pcm, size_t frames, std::vector<uint8_t>& out) override {
        while (frames > 0) {
            const size_t take = std::min<size_t>(frames, samplesPerBlock_ - held_);
            std::copy_n(pcm, take * channels_, pending_.begin() + static_cast<long>(held_ * channels_));
            held_ += take;
            pcm += take * channels_;
            frames -= take;
            if (held_ == samplesPerBlock_) {
                EncodeBlock(out);
                held_ = 0;
            }
        }
        return true;
    }

private:
    int16_t Sample(size_t frame, unsigned channel) const { return pending_[frame * channels_ + channel]; }

    void EncodeBlock(std::vector<uint8_t>& out) {
        const size_t start = out.size();
        out.resize(start + blockBytes_, 0);
        uint8_t* p = out.data() + start;
        for (unsigned c = 0; c < channels_; ++c) {
            const auto first = static_cast<uint16_t>(Sample(0, c));
            state_[c].predictor = Sample(0, c);
            *p++ = static_cast<uint8_t>(first & 0xFF);
            *p++ = static_cast<uint8_t>(first >> 8);
            *p++ = static_cast<uint8_t>(state_[c].index);
            *p++ = 0;
        }
        for (size_t group = 1; group < samplesPerBlock_; group += 8)
            for (unsigned c = 0; c < channels_; ++c)
                for (size_t k = 0; k < 8; k += 2) {
                    const uint8_t low = state_[c].Encode(Sample(group + k, c));
                    const uint8_t high = state_[c].Encode(Sample(group + k + 1, c));
                    *p++ = static_cast<uint8_t>(low | high << 4);
                }
    }

    const unsigned channels_, blockBytes_, samplesPerBlock_;
    std::vector<ChannelState> state_;
    std::vector<int16_t> pending_;  // the frames of the block being filled
    size_t held_ = 0;
};

}  // namespace

std::unique_ptr<WaveEncoder> MakeImaAdpcmEncoder(const MappedFormat& f) {
    const unsigned channels = f.pcm.channels;
    // The layout above must fill the block exactly: a header per channel, then groups of
    // eight samples per channel in four bytes each.
    if (f.tag != WAVE_FORMAT_IMA_ADPCM || channels == 0 || f.unitFrames < 1 || (f.unitFrames - 1) % 8 != 0 ||
        f.unitBytes != 4 * channels * (1 + (f.unitFrames - 1) / 8))
        return nullptr;
    return std::make_unique<ImaAdpcmEncoder>(channels, f.unitBytes, f.unitFrames);
}

}  // namespace zq::mm
