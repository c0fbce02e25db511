// The null device's input: frames become available as the wall clock advances while
// capturing; they come from the source file, converted, and are silence after its end.
#include <algorithm>
#include <cstring>
#include <vector>

#include "mmsystem/audio_convert.h"
#include "mmsystem/audio_null.h"
#include "mmsystem/audio_sndfile.h"

namespace zq::mm {
namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kSourceChunk = 4096;  // source frames converted at a time

class NullInput final : public InputStream {
public:
    NullInput(const PcmFormat& f, std::unique_ptr<SoundFileReader> source) : format_(f), source_(std::move(source)) {
        if (source_) converter_ = std::make_unique<PcmConverter>(source_->rate(), source_->channels(), f);
    }

    bool Start() override {
        if (!running_) {
            running_ = true;
            base_ = Clock::now();
            baseFrames_ = consumed_;
        }
        return true;
    }

    void Stop() override {
        if (!running_) return;
        // What was captured and not read is lost, as on a sound card.
        size_t unread = Readable();
        std::vector<uint8_t> discard(unread * format_.frameBytes());
        Produce(discard.data(), unread);
        running_ = false;
    }

    size_t Readable() override {
        if (!running_) return 0;
        uint64_t elapsed = baseFrames_ + FramesIn(Clock::now() - base_, format_.rate);
        return elapsed > consumed_ ? static_cast<size_t>(elapsed - consumed_) : 0;
    }

    long Read(uint8_t* data, size_t frames) override {
        frames = std::min(frames, Readable());
        Produce(data, frames);
        return static_cast<long>(frames);
    }

private:
    void Produce(uint8_t* data, size_t frames) {
        const size_t want = frames * format_.frameBytes();
        while (converted_.size() - head_ < want && Refill()) {
        }
        size_t have = std::min(want, converted_.size() - head_);
        if (have) std::memcpy(data, converted_.data() + head_, have);
        if (want > have) std::memset(data + have, SilenceByte(format_), want - have);
        head_ += have;
        if (head_ == converted_.size() || head_ > (1u << 16)) {
            converted_.erase(converted_.begin(), converted_.begin() + static_cast<long>(head_));
            head_ = 0;
        }
        consumed_ += frames;
    }

    // Converts the next piece of the source; false at its end.
    bool Refill() {
        if (!source_ || sourceEnded_ || converter_->failed()) return false;
        std::vector<int16_t> in(kSourceChunk * source_->channels());
        size_t n = source_->Read(in.data(), kSourceChunk);
        sourceEnded_ = n < kSourceChunk;
        converter_->Push(in.data(), n, sourceEnded_, converted_);
        return n > 0 || !sourceEnded_;
    }

    PcmFormat format_;
    std::unique_ptr<SoundFileReader> source_;
    std::unique_ptr<PcmConverter> converter_;
    std::vector<uint8_t> converted_;  // source frames in the device's format, not yet read
    size_t head_ = 0;
    bool sourceEnded_ = false;
    bool running_ = false;
    Clock::time_point base_{};
    uint64_t baseFrames_ = 0;  // frames captured before the current start
    uint64_t consumed_ = 0;    // frames read or lost
};

}  // namespace

std::unique_ptr<InputStream> OpenNullInput(const std::string& inputFile, const PcmFormat& format, MMRESULT& error) {
    std::unique_ptr<SoundFileReader> source;
    if (!inputFile.empty()) source = SoundFileReader::OpenPath(inputFile);
    error = MMSYSERR_NOERROR;
    return std::make_unique<NullInput>(format, std::move(source));
}

}  // namespace zq::mm
