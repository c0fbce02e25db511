// Sound files through libsndfile: reading any format it knows as 16-bit frames (a path or
// a RIFF image in memory), and writing PCM WAV files as a device plays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "mmsystem/audio_format.h"

typedef struct sf_private_tag SNDFILE;

namespace zq::mm {

class SoundFileReader {
public:
    // nullptr when the file is missing or not a sound file libsndfile reads (or
    // libsndfile is missing).
    static std::unique_ptr<SoundFileReader> OpenPath(const std::string& nativePath);
    // The image is read in place: it must outlive the reader.
    static std::unique_ptr<SoundFileReader> OpenMemory(const void* data, size_t size);
    ~SoundFileReader();
    SoundFileReader(const SoundFileReader&) = delete;
    SoundFileReader& operator=(const SoundFileReader&) = delete;

    unsigned rate() const { return rate_; }
    unsigned channels() const { return channels_; }
    // Reads up to `frames` interleaved 16-bit frames (float data scaled to full range);
    // returns how many, 0 at the end.
    size_t Read(int16_t* out, size_t frames);
    bool Rewind();

    struct Memory {  // a memory image as libsndfile's virtual I/O reads it
        const uint8_t* data;
        int64_t size;
        int64_t pos;
    };

private:
    SoundFileReader() = default;
    bool Init();

    SNDFILE* file_ = nullptr;
    Memory memory_{};
    unsigned rate_ = 0, channels_ = 0;
};

class WavWriter {
public:
    // nullptr when the file cannot be created (or libsndfile is missing).
    static std::unique_ptr<WavWriter> Create(const std::string& nativePath, const PcmFormat& format);
    ~WavWriter();  // writes the sizes into the header
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Appends whole frames of the writer's format.
    void Append(const uint8_t* data, size_t bytes);

private:
    WavWriter() = default;
    SNDFILE* file_ = nullptr;
};

}  // namespace zq::mm
