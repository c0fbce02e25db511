// Helpers of the wave tests: the null device pointed at files of a fresh data root,
// sample makers, WAV files read and written with libsndfile, and a window that records
// the devices' messages.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kernel/dospath.h"
#include "mmsystem.h"
#include "mmsystem/audio_devices.h"
#include "testsupport/temp_root.h"

namespace zq::mm::test {

PCMWAVEFORMAT PcmFormat(unsigned rate, unsigned channels, unsigned bits);

// Interleaved samples of a sine (every channel the same), in the format's bytes.
std::vector<uint8_t> Sine(unsigned rate, unsigned channels, unsigned bits, double hz, double seconds,
                          double amplitude = 0.5);
// Bytes that count up frame by frame (16-bit: the frame index in every channel; 8-bit:
// the index modulo 256), so that order, gaps and repeats show.
std::vector<uint8_t> Ramp(unsigned channels, unsigned bits, size_t frames);

struct WavContents {
    unsigned rate = 0, channels = 0;
    int format = 0;  // libsndfile's subtype (SF_FORMAT_PCM_16 ...)
    std::vector<uint8_t> bytes;  // the data as stored
};
// false when the file cannot be read.
bool ReadWav(const std::string& path, WavContents& out);
void WriteWav(const std::string& path, unsigned rate, unsigned channels, unsigned bits,
              const std::vector<uint8_t>& bytes);

// The environment variables of the audio settings for one test, restored afterwards.
class AudioEnvironment {
public:
    AudioEnvironment();
    ~AudioEnvironment();
    void Set(const char* name, const std::string& value);
    void Unset(const char* name);

private:
    std::vector<std::pair<std::string, std::string>> saved_;
    std::vector<std::string> unset_;
};

// The null device alone, writing what it plays into output.wav of a fresh data root.
class NullDeviceTest : public testing::Test {
protected:
    NullDeviceTest();
    ~NullDeviceTest() override;
    void UseInput(const std::string& path);

    std::string OutputPath() const { return root.dir() + "/output.wav"; }
    std::string Path(const std::string& name) const { return root.dir() + "/" + name; }

    zq::test::TempRoot root;
    AudioEnvironment env;
};

// A window that records MM_* messages, and a pump that waits for them.
class MessageWindow {
public:
    MessageWindow();
    ~MessageWindow();
    HWND hwnd() const { return hwnd_; }

    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    const std::vector<Message>& messages() const { return messages_; }
    std::vector<UINT> MessageNumbers() const;
    size_t Count(UINT message) const;
    // What runs when a message arrives (after it is recorded).
    std::function<void(const Message&)> onMessage;

    // Dispatches messages until `done` holds or `timeoutMs` has passed; false on timeout.
    static bool PumpUntil(const std::function<bool()>& done, unsigned timeoutMs = 5000);
    // Dispatches what is queued now.
    static void PumpPending();

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    HWND hwnd_{};
    std::vector<Message> messages_;
};

// Runs a program (no shell) and returns its exit status, its output in `out`; -1 when it
// cannot start.
int RunProgram(const std::vector<std::string>& argv, std::string* out = nullptr);

// Plays a whole buffer through an open device with CALLBACK_NULL and waits until it is
// done (bounded); false when it did not finish.
bool PlayAndWait(HWAVEOUT out, WAVEHDR& header, unsigned timeoutMs = 5000);

}  // namespace zq::mm::test
