// The built-in synthesizer's rendering thread and its wave output. Messages sent to the
// port are played at the start of the next block; a timeline's events on the sample
// their time falls on, so what is heard follows the song's times exactly and the position
// (what the wave output has played) matches the sound.
#include "mmsystem/midi_synth.h"

#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "mmsystem/midi_synth_fluid.h"
#include "mmsystem/mixer_sources.h"

namespace zq::mm {
namespace {

constexpr size_t kBlockFrames = kSynthRate / 100;  // 10 ms
constexpr size_t kBlocks = 8;
constexpr uint64_t kMaxLingerFrames = 3 * kSynthRate;
constexpr size_t kQuietBlocksToClose = 10;

uint64_t FramesToUs(uint64_t frames) { return frames * 1000000 / kSynthRate; }
uint64_t UsToFrame(uint64_t us) { return (us * kSynthRate + 999999) / 1000000; }

struct Timed {
    size_t offset = 0;  // frames into the block
    uint32_t message = 0;
    std::vector<uint8_t> sysex;  // when message is 0
};

class Synth {
public:
    static Synth& Get() {
        static Synth* synth = new Synth;  // outlives static destruction; the exit hook stops it
        return *synth;
    }

    MMRESULT Acquire();
    void Release();
    void Queue(uint32_t message, const uint8_t* sysex, size_t length);
    void Silence();
    uint64_t HeardUs();
    void SetTimeline(std::shared_ptr<MidiTimeline> timeline);
    bool WaitIdle(std::chrono::milliseconds limit);
    bool Available();

private:
    struct Block {
        std::vector<int16_t> samples = std::vector<int16_t>(kBlockFrames * 2);
        WAVEHDR header{};
        bool queued = false;
        bool silent = false;
    };

    // Collects a timeline's events as offsets into the block being rendered.
    class Collector final : public MidiEventSink {
    public:
        Collector(std::vector<Timed>& out, uint64_t blockStart) : out_(out), start_(blockStart) {}
        void Short(uint64_t atUs, uint32_t message) override { out_.push_back({Offset(atUs), message, {}}); }
        void Long(uint64_t atUs, const uint8_t* data, size_t length) override {
            out_.push_back({Offset(atUs), 0, std::vector<uint8_t>(data, data + length)});
        }

    private:
        size_t Offset(uint64_t atUs) const {
            const uint64_t frame = UsToFrame(atUs);
            return frame <= start_ ? 0 : static_cast<size_t>(std::min<uint64_t>(frame - start_, kBlockFrames - 1));
        }
        std::vector<Timed>& out_;
        uint64_t start_;
    };

    static void CALLBACK OnBlockDone(HDRVR, UINT message, DWORD_PTR instance, DWORD_PTR, DWORD_PTR) {
        if (message == WOM_DONE) reinterpret_cast<Synth*>(instance)->wake_.notify_one();
    }
    static void ShutdownAtExit() { Get().Shutdown(); }

