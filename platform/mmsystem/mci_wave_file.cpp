// Decoding for the waveaudio device through libsndfile, and the checks that turn a file
// it cannot use into the right MCI error.
#include "mmsystem/mci_wave_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "mmsystem/mci_wave_riff.h"
#include "mmsystem/sndfile_library.h"

namespace zq::mm {
namespace {

constexpr size_t kChunkFrames = 2048;
constexpr unsigned kMaxChannels = 256;
constexpr uint64_t kMaxFrames = uint64_t(1) << 40;
constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagFloat = 3;

bool DecodesAsFloat(int subtype) {
    switch (subtype) {
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
    case SF_FORMAT_VORBIS:
    case SF_FORMAT_OPUS:
    case SF_FORMAT_MPEG_LAYER_I:
    case SF_FORMAT_MPEG_LAYER_II:
    case SF_FORMAT_MPEG_LAYER_III:
        return true;
    default:
        return false;
    }
}

uint16_t BitsOf(int subtype) {
    switch (subtype) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return 8;
    case SF_FORMAT_PCM_24:
        return 24;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
        return 32;
    case SF_FORMAT_DOUBLE:
        return 64;
    default:
        return 16;
    }
}

int16_t FromFloat(float v) {
    float scaled = std::nearbyint(v * 32768.0f);
    return static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

MCIERROR OpenErrorFromErrno(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return MCIERR_FILE_NOT_FOUND;
    default:
        return MCIERR_FILE_READ;
    }
}

}  // namespace

MCIERROR WaveFile::Open(const std::string& nativePath, std::unique_ptr<WaveFile>& file) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
    int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return OpenErrorFromErrno(errno);
    std::unique_ptr<WaveFile> f(new WaveFile);
    f->fd_ = fd;
    struct stat st;
    if (fstat(fd, &st) != 0) return MCIERR_FILE_READ;
    if (S_ISDIR(st.st_mode)) return MCIERR_FILE_NOT_FOUND;
    if (!S_ISREG(st.st_mode) || st.st_size == 0) return MCIERR_INVALID_FILE;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    if (!sndfile::Available()) return MCIERR_FILE_READ;  // nothing here decodes it
    const RiffWaveInfo riff = ReadRiffWaveInfo(fd);
    if (!f->OpenDecoder()) return sndfile::sf_error(nullptr) == SF_ERR_SYSTEM ? MCIERR_FILE_READ : MCIERR_INVALID_FILE;
    const SF_INFO& info = f->info_;
    if (info.channels < 1 || static_cast<unsigned>(info.channels) > kMaxChannels || info.samplerate < 1 ||
        info.frames < 0 || static_cast<uint64_t>(info.frames) > kMaxFrames)
        return MCIERR_INVALID_FILE;

    f->rate_ = static_cast<unsigned>(info.samplerate);
    f->fileChannels_ = static_cast<unsigned>(info.channels);
    f->outChannels_ = std::min(f->fileChannels_, 2u);
    f->frames_ = static_cast<uint64_t>(info.frames);
    const int subtype = info.format & SF_FORMAT_SUBMASK;
    f->readFloat_ = DecodesAsFloat(subtype);

    StoredWaveFormat& s = f->stored_;
    if (riff.isWave) {
        s = {riff.formatTag, riff.channels, riff.samplesPerSec, riff.avgBytesPerSec, riff.blockAlign, riff.bitsPerSample};
        // Compressed data is stored in whole blocks: the fact chunk says where the sound ends.
        bool compressed = riff.formatTag != kTagPcm && riff.formatTag != kTagFloat;
        if (compressed && riff.hasFact && riff.factSamples > 0 && riff.factSamples <= f->frames_)
            f->frames_ = riff.factSamples;
    } else {
        s.formatTag = subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE ? kTagFloat : kTagPcm;
        s.channels = static_cast<uint16_t>(f->fileChannels_);
        s.samplesPerSec = f->rate_;
        s.bitsPerSample = BitsOf(subtype);
        s.blockAlign = static_cast<uint16_t>(s.channels * ((s.bitsPerSample + 7) / 8));
        s.avgBytesPerSec = s.samplesPerSec * s.blockAlign;
    }
    if (s.avgBytesPerSec == 0) s.avgBytesPerSec = f->rate_ * f->fileChannels_ * 2;

    f->shorts_.resize(f->readFloat_ ? 0 : kChunkFrames * f->fileChannels_);
    f->floats_.resize(f->readFloat_ ? kChunkFrames * f->fileChannels_ : 0);
    file = std::move(f);
    return 0;
}

