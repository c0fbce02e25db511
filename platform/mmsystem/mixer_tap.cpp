// Scaling a stream by the mixer and noting its peaks.
#include "mmsystem/mixer_tap.h"

#include <algorithm>
#include <cstdlib>

#include "mmsystem/mixer_backend.h"
#include "mmsystem/mixer_backends.h"
#include "mmsystem/wave_handles.h"
#include "mmsystem/wave_out_device.h"

namespace zq::mm {
namespace {

constexpr unsigned kBlocksPerSecond = 100;

inline int32_t Scale(int32_t sample, uint32_t gain) {
    return static_cast<int32_t>((static_cast<int64_t>(sample) * gain + 32768) >> 16);
}

}  // namespace

MixerTap::MixerTap(std::shared_ptr<MixerBackend> backend, const PcmFormat& format)
    : backend_(std::move(backend)),
      format_(format),
      blockFrames_(std::max(1u, format.rate / kBlocksPerSecond)),
      peaks_(PeakWriter::Open(backend_->PeaksFile(), MixerSource::Wave)) {}

MixerTap::~MixerTap() = default;

void MixerTap::SetSource(MixerSource source) {
    if (source_.exchange(source) != source && peaks_) peaks_->SetSource(source);
}

void MixerTap::Process(uint8_t* data, size_t frames, size_t aheadFrames) {
    const OutputGains g = backend_->Gains(source_.load());
    const unsigned channels = format_.channels;
    // A mono stream is heard at the louder side's level.
    uint32_t source[2] = {g.source[0], g.source[1]}, master[2] = {g.master[0], g.master[1]};
    if (channels == 1) {
        source[0] = std::max(source[0], source[1]);
        master[0] = std::max(master[0], master[1]);
    }
    const bool scale = !g.unity();
    const int64_t now = MonotonicNowNs();
    const unsigned bytes = format_.bits / 8;

    for (size_t start = 0; start < frames; start += blockFrames_) {
        const size_t end = std::min(frames, start + blockFrames_);
        uint32_t peak[2] = {0, 0};
        for (size_t f = start; f < end; ++f) {
            for (unsigned c = 0; c < channels; ++c) {
                uint8_t* p = data + (f * channels + c) * bytes;
                int32_t s = bytes == 1 ? (static_cast<int32_t>(p[0]) - 128) << 8
                                       : static_cast<int16_t>(p[0] | (p[1] << 8));
                if (scale) s = Scale(s, source[c]);
                peak[c] = std::max<uint32_t>(peak[c], static_cast<uint32_t>(std::abs(s)));
                if (!scale) continue;
                s = std::clamp(Scale(s, master[c]), -32768, 32767);
                if (bytes == 1) {
                    p[0] = static_cast<uint8_t>(std::clamp((s + 128) >> 8, -128, 127) + 128);
                } else {
                    p[0] = static_cast<uint8_t>(s & 0xFF);
                    p[1] = static_cast<uint8_t>((s >> 8) & 0xFF);
                }
            }
        }
        if (channels == 1) peak[1] = peak[0];
        if (peaks_) {
            const uint64_t heardAfter = aheadFrames + start;
            const int64_t due = now + static_cast<int64_t>(heardAfter * 1'000'000'000ull / format_.rate);
            peaks_->Note(due, {static_cast<uint16_t>(std::min<uint32_t>(peak[0], 32767)),
                               static_cast<uint16_t>(std::min<uint32_t>(peak[1], 32767))});
        }
    }
}

std::unique_ptr<MixerTap> OpenMixerTap(const PcmFormat& format) {
    std::shared_ptr<MixerBackend> backend = ActiveMixerBackend();
    if (!backend) return nullptr;
    return std::make_unique<MixerTap>(std::move(backend), format);
}

bool SetWaveOutMixerSource(HWAVEOUT hwo, MixerSource source) {
    std::shared_ptr<WaveOutDevice> device = FindWaveOut(static_cast<uint16_t>(hwo));
    if (!device) return false;
    if (MixerTap* tap = device->mixerTap()) tap->SetSource(source);
    return true;
}

}  // namespace zq::mm