    void Run();
    void Shutdown();
    MMRESULT OpenOutputLocked();
    void CloseOutputLocked();
    void ReapLocked();
    void DropQueuedLocked();
    void RewindIfSilentLocked();
    bool AnyQueuedLocked() const;
    bool RenderLocked(Block& block);  // false when the output did not take the block
    void Apply(const Timed& t);
    uint64_t HeardFramesLocked();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    FluidSynthCore core_;
    std::thread thread_;
    pid_t threadProcess_ = 0;  // the process the thread runs in
    bool quit_ = false;
    bool held_ = false;
    bool lingering_ = false;   // let go: rendering on until the sound has faded
    bool closing_ = false;     // faded: closing once the queued blocks are played
    uint64_t lingerStart_ = 0;
    size_t quietBlocks_ = 0;
    std::shared_ptr<MidiTimeline> timeline_;
    std::vector<Timed> immediate_;
    std::vector<Timed> events_;  // the block being rendered
    HWAVEOUT out_{};
    Block blocks_[kBlocks];
    uint64_t rendered_ = 0;     // frames rendered since the output opened
    uint64_t heardBase_ = 0;    // frames heard before the output's last reset
};

MMRESULT Synth::Acquire() {
    std::lock_guard lock(mutex_);
    if (quit_) return MMSYSERR_NODRIVER;
    if (held_) return MMSYSERR_ALLOCATED;
    if (!core_.Loaded() && !core_.Load(SoundFontPath())) return MIDIERR_NODEVICE;
    if (!out_) {
        if (MMRESULT r = OpenOutputLocked()) return r;
        core_.Reset();
    }
    held_ = true;
    lingering_ = closing_ = false;
    if (!thread_.joinable()) {
        thread_ = std::thread(&Synth::Run, this);
        threadProcess_ = getpid();
    }
    wake_.notify_one();
    return MMSYSERR_NOERROR;
}

void Synth::Release() {
    std::lock_guard lock(mutex_);
    held_ = false;
    timeline_.reset();
    // What the holder left sounding is let go as a note-off would, and may fade.
    for (uint32_t ch = 0; ch < 16; ++ch) {
        immediate_.push_back({0, 0xB0u | ch | 64u << 8, {}});
        immediate_.push_back({0, 0xB0u | ch | 123u << 8, {}});
    }
    lingering_ = true;
    lingerStart_ = rendered_;
    quietBlocks_ = 0;
    wake_.notify_one();
    idle_.notify_all();
}

void Synth::Queue(uint32_t message, const uint8_t* sysex, size_t length) {
    std::lock_guard lock(mutex_);
    Timed t;
    t.message = message;
    if (sysex) t.sysex.assign(sysex, sysex + length);
    if (!timeline_) RewindIfSilentLocked();
    immediate_.push_back(std::move(t));
    wake_.notify_one();
}

void Synth::Silence() {
    std::lock_guard lock(mutex_);
    immediate_.clear();
    DropQueuedLocked();
    core_.SoundOff();
}

uint64_t Synth::HeardUs() {
    std::lock_guard lock(mutex_);
    return FramesToUs(HeardFramesLocked());
}

void Synth::SetTimeline(std::shared_ptr<MidiTimeline> timeline) {
    std::lock_guard lock(mutex_);
    if (timeline) RewindIfSilentLocked();  // a play starts now, not after the silence queued
    timeline_ = std::move(timeline);
    wake_.notify_one();
}

bool Synth::WaitIdle(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, limit, [&] { return !out_ && !held_; });
}

bool Synth::Available() {
    std::lock_guard lock(mutex_);
    return core_.Loaded() || core_.Load(SoundFontPath());
}

uint64_t Synth::HeardFramesLocked() {
    if (!out_) return rendered_;
    MMTIME t{};
    t.wType = TIME_SAMPLES;
    if (waveOutGetPosition(out_, &t, sizeof t) != MMSYSERR_NOERROR || t.wType != TIME_SAMPLES) return heardBase_;
    return std::min(rendered_, heardBase_ + t.u.sample);
}

MMRESULT Synth::OpenOutputLocked() {
    PCMWAVEFORMAT f{};
    f.wf.wFormatTag = WAVE_FORMAT_PCM;
    f.wf.nChannels = 2;
    f.wf.nSamplesPerSec = kSynthRate;
    f.wf.nBlockAlign = 4;
    f.wf.nAvgBytesPerSec = kSynthRate * 4;
    f.wBitsPerSample = 16;
    MMRESULT r = waveOutOpen(&out_, WAVE_MAPPER, reinterpret_cast<LPCWAVEFORMAT>(&f),
                             reinterpret_cast<DWORD_PTR>(&Synth::OnBlockDone), reinterpret_cast<DWORD_PTR>(this),
                             CALLBACK_FUNCTION);
    if (r != MMSYSERR_NOERROR) {
        out_ = HWAVEOUT();
        return r;
    }
    // The mixer's MIDI line governs what the synthesizer plays (its volume, mute, meter).
    SetWaveOutMixerSource(out_, MixerSource::Synth);
    // Registered after the wave output's own exit hook, so it runs first.
    static std::once_flag hook;
    std::call_once(hook, [] { std::atexit(&Synth::ShutdownAtExit); });
    rendered_ = heardBase_ = 0;
    return MMSYSERR_NOERROR;
}

void Synth::CloseOutputLocked() {
    if (!out_) return;
    waveOutReset(out_);
    ReapLocked();
    waveOutClose(out_);
    out_ = HWAVEOUT();
    lingering_ = closing_ = false;
    idle_.notify_all();
}

void Synth::ReapLocked() {
    for (Block& b : blocks_)
        if (b.queued && waveOutUnprepareHeader(out_, &b.header, sizeof b.header) == MMSYSERR_NOERROR) b.queued = false;
}

// Forgets the blocks not yet heard; rendering goes on from what was heard.
void Synth::DropQueuedLocked() {
    if (!out_) return;
    MMTIME t{};
    t.wType = TIME_SAMPLES;
    waveOutGetPosition(out_, &t, sizeof t);
    waveOutReset(out_);
    ReapLocked();
    heardBase_ = std::min(rendered_, heardBase_ + (t.wType == TIME_SAMPLES ? t.u.sample : 0));
    rendered_ = heardBase_;
}

// Blocks of silence queued ahead would delay what comes now by their length; they are
// dropped when nothing in them would be missed (no timeline has given events to them).
void Synth::RewindIfSilentLocked() {
    for (const Block& b : blocks_)
        if (b.queued && !b.silent) return;
    DropQueuedLocked();
}

bool Synth::AnyQueuedLocked() const {
    for (const Block& b : blocks_)
        if (b.queued) return true;
    return false;
}

void Synth::Apply(const Timed& t) {
    if (t.message)
        core_.Short(t.message);
    else
        core_.Long(t.sysex.data(), t.sysex.size());
}

bool Synth::RenderLocked(Block& block) {
    events_.clear();
    for (Timed& t : immediate_) events_.push_back(std::move(t));
    immediate_.clear();
    if (timeline_) {
        Collector collect(events_, rendered_);
        timeline_->Pull(FramesToUs(rendered_), FramesToUs(rendered_ + kBlockFrames), collect);
    }
    size_t at = 0;
    float peak = 0;
    for (const Timed& e : events_) {
        if (e.offset > at) {
            peak = std::max(peak, core_.Render(block.samples.data() + at * 2, e.offset - at));
            at = e.offset;
        }
        Apply(e);
    }
    if (at < kBlockFrames) peak = std::max(peak, core_.Render(block.samples.data() + at * 2, kBlockFrames - at));

    block.silent = peak < FluidSynthCore::kSilentLevel && !timeline_;
    block.header = WAVEHDR{};
    block.header.lpData = reinterpret_cast<LPSTR>(block.samples.data());
    block.header.dwBufferLength = static_cast<DWORD>(kBlockFrames * 4);
    if (waveOutPrepareHeader(out_, &block.header, sizeof block.header) == MMSYSERR_NOERROR) {
        if (waveOutWrite(out_, &block.header, sizeof block.header) == MMSYSERR_NOERROR)
            block.queued = true;
        else
            waveOutUnprepareHeader(out_, &block.header, sizeof block.header);
    }
    rendered_ += kBlockFrames;

    if (lingering_) {
        quietBlocks_ = peak < FluidSynthCore::kSilentLevel ? quietBlocks_ + 1 : 0;
        if (quietBlocks_ >= kQuietBlocksToClose || rendered_ - lingerStart_ >= kMaxLingerFrames) closing_ = true;
    }
    return block.queued;
}

void Synth::Run() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (!out_) {
            wake_.wait(lock);
            continue;
        }
        ReapLocked();
        if (closing_) {
            if (!AnyQueuedLocked())
                CloseOutputLocked();
            else
                wake_.wait_for(lock, std::chrono::milliseconds(10));
            continue;
        }
        Block* free = nullptr;
        for (Block& b : blocks_)
            if (!b.queued) {
                free = &b;
                break;
            }
        if (free) {
            // An output that fails to take blocks still keeps the pace of time.
            if (!RenderLocked(*free)) wake_.wait_for(lock, std::chrono::milliseconds(10));
            continue;
        }
        // Woken when a block has been played; the timeout only guards a missed wake.
        wake_.wait_for(lock, std::chrono::milliseconds(20));
    }
}

