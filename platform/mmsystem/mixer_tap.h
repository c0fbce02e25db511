// Where a wave output stream meets the mixer: before its frames go to the device they are
// scaled by the mixer's settings for the stream's source (the virtual mixer's volumes and
// mutes of the source and of the master), and their peaks are noted for the peak meters
// with the time each block will be heard.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "mmsystem/audio_format.h"
#include "mmsystem/mixer_peaks.h"
#include "mmsystem/mixer_sources.h"

namespace zq::mm {

class MixerBackend;

class MixerTap {
public:
    MixerTap(std::shared_ptr<MixerBackend> backend, const PcmFormat& format);
    ~MixerTap();
    MixerTap(const MixerTap&) = delete;
    MixerTap& operator=(const MixerTap&) = delete;

    void SetSource(MixerSource source);
    MixerSource source() const { return source_.load(); }

    // Frames about to be written to the stream, which holds `aheadFrames` not yet heard.
    // Called by the device's audio thread.
    void Process(uint8_t* data, size_t frames, size_t aheadFrames);

private:
    std::shared_ptr<MixerBackend> backend_;
    const PcmFormat format_;
    const size_t blockFrames_;
    std::atomic<MixerSource> source_{MixerSource::Wave};
    std::unique_ptr<PeakWriter> peaks_;
};

// The tap of a new stream; nullptr when there is no mixer.
std::unique_ptr<MixerTap> OpenMixerTap(const PcmFormat& format);

}  // namespace zq::mm
