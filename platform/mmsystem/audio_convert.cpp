// Format conversion for the null device's input and for sounds in files.
#include "mmsystem/audio_convert.h"

#include <algorithm>
#include <cmath>

#include "mmsystem/samplerate_library.h"

namespace zq::mm {
namespace {

// Mono takes the mean of all channels; stereo takes the first two, or doubles mono.
void MapChannels(const int16_t* in, size_t frames, unsigned from, unsigned to, std::vector<int16_t>& out) {
    out.resize(frames * to);
    for (size_t i = 0; i < frames; ++i) {
        const int16_t* f = in + i * from;
        if (to == 1) {
            long sum = 0;
            for (unsigned c = 0; c < from; ++c) sum += f[c];
            out[i] = static_cast<int16_t>(sum / static_cast<long>(from));
        } else {
            out[i * 2] = f[0];
            out[i * 2 + 1] = from > 1 ? f[1] : f[0];
        }
    }
}

uint8_t To8Bit(int16_t s) { return static_cast<uint8_t>((s >> 8) + 128); }

}  // namespace

PcmConverter::PcmConverter(unsigned sourceRate, unsigned sourceChannels, const PcmFormat& target)
    : sourceRate_(sourceRate), sourceChannels_(sourceChannels), target_(target) {
    if (sourceRate_ != target_.rate) {
        if (!samplerate::Available()) {
            failed_ = true;
            return;
        }
        int err = 0;
        resampler_ = samplerate::src_new(SRC_SINC_FASTEST, static_cast<int>(target_.channels), &err);
        failed_ = resampler_ == nullptr;
    }
}

PcmConverter::~PcmConverter() {
    if (resampler_) samplerate::src_delete(resampler_);
}

void PcmConverter::Push(const int16_t* frames, size_t count, bool last, std::vector<uint8_t>& out) {
    if (failed_ || sourceChannels_ == 0) return;
    std::vector<int16_t> mapped;
    MapChannels(frames, count, sourceChannels_, target_.channels, mapped);
    if (!resampler_) {
        EmitExact(mapped, out);
        return;
    }
    std::vector<float> in(mapped.size()), resampled;
    samplerate::src_short_to_float_array(mapped.data(), in.data(), static_cast<int>(mapped.size()));
    Resample(in, last, resampled);
    Emit(resampled, out);
}

void PcmConverter::Resample(const std::vector<float>& in, bool last, std::vector<float>& out) {
    const double ratio = static_cast<double>(target_.rate) / sourceRate_;
    const long inFrames = static_cast<long>(in.size() / target_.channels);
    SRC_DATA d{};
    d.src_ratio = ratio;
    d.data_in = in.data();
    d.input_frames = inFrames;
    d.end_of_input = last ? 1 : 0;
    // The converter may hold back some frames and return them with later calls, so the
    // output is drained in rounds until it gives nothing more.
    long room = static_cast<long>(std::ceil(inFrames * ratio)) + 256;
    std::vector<float> chunk(static_cast<size_t>(room) * target_.channels);
    for (int round = 0; round < 64; ++round) {
        d.data_out = chunk.data();
        d.output_frames = room;
        if (samplerate::src_process(resampler_, &d) != 0) {
            failed_ = true;
            return;
        }
        out.insert(out.end(), chunk.begin(), chunk.begin() + d.output_frames_gen * target_.channels);
        const long used = d.input_frames_used;
        d.data_in += used * target_.channels;
        d.input_frames -= used;
        if (d.output_frames_gen == 0 && (used == 0 || d.input_frames == 0)) break;
    }
}

void PcmConverter::Emit(const std::vector<float>& samples, std::vector<uint8_t>& out) const {
    std::vector<int16_t> s(samples.size());
    samplerate::src_float_to_short_array(samples.data(), s.data(), static_cast<int>(samples.size()));
    EmitExact(s, out);
}

void PcmConverter::EmitExact(const std::vector<int16_t>& samples, std::vector<uint8_t>& out) const {
    size_t at = out.size();
    if (target_.bits == 8) {
        out.resize(at + samples.size());
        for (size_t i = 0; i < samples.size(); ++i) out[at + i] = To8Bit(samples[i]);
    } else {
        out.resize(at + samples.size() * 2);
        for (size_t i = 0; i < samples.size(); ++i) {
            auto v = static_cast<uint16_t>(samples[i]);
            out[at + 2 * i] = static_cast<uint8_t>(v & 0xFF);
            out[at + 2 * i + 1] = static_cast<uint8_t>(v >> 8);
        }
    }
}

}  // namespace zq::mm