void Synth::Shutdown() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        timeline_.reset();
    }
    wake_.notify_all();
    if (!thread_.joinable()) return;
    // A child made by fork has the thread object but not the thread, nor the output.
    if (threadProcess_ != getpid()) return;
    thread_.join();
    std::lock_guard lock(mutex_);
    CloseOutputLocked();
}

class SynthPort final : public MidiPort {
public:
    ~SynthPort() override { Synth::Get().Release(); }
    MMRESULT SendShort(uint32_t message) override {
        Synth::Get().Queue(message, nullptr, 0);
        return MMSYSERR_NOERROR;
    }
    MMRESULT SendLong(const uint8_t* data, size_t length) override {
        Synth::Get().Queue(0, data, length);
        return MMSYSERR_NOERROR;
    }
    void Silence() override { Synth::Get().Silence(); }
    uint64_t HeardUs() override { return Synth::Get().HeardUs(); }
    void SetTimeline(std::shared_ptr<MidiTimeline> timeline) override { Synth::Get().SetTimeline(std::move(timeline)); }
};

}  // namespace

MMRESULT OpenSynthPort(std::unique_ptr<MidiPort>& port) {
    MMRESULT r = Synth::Get().Acquire();
    if (r == MMSYSERR_NOERROR) port = std::make_unique<SynthPort>();
    return r;
}

bool SynthAvailable() { return Synth::Get().Available(); }

bool WaitForSynthIdle(std::chrono::milliseconds limit) { return Synth::Get().WaitIdle(limit); }

}  // namespace zq::mm
