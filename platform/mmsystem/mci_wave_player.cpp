// The waveaudio player: blocks of about 50 ms, four in the sink at a time; the thread
// sleeps until the oldest block should be done, so it wakes about once per block.
#include "mmsystem/mci_wave_player.h"

#include <algorithm>
#include <chrono>

#include "mmsystem/mci_device.h"

namespace zq::mm {
namespace {

constexpr unsigned kBlocksPerSecond = 20;
constexpr size_t kMinBlockFrames = 256;
constexpr auto kMinSleep = std::chrono::milliseconds(2);
constexpr auto kMaxSleep = std::chrono::milliseconds(100);

size_t BlockFrames(unsigned rate, const RateChange& change) {
    size_t frames = std::max<size_t>(rate / kBlocksPerSecond, kMinBlockFrames);
    return (frames + change.down - 1) / change.down * change.down;  // whole groups of `down`
}

}  // namespace

WavePlayer::WavePlayer(WaveFile& file, MCIDEVICEID id)
    : file_(file), id_(id), rate_(ChooseOutputRate(file.Rate())), blockFrames_(BlockFrames(file.Rate(), rate_)) {
    const size_t outputFrames = blockFrames_ * rate_.up / rate_.down;
    for (Block& b : blocks_) b.samples.resize(outputFrames * file.Channels());
    if (rate_.up != 1 || rate_.down != 1) scratch_.resize(blockFrames_ * file.Channels());
}

WavePlayer::~WavePlayer() {
    {
        std::lock_guard lock(mutex_);
        StopLocked(MCI_NOTIFY_ABORTED);
        quit_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

MCIERROR WavePlayer::Play(uint64_t from, uint64_t to, HWND notify, bool wait) {
    std::unique_lock lock(mutex_);
    // A play in progress is cut short, but its output stays open for this one.
    const bool interrupted = mode_ != Mode::Stopped;
    if (interrupted) {
        sink_->Reset();
        sink_->Restart();  // a reset leaves a paused output paused
        for (Block& b : blocks_) b.queued = false;
        mode_ = Mode::Stopped;
        ++generation_;
        PostPendingLocked(MCI_NOTIFY_ABORTED);
        changed_.notify_all();
    }
    position_ = from;
    if (from >= to || !file_.Seek(from)) {
        if (interrupted) sink_->Close();
        if (from < to) return MCIERR_FILE_READ;
        position_ = to;
        PostMciNotify(notify, MCI_NOTIFY_SUCCESSFUL, id_);
        return 0;
    }
    if (rate_.outputRate == 0) return MCIERR_WAVE_OUTPUTSUNSUITABLE;
    if (!sink_) sink_ = MakeWaveSink();
    if (!interrupted)
        if (MCIERROR err = sink_->Open(rate_.outputRate, file_.Channels())) return err;
    start_ = from;
    end_ = to;
    decoded_ = from;
    playedBase_ = sink_->PlayedFrames();
    nextBlock_ = 0;
    mode_ = Mode::Playing;
    if (MCIERROR err = FillLocked()) {
        FinishLocked(0, from);  // a play that never started: no notification
        return err;
    }
    notify_ = notify;
    if (!thread_.joinable()) thread_ = std::thread(&WavePlayer::Run, this);
    changed_.notify_all();
    if (wait) {
        const uint64_t mine = generation_;
        changed_.wait(lock, [&] { return mode_ == Mode::Stopped || generation_ != mine; });
    }
    return 0;
}

void WavePlayer::Stop() {
    std::lock_guard lock(mutex_);
    StopLocked(MCI_NOTIFY_ABORTED);
    changed_.notify_all();
}

void WavePlayer::Seek(uint64_t frame) {
    std::lock_guard lock(mutex_);
    StopLocked(MCI_NOTIFY_ABORTED);
    position_ = std::min(frame, file_.Frames());
    changed_.notify_all();
}

void WavePlayer::Pause() {
    std::lock_guard lock(mutex_);
    if (mode_ != Mode::Playing) return;
    sink_->Pause();
    mode_ = Mode::Paused;
}

void WavePlayer::Resume() {
    std::lock_guard lock(mutex_);
    if (mode_ != Mode::Paused) return;
    sink_->Restart();
    mode_ = Mode::Playing;
    changed_.notify_all();
}

void WavePlayer::SupersedeNotify() {
    std::lock_guard lock(mutex_);
    PostPendingLocked(MCI_NOTIFY_SUPERSEDED);
}

uint64_t WavePlayer::Position() {
    std::lock_guard lock(mutex_);
    return mode_ == Mode::Stopped ? position_ : PlayedPositionLocked();
}

WavePlayer::Mode WavePlayer::CurrentMode() {
    std::lock_guard lock(mutex_);
    return mode_;
}

uint64_t WavePlayer::PlayedPositionLocked() {
    const uint64_t played = sink_->PlayedFrames();
    const uint64_t since = (played > playedBase_ ? played - playedBase_ : 0) * rate_.down / rate_.up;
    return start_ + std::min(since, end_ - start_);
}

void WavePlayer::PostPendingLocked(WORD flag) {
    PostMciNotify(notify_, flag, id_);
    notify_ = HWND();
}

void WavePlayer::StopLocked(WORD notifyFlag) {
    if (mode_ == Mode::Stopped) return;
    FinishLocked(notifyFlag, PlayedPositionLocked());
}

// Ends the play in progress: the sink is emptied and closed (the output is free for
// others while nothing plays), the position set, the waiters woken.
void WavePlayer::FinishLocked(WORD notifyFlag, uint64_t position) {
    sink_->Reset();
    sink_->Close();
    for (Block& b : blocks_) b.queued = false;
    position_ = position;
    mode_ = Mode::Stopped;
    ++generation_;
    PostPendingLocked(notifyFlag);
    changed_.notify_all();
}

// Decodes into every free block, oldest first. 0, or the error that ends the play.
MCIERROR WavePlayer::FillLocked() {
    while (decoded_ < end_ && !blocks_[nextBlock_].queued) {
        Block& b = blocks_[nextBlock_];
        const size_t want = static_cast<size_t>(std::min<uint64_t>(blockFrames_, end_ - decoded_));
        const bool convert = !scratch_.empty();
        const long got = file_.Read(convert ? scratch_.data() : b.samples.data(), want);
        if (got < 0) return MCIERR_FILE_READ;
        if (got == 0) {  // the file holds less than its header said: it ends here
            end_ = decoded_;
            break;
        }
        size_t frames = static_cast<size_t>(got);
        if (convert) frames = ConvertRate(rate_, file_.Channels(), scratch_.data(), frames, b.samples.data());
        if (MCIERROR err = sink_->Write(nextBlock_, b.samples.data(), frames)) return err;
        decoded_ += static_cast<uint64_t>(got);
        b.end = decoded_;
        b.queued = true;
        nextBlock_ = (nextBlock_ + 1) % kWaveSinkBlocks;
    }
    return 0;
}

// Takes back the blocks the sink is done with; true when the play has ended.
bool WavePlayer::ReapLocked() {
    bool any = false;
    for (size_t i = 0; i < kWaveSinkBlocks; ++i) {
        if (blocks_[i].queued && sink_->IsDone(i)) blocks_[i].queued = false;
        any = any || blocks_[i].queued;
    }
    return !any && decoded_ >= end_;
}

void WavePlayer::Run() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (mode_ != Mode::Playing) {
            changed_.wait(lock);
            continue;
        }
        if (ReapLocked()) {
            FinishLocked(MCI_NOTIFY_SUCCESSFUL, end_);
            continue;
        }
        if (FillLocked() != 0) {
            FinishLocked(MCI_NOTIFY_FAILURE, PlayedPositionLocked());
            continue;
        }
        // Sleep until the oldest queued block should have been played.
        auto sleep = kMaxSleep;
        const uint64_t played = PlayedPositionLocked();
        for (size_t k = 0; k < kWaveSinkBlocks; ++k) {
            const Block& b = blocks_[(nextBlock_ + k) % kWaveSinkBlocks];
            if (!b.queued) continue;
            const uint64_t ahead = b.end > played ? b.end - played : 0;
            auto due = std::chrono::milliseconds(ahead * 1000 / file_.Rate() + 1);
            sleep = std::clamp<std::chrono::milliseconds>(due, kMinSleep, kMaxSleep);
            break;
        }
        changed_.wait_for(lock, sleep);
    }
}

}  // namespace zq::mm