WaveFile::~WaveFile() {
    if (sf_) sndfile::sf_close(sf_);
    if (fd_ >= 0) ::close(fd_);
}

// libsndfile reads from the descriptor's current offset, and is told not to close it:
// the descriptor stays ours, so a decoder can be opened again on it.
bool WaveFile::OpenDecoder() {
    if (sf_) sndfile::sf_close(sf_);
    sf_ = nullptr;
    if (lseek(fd_, 0, SEEK_SET) != 0) return false;
    SF_INFO info{};
    sf_ = sndfile::sf_open_fd(fd_, SFM_READ, &info, SF_FALSE);
    if (!sf_) return false;
    info_ = info;
    readPos_ = 0;
    return true;
}

bool WaveFile::Seek(uint64_t frame) {
    frame = std::min(frame, frames_);
    if (frame == readPos_) return true;
    if (info_.seekable) {
        if (sndfile::sf_seek(sf_, static_cast<sf_count_t>(frame), SEEK_SET) == static_cast<sf_count_t>(frame)) {
            readPos_ = frame;
            return true;
        }
        if (!OpenDecoder()) return false;  // where a failed seek left the decoder is unknown
    } else if (frame < readPos_ && !OpenDecoder()) {
        return false;
    }
    // Not seekable (GSM 6.10), or the seek failed: decode up to the frame.
    while (readPos_ < frame) {
        long n = ReadNative(static_cast<size_t>(std::min<uint64_t>(frame - readPos_, kChunkFrames)));
        if (n <= 0) return n == 0;
        readPos_ += static_cast<uint64_t>(n);
    }
    return true;
}

long WaveFile::ReadNative(size_t frames) {
    frames = std::min(frames, kChunkFrames);
    sf_count_t n = readFloat_ ? sndfile::sf_readf_float(sf_, floats_.data(), static_cast<sf_count_t>(frames))
                              : sndfile::sf_readf_short(sf_, shorts_.data(), static_cast<sf_count_t>(frames));
    if (n < 0 || (n < static_cast<sf_count_t>(frames) && sndfile::sf_error(sf_) != SF_ERR_NO_ERROR)) return -1;
    return static_cast<long>(n);
}

long WaveFile::Read(int16_t* out, size_t frames) {
    size_t done = 0;
    frames = static_cast<size_t>(std::min<uint64_t>(frames, frames_ - readPos_));
    while (done < frames) {
        long n = ReadNative(frames - done);
        if (n < 0) return -1;
        if (n == 0) break;
        const unsigned ch = fileChannels_;
        for (long i = 0; i < n; ++i) {
            int16_t* o = out + (done + static_cast<size_t>(i)) * outChannels_;
            if (ch <= 2) {
                for (unsigned c = 0; c < ch; ++c)
                    o[c] = readFloat_ ? FromFloat(floats_[i * ch + c]) : shorts_[i * ch + c];
                continue;
            }
            // More than two channels: even ones to the left, odd ones to the right, averaged.
            float sum[2] = {0, 0};
            for (unsigned c = 0; c < ch; ++c)
                sum[c & 1] += readFloat_ ? floats_[i * ch + c] : shorts_[i * ch + c] / 32768.0f;
            o[0] = FromFloat(sum[0] / static_cast<float>((ch + 1) / 2));
            o[1] = FromFloat(sum[1] / static_cast<float>(ch / 2));
        }
        done += static_cast<size_t>(n);
        readPos_ += static_cast<uint64_t>(n);
    }
    return static_cast<long>(done);
}

}  // namespace zq::mm
