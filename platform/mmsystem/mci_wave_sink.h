// Where the waveaudio device's decoded blocks go: the platform's wave output in the
// program, a scripted sink in tests of the device's own logic. A sink is used under the
// player's lock only, from the program's thread and the player's thread in turn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "mmsystem.h"

namespace zq::mm {

constexpr size_t kWaveSinkBlocks = 4;

class WaveSink {
public:
    virtual ~WaveSink() = default;
    // Opens the output for 16-bit PCM; 0 or an MCIERR_WAVE_* code.
    virtual MCIERROR Open(unsigned rate, unsigned channels) = 0;
    // Queues block `index` (below kWaveSinkBlocks): `frames` frames at `data`, which stay
    // valid and untouched until the block is done. 0 or an MCI error.
    virtual MCIERROR Write(size_t index, const int16_t* data, size_t frames) = 0;
    // Whether block `index` has been played (or handed back by Reset); true when not queued.
    virtual bool IsDone(size_t index) = 0;
    // Frames played since Open or the last Reset.
    virtual uint64_t PlayedFrames() = 0;
    virtual void Pause() = 0;
    virtual void Restart() = 0;
    // Stops at once; every block is done afterwards.
    virtual void Reset() = 0;
    virtual void Close() = 0;
};

// Makes the sink of a new player: the wave output, unless a test put a factory in place.
std::unique_ptr<WaveSink> MakeWaveSink();
using WaveSinkFactory = std::function<std::unique_ptr<WaveSink>()>;
void SetWaveSinkFactory(WaveSinkFactory factory);  // empty: the wave output again

}  // namespace zq::mm
