// What libsndfile does not tell about a WAVE file: the stored format block (for the
// waveaudio device's status items and the byte time format) and the "fact" chunk, which
// holds the true sample count of compressed data (libsndfile counts whole blocks, padding
// included).
#pragma once

#include <cstdint>

namespace zq::mm {

struct RiffWaveInfo {
    bool isWave = false;       // a RIFF WAVE file with a readable "fmt " chunk
    uint16_t formatTag = 0;    // with WAVE_FORMAT_EXTENSIBLE: the sub-format's tag
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    bool hasFact = false;
    uint32_t factSamples = 0;
};

// Reads the chunk headers of an open file up to its "data" chunk. Every size is checked
// against the file before it is used; a file that is not RIFF WAVE gives isWave false.
RiffWaveInfo ReadRiffWaveInfo(int fd);

}  // namespace zq::mm
