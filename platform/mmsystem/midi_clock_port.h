// Ports that play by the wall clock: an ALSA sequencer port, and "none" (the sequencer
// plays on, silently). A thread of the port sleeps until the timeline's next event is due
// and hands it over then; messages sent to the port go at once.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "mmsystem/midi_port.h"

namespace zq::mm {

class ClockPort : public MidiPort {
public:
    ClockPort();
    ~ClockPort() override;  // a derived port calls Finish() first

    MMRESULT SendShort(uint32_t message) override;
    MMRESULT SendLong(const uint8_t* data, size_t length) override;
    void Silence() override;
    uint64_t HeardUs() override;
    void SetTimeline(std::shared_ptr<MidiTimeline> timeline) override;

protected:
    // Hands a message to the output, under the port's lock.
    virtual MMRESULT Deliver(uint32_t message) = 0;
    virtual MMRESULT DeliverLong(const uint8_t* data, size_t length) = 0;
    // Ends the thread and lets go of the notes still sounding; a derived port's
    // destructor calls it while its output is still there.
    void Finish();

private:
    class Sink;
    void Run();
    MMRESULT DeliverTracked(uint32_t message);

    const std::chrono::steady_clock::time_point opened_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::shared_ptr<MidiTimeline> timeline_;
    MidiNoteTracker notes_;
    bool quit_ = false;
    bool finished_ = false;
    std::thread thread_;
};

// The sequencer's MCI_SEQ_NONE: time passes, nothing sounds.
std::unique_ptr<MidiPort> OpenSilentPort();

}  // namespace zq::mm
