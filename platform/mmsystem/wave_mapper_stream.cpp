// The wave mapper's recording stream: PCM from the device, encoded as it arrives.
#include "mmsystem/wave_mapper_stream.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace zq::mm {
namespace {

// The device's 16-bit samples are little-endian bytes, read here as int16_t.
static_assert(std::endian::native == std::endian::little);

constexpr size_t kChunkFrames = 4096;              // device frames taken in at a time
constexpr size_t kCompactAfter = size_t{1} << 16;  // bytes read before the buffer is moved up

}  // namespace

std::unique_ptr<WaveEncoder> MakeWaveEncoder(const MappedFormat& format) {
    if (format.tag == WAVE_FORMAT_IMA_ADPCM) return MakeImaAdpcmEncoder(format);
    return MakeSndfileEncoder(format);
}

MappedInputStream::MappedInputStream(const MappedFormat& format, std::unique_ptr<InputStream> pcm,
                                     std::unique_ptr<WaveEncoder> encoder)
    : format_(format), pcm_(std::move(pcm)), encoder_(std::move(encoder)) {}

bool MappedInputStream::Start() {
    if (capturing_) return true;
    if (!pcm_->Start()) return false;
    Stop();  // what a flush left unread belongs to the recording before
    capturing_ = true;
    return true;
}

void MappedInputStream::Stop() {
    if (capturing_) {
        pcm_->Stop();
        capturing_ = false;
    }
    CompleteUnit();  // so that the next recording starts a unit of its own
    encoded_.clear();
    head_ = 0;
    paddedFrames_ = 0;
}

void MappedInputStream::Flush() {
    if (!capturing_) return;
    TakeIn();
    pcm_->Stop();
    capturing_ = false;
    paddedFrames_ = CompleteUnit();
}

size_t MappedInputStream::Readable() {
    if (capturing_) TakeIn();
    const size_t ready = ReadyUnits();
    return failed_ && ready == 0 ? 1 : ready;  // a failure shows at the next Read
}

long MappedInputStream::Read(uint8_t* data, size_t units) {
    lastReadFrames_ = 0;
    const size_t ready = ReadyUnits();
    if (ready == 0) return failed_ ? -1 : 0;
    const size_t n = std::min(units, ready);
    std::memcpy(data, encoded_.data() + head_, n * format_.unitBytes);
    head_ += n * format_.unitBytes;
    lastReadFrames_ = uint64_t{n} * format_.unitFrames;
    if (n == ready) {
        lastReadFrames_ -= paddedFrames_;  // the padded unit is always the last one
        paddedFrames_ = 0;
    }
    if (head_ == encoded_.size()) {
        encoded_.clear();
        head_ = 0;
    } else if (head_ >= kCompactAfter) {
        encoded_.erase(encoded_.begin(), encoded_.begin() + static_cast<long>(head_));
        head_ = 0;
    }
    return static_cast<long>(n);
}

void MappedInputStream::TakeIn() {
    const unsigned channels = format_.pcm.channels;
    while (!failed_) {
        const size_t available = pcm_->Readable();
        if (available == 0) return;
        const size_t want = std::min(available, kChunkFrames);
        pcmChunk_.resize(want * channels);
        const long got = pcm_->Read(reinterpret_cast<uint8_t*>(pcmChunk_.data()), want);
        if (got < 0) failed_ = true;
        if (got <= 0) return;
        Append(pcmChunk_.data(), static_cast<size_t>(got));
    }
}

void MappedInputStream::Append(const int16_t* frames, size_t count) {
    if (failed_) return;
    const size_t before = encoded_.size();
    const uint64_t units = (framesEncoded_ + count) / format_.unitFrames - framesEncoded_ / format_.unitFrames;
    framesEncoded_ += count;
    // An encoder that hands out anything but the units completed would shift every byte after.
    if (!encoder_->Encode(frames, count, encoded_) || encoded_.size() - before != units * format_.unitBytes) {
        encoded_.resize(before);
        failed_ = true;
    }
}

unsigned MappedInputStream::CompleteUnit() {
    const unsigned held = static_cast<unsigned>(framesEncoded_ % format_.unitFrames);
    if (held == 0) return 0;
    const unsigned pad = format_.unitFrames - held;
    const std::vector<int16_t> silence(static_cast<size_t>(pad) * format_.pcm.channels, 0);
    Append(silence.data(), pad);
    return failed_ ? 0 : pad;
}

std::unique_ptr<MappedInputStream> OpenMappedInput(const AudioDevice& device, const MappedFormat& format,
                                                   MMRESULT& error) {
    std::unique_ptr<WaveEncoder> encoder = MakeWaveEncoder(format);
    if (!encoder) {
        error = MMSYSERR_ERROR;
        return nullptr;
    }
    error = MMSYSERR_NOERROR;
    std::unique_ptr<InputStream> pcm = OpenInputStream(device, format.pcm, error);
    if (!pcm) {
        if (!error) error = MMSYSERR_ERROR;
        return nullptr;
    }
    return std::make_unique<MappedInputStream>(format, std::move(pcm), std::move(encoder));
}

}  // namespace zq::mm
