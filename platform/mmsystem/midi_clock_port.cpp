// The wall-clock ports' thread, and the silent port.
#include "mmsystem/midi_clock_port.h"

namespace zq::mm {

using Clock = std::chrono::steady_clock;

void MidiNoteTracker::Note(uint32_t message) {
    const unsigned status = message & 0xF0, ch = message & 0x0F;
    const unsigned key = (message >> 8) & 0x7F, velocity = (message >> 16) & 0x7F;
    if (status == 0x90 && velocity) {
        if (counts_[ch][key] < 255) ++counts_[ch][key];
    } else if (status == 0x80 || status == 0x90) {
        if (counts_[ch][key] > 0) --counts_[ch][key];
    } else if (status == 0xB0 && (key == 120 || key >= 123)) {  // all sound / notes off, mode changes
        for (uint8_t& c : counts_[ch]) c = 0;
    }
}

class ClockPort::Sink final : public MidiEventSink {
public:
    explicit Sink(ClockPort& port) : port_(port) {}
    void Short(uint64_t, uint32_t message) override { port_.DeliverTracked(message); }
    void Long(uint64_t, const uint8_t* data, size_t length) override { port_.DeliverLong(data, length); }

private:
    ClockPort& port_;
};

ClockPort::ClockPort() : opened_(Clock::now()) {}

ClockPort::~ClockPort() { Finish(); }

void ClockPort::Finish() {
    {
        std::lock_guard lock(mutex_);
        if (finished_) return;
        finished_ = quit_ = true;
        timeline_.reset();
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
    std::lock_guard lock(mutex_);
    notes_.ReleaseAll([this](uint32_t m) { Deliver(m); });
}

MMRESULT ClockPort::DeliverTracked(uint32_t message) {
    notes_.Note(message);
    return Deliver(message);
}

MMRESULT ClockPort::SendShort(uint32_t message) {
    std::lock_guard lock(mutex_);
    return DeliverTracked(message);
}

MMRESULT ClockPort::SendLong(const uint8_t* data, size_t length) {
    std::lock_guard lock(mutex_);
    return DeliverLong(data, length);
}

void ClockPort::Silence() {
    std::lock_guard lock(mutex_);
    notes_.ReleaseAll([this](uint32_t m) { Deliver(m); });
    SendChannelsOff([this](uint32_t m) { Deliver(m); });
}

uint64_t ClockPort::HeardUs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - opened_).count());
}

void ClockPort::SetTimeline(std::shared_ptr<MidiTimeline> timeline) {
    std::lock_guard lock(mutex_);
    if (quit_) return;
    timeline_ = std::move(timeline);
    if (timeline_ && !thread_.joinable()) thread_ = std::thread(&ClockPort::Run, this);
    changed_.notify_all();
}

void ClockPort::Run() {
    std::unique_lock lock(mutex_);
    Sink sink(*this);
    while (!quit_) {
        if (!timeline_) {
            changed_.wait(lock);
            continue;
        }
        const uint64_t now = HeardUs();
        const uint64_t due = timeline_->NextDueUs();
        if (due > now) {
            // Woken early by a new timeline; an hour at most, so that huge gaps do not
            // overflow the clock's arithmetic.
            const uint64_t wait = std::min<uint64_t>(due - now, 3600ull * 1000000);
            changed_.wait_for(lock, std::chrono::microseconds(wait));
            continue;
        }
        timeline_->Pull(now, now + 1, sink);
    }
}

namespace {

class SilentPort final : public ClockPort {
public:
    ~SilentPort() override { Finish(); }

protected:
    MMRESULT Deliver(uint32_t) override { return MMSYSERR_NOERROR; }
    MMRESULT DeliverLong(const uint8_t*, size_t) override { return MMSYSERR_NOERROR; }
};

}  // namespace

std::unique_ptr<MidiPort> OpenSilentPort() { return std::make_unique<SilentPort>(); }

}  // namespace zq::mm
