// Where sndPlaySound's sound comes from: a [sounds] name of WIN.INI, a file by DOS or
// native path, or a RIFF image in memory; read through libsndfile (any format it knows)
// and converted to 16-bit PCM in a format the wave devices take.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mmsystem/audio_convert.h"
#include "mmsystem/audio_sndfile.h"

namespace zq::mm {

class SoundSource {
public:
    // nullptr when the name gives no readable sound.
    static std::unique_ptr<SoundSource> FromName(const char* name);
    // The image is copied: the program may free it while the sound plays. Its length is
    // the RIFF chunk's, bounded by the memory block when the pointer starts one.
    static std::unique_ptr<SoundSource> FromMemory(const void* image);

    const PcmFormat& format() const { return format_; }
    // Appends up to `bytes` bytes of the sound (whole frames); fewer at its end, and with
    // `loop` it starts again from the beginning instead.
    size_t Read(uint8_t* out, size_t bytes, bool loop);

private:
    bool Init(std::unique_ptr<SoundFileReader> reader);

    std::vector<uint8_t> image_;
    std::unique_ptr<SoundFileReader> reader_;
    std::unique_ptr<PcmConverter> converter_;
    PcmFormat format_;
    std::vector<uint8_t> converted_;  // converted and not yet taken
    size_t head_ = 0;
    bool ended_ = false;
};

// The native path of the file a sound name stands for: the WIN.INI [sounds] entry of
// that name (the file before the first comma), else the name as a path; a bare name is
// looked for in the current, Windows and system directories. false when no file is there.
bool LocateSound(const char* name, std::string& nativePath);

}  // namespace zq::mm
