// Helpers of the sequencer tests: MIDI devices that record what they are sent (in place
// of the ALSA ports), and a fixture that writes songs into a fresh data root and drives
// the "sequencer" MCI device.
#pragma once

#include <sndfile.h>

#include <chrono>
#include <mutex>

#include "mci_test_support.h"
#include "midi_test_support.h"
#include "mmsystem/midi_clock_port.h"
#include "mmsystem/midi_devices.h"
#include "mmsystem/midi_synth.h"
#include "mmsystem/midi_synth_fluid.h"

namespace zq::mm::midi_test {

// What a recording device was sent, in order.
struct DeviceLog {
    struct Entry {
        double ms;            // since the device was first opened
        uint32_t message;     // 0 for a system-exclusive message
        size_t sysexLength = 0;
    };
    std::mutex mutex;
    std::vector<Entry> entries;
    int opens = 0, closes = 0, silences = 0;
    std::chrono::steady_clock::time_point start{};

    std::vector<Entry> Entries() {
        std::lock_guard lock(mutex);
        return entries;
    }
    void Clear() {
        std::lock_guard lock(mutex);
        entries.clear();
    }
};

class RecordingPort final : public ClockPort {
public:
    explicit RecordingPort(std::shared_ptr<DeviceLog> log) : log_(std::move(log)) {
        std::lock_guard lock(log_->mutex);
        if (log_->opens++ == 0) log_->start = std::chrono::steady_clock::now();
    }
    ~RecordingPort() override {
        Finish();
        std::lock_guard lock(log_->mutex);
        ++log_->closes;
    }
    void Silence() override {
        {
            std::lock_guard lock(log_->mutex);
            ++log_->silences;
        }
        ClockPort::Silence();
    }

protected:
    MMRESULT Deliver(uint32_t message) override {
        Add(message, 0);
        return MMSYSERR_NOERROR;
    }
    MMRESULT DeliverLong(const uint8_t*, size_t length) override {
        Add(0, length);
        return MMSYSERR_NOERROR;
    }

private:
    void Add(uint32_t message, size_t length) {
        std::lock_guard lock(log_->mutex);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - log_->start).count();
        log_->entries.push_back({ms, message, length});
    }
    std::shared_ptr<DeviceLog> log_;
};

// Devices 0 .. n-1 record into logs[0 .. n-1]; one holder at a time, as a real port.
inline std::vector<std::shared_ptr<DeviceLog>> UseRecordingDevices(size_t n) {
    std::vector<std::shared_ptr<DeviceLog>> logs;
    std::vector<TestMidiDevice> devices;
    for (size_t i = 0; i < n; ++i) {
        auto log = std::make_shared<DeviceLog>();
        logs.push_back(log);
        devices.push_back({"Recorder " + std::to_string(i), [log](std::unique_ptr<MidiPort>& port) {
                               {
                                   std::lock_guard lock(log->mutex);
                                   if (log->opens > log->closes) return MMRESULT(MMSYSERR_ALLOCATED);
                               }
                               port = std::make_unique<RecordingPort>(log);
                               return MMRESULT(MMSYSERR_NOERROR);
                           }});
    }
    SetTestMidiDevices(std::move(devices));
    return logs;
}

// Samples of a WAV file (16-bit stereo as the synthesizer writes), with its rate.
inline std::vector<int16_t> ReadSamples(const std::string& path, unsigned* rate = nullptr) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return {};
    std::vector<int16_t> s(static_cast<size_t>(info.frames * info.channels));
    sf_readf_short(f, s.data(), info.frames);
    sf_close(f);
    if (rate) *rate = static_cast<unsigned>(info.samplerate);
    return s;
}

// The time (ms) of the last stereo frame whose level reaches `threshold`; -1 when none.
inline double LastSoundMs(const std::vector<int16_t>& s, unsigned rate, int threshold) {
    for (size_t i = s.size(); i-- > 0;)
        if (std::abs(s[i]) >= threshold) return (i / 2) * 1000.0 / rate;
    return -1;
}
inline double FirstSoundMs(const std::vector<int16_t>& s, unsigned rate, int threshold) {
    for (size_t i = 0; i < s.size(); ++i)
        if (std::abs(s[i]) >= threshold) return (i / 2) * 1000.0 / rate;
    return -1;
}

class SequencerTest : public mci_test::MciTest {
protected:
    void SetUp() override {
        MciTest::SetUp();
        setenv("ZQ_MIDI_PORTS", "none", 1);
    }
    void TearDown() override {
        MciTest::TearDown();
        SetTestMidiDevices({});
        WaitForSynthIdle(std::chrono::seconds(5));
        unsetenv("ZQ_MIDI_PORTS");
    }

    std::string WriteSong(const std::string& name, const Bytes& bytes) {
        mci_test::WriteWholeFile(Native(name), std::string(bytes.begin(), bytes.end()));
        return Dos(name);
    }

    MCIERROR OpenSequencer(const std::string& dosPath, MCIDEVICEID& id) {
        MCI_OPEN_PARMS op{};
        op.lpstrDeviceType = "sequencer";
        op.lpstrElementName = dosPath.c_str();
        MCIERROR err = mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&op));
        id = err ? 0 : op.wDeviceID;
        return err;
    }

    MCIERROR SetPort(MCIDEVICEID id, DWORD port) {
        MCI_SEQ_SET_PARMS sp{};
        sp.dwPort = port;
        return mciSendCommand(id, MCI_SET, MCI_SEQ_SET_PORT, reinterpret_cast<DWORD_PTR>(&sp));
    }

    MCIERROR Play(MCIDEVICEID id, DWORD flags = 0, DWORD from = 0, DWORD to = 0, HWND notify = HWND()) {
        MCI_PLAY_PARMS pp{static_cast<DWORD>(static_cast<WORD>(notify)), from, to};
        return mciSendCommand(id, MCI_PLAY, flags, reinterpret_cast<DWORD_PTR>(&pp));
    }

    MCIERROR Seek(MCIDEVICEID id, DWORD to) {
        MCI_SEEK_PARMS sp{0, to};
        return mciSendCommand(id, MCI_SEEK, MCI_WAIT | MCI_TO, reinterpret_cast<DWORD_PTR>(&sp));
    }

    MCIERROR Stop(MCIDEVICEID id) { return mciSendCommand(id, MCI_STOP, MCI_WAIT, 0); }

    bool WaitForMode(MCIDEVICEID id, DWORD mode, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        return mci_test::PumpUntil([&] { return Status(id, MCI_STATUS_MODE) == mode; }, limit);
    }
};

}  // namespace zq::mm::midi_test
