// The wave mapper's recording stream: a device's stream of 16-bit PCM, encoded into the
// program's format. Its frames, as the wave input device sees them, are the format's units
// (wave_mapper_format.h), so the device fills its buffers with whole units only.
//
// A recording that stops leaves a partial unit: Flush ends the capture, takes in what the
// device holds and completes that unit with silence, as WAV writers pad a last block. The
// stream also says how many real PCM frames the units of each read held (a padded unit
// holds fewer), which is what the program's position counts.
#pragma once

#include <memory>
#include <vector>

#include "mmsystem/audio_devices.h"
#include "mmsystem/audio_stream.h"
#include "mmsystem/wave_mapper_encoder.h"
#include "mmsystem/wave_mapper_format.h"

namespace zq::mm {

class MappedInputStream final : public InputStream {
public:
    MappedInputStream(const MappedFormat& format, std::unique_ptr<InputStream> pcm,
                      std::unique_ptr<WaveEncoder> encoder);

    bool Start() override;
    void Stop() override;  // forgets the units not read and a partial unit
    size_t Readable() override;
    long Read(uint8_t* data, size_t units) override;

    unsigned UnitBytes() const { return format_.unitBytes; }
    // Stops capturing; what was captured, with a last partial unit padded, stays readable
    // until Stop or Start.
    void Flush();
    // The PCM frames the units of the last Read held, padding left out.
    uint64_t FramesOfLastRead() const { return lastReadFrames_; }

private:
    void TakeIn();  // encodes what the device holds
    void Append(const int16_t* frames, size_t count);
    unsigned CompleteUnit();  // pads a partial unit with silence; the frames of padding
    size_t ReadyUnits() const { return (encoded_.size() - head_) / format_.unitBytes; }

    const MappedFormat format_;
    std::unique_ptr<InputStream> pcm_;
    std::unique_ptr<WaveEncoder> encoder_;
    bool capturing_ = false;
    bool failed_ = false;
    std::vector<int16_t> pcmChunk_;
    std::vector<uint8_t> encoded_;  // whole units, from head_ on not read yet
    size_t head_ = 0;
    uint64_t framesEncoded_ = 0;  // since the start, padding included
    unsigned paddedFrames_ = 0;   // of silence in the last unit of encoded_
    uint64_t lastReadFrames_ = 0;
};

// Opens the device's PCM stream for a mapped format and puts the encoder on it. On failure
// nullptr with the code in `error`.
std::unique_ptr<MappedInputStream> OpenMappedInput(const AudioDevice& device, const MappedFormat& format,
                                                   MMRESULT& error);

}  // namespace zq::mm
