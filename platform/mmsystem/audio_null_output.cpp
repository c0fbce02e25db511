// The null device's output: frames are "played" as the wall clock advances, from the
// first frame written; when it runs dry the clock waits for the next write, as a sound
// card does after an underrun.
#include <algorithm>
#include <vector>

#include "mmsystem/audio_null.h"
#include "mmsystem/audio_sndfile.h"

namespace zq::mm {
namespace {

using Clock = std::chrono::steady_clock;

class NullOutput final : public OutputStream {
public:
    NullOutput(const PcmFormat& f, std::unique_ptr<WavWriter> file)
        : format_(f), file_(std::move(file)), capacity_(std::max(1u, f.rate / 10)) {}
    ~NullOutput() override { Advance(); }

    size_t Writable() override {
        Advance();
        return capacity_ - std::min<size_t>(capacity_, written_ - played_);
    }

    long Write(const uint8_t* data, size_t frames) override {
        Advance();
        if (played_ == written_) {  // idle until now: playing starts with these frames
            base_ = Clock::now();
            baseFrames_ = played_;
        }
        frames = std::min(frames, capacity_ - std::min<size_t>(capacity_, written_ - played_));
        pending_.insert(pending_.end(), data, data + frames * format_.frameBytes());
        written_ += frames;
        return static_cast<long>(frames);
    }

    size_t Pending() override {
        Advance();
        return static_cast<size_t>(written_ - played_);
    }

    size_t Drop() override {
        Advance();
        pending_.erase(pending_.begin() + static_cast<long>(head_), pending_.end());
        size_t unplayed = static_cast<size_t>(written_ - played_);
        written_ = played_;
        return unplayed;
    }

private:
    // Moves the played position to where the clock is, handing the frames to the file.
    void Advance() {
        if (played_ == written_) return;
        uint64_t now = std::min(written_, baseFrames_ + FramesIn(Clock::now() - base_, format_.rate));
        if (now <= played_) return;
        size_t bytes = static_cast<size_t>(now - played_) * format_.frameBytes();
        if (file_) file_->Append(pending_.data() + head_, bytes);
        head_ += bytes;
        played_ = now;
        if (head_ == pending_.size() || head_ > (1u << 16)) {
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(head_));
            head_ = 0;
        }
    }

    PcmFormat format_;
    std::unique_ptr<WavWriter> file_;
    size_t capacity_;  // frames held ahead of the clock: a tenth of a second
    std::vector<uint8_t> pending_;
    size_t head_ = 0;  // first byte of pending_ not yet played
    uint64_t written_ = 0, played_ = 0;
    Clock::time_point base_{};
    uint64_t baseFrames_ = 0;
};

}  // namespace

std::unique_ptr<OutputStream> OpenNullOutput(const std::string& outputFile, const PcmFormat& format, MMRESULT& error) {
    std::unique_ptr<WavWriter> file;
    if (!outputFile.empty()) {
        file = WavWriter::Create(outputFile, format);
        if (!file) {
            error = MMSYSERR_NOTENABLED;
            return nullptr;
        }
    }
    error = MMSYSERR_NOERROR;
    return std::make_unique<NullOutput>(format, std::move(file));
}

}  // namespace zq::mm
