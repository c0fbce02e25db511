// A sound file as the waveaudio device plays it: decoded by libsndfile (every WAV
// variant it reads, and FLAC, Ogg, MP3, AIFF ... where the installed libsndfile has
// them) to 16-bit PCM at the file's rate, with at most two channels (more are mixed down).
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mmsystem.h"

namespace zq::mm {

// The format as the file stores it, in WAVEFORMAT's terms (files that are not WAVE get the
// PCM format of their samples): for the status items and the byte time format.
struct StoredWaveFormat {
    uint16_t formatTag = 1;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

class WaveFile {
public:
    // Opens a file by native path. MCIERR_FILE_NOT_FOUND when it does not exist,
    // MCIERR_FILE_READ when it cannot be read, MCIERR_INVALID_FILE when it is not a sound
    // file libsndfile reads (empty, truncated, damaged, another kind of file).
    // Without libsndfile no file can be read: MCIERR_FILE_READ.
    static MCIERROR Open(const std::string& nativePath, std::unique_ptr<WaveFile>& file);
    ~WaveFile();
    WaveFile(const WaveFile&) = delete;
    WaveFile& operator=(const WaveFile&) = delete;

    uint64_t Frames() const { return frames_; }    // the length in sample frames
    unsigned Rate() const { return rate_; }
    unsigned Channels() const { return outChannels_; }  // of what Read gives: 1 or 2
    const StoredWaveFormat& Stored() const { return stored_; }

    // Moves the read position to `frame` (at most Frames()). false on a read error.
    bool Seek(uint64_t frame);
    // Reads up to `frames` frames at the read position (Channels() samples each). Returns
    // the number read, fewer only at the end of the file; -1 on a read error.
    long Read(int16_t* out, size_t frames);

private:
    WaveFile() = default;
    bool OpenDecoder();
    long ReadNative(size_t frames);

    int fd_ = -1;
    SNDFILE* sf_ = nullptr;
    SF_INFO info_{};
    bool readFloat_ = false;       // formats decoded as float are converted here, not scaled by libsndfile
    uint64_t frames_ = 0;
    uint64_t readPos_ = 0;
    unsigned rate_ = 0;
    unsigned fileChannels_ = 0;
    unsigned outChannels_ = 0;
    StoredWaveFormat stored_;
    std::vector<int16_t> shorts_;  // one chunk of the file's own channels
    std::vector<float> floats_;
};

}  // namespace zq::mm
