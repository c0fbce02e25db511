// A private PulseAudio server for tests that play and record through ALSA for real on a
// machine without a sound card: one null sink (the default sink, its monitor the default
// source), reached through ALSA's pulse plugin as ALSA's "default" device. Runs as root
// too (PulseAudio warns and works); everything lives in a temporary directory.
//
//   class MyTest : public SoundServerTest { ... };   // skips when no server can start
//   server().StartMonitorRecording(); ...play through waveOut...; auto s = server().StopMonitorRecording();
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zq::mm::test {

class SoundServer {
public:
    static constexpr const char* kSink = "zqsink";
    static constexpr unsigned kMonitorRate = 44100;

    // Starts the server and points this process's ALSA and PulseAudio clients at it
    // (ALSA_CONFIG_PATH, PULSE_SERVER, no autospawn). running() tells whether it did.
    SoundServer();
    ~SoundServer();  // stops the server and what it started, restores the environment
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    bool running() const { return pid_ > 0; }
    // Kills the server at once (SIGKILL), as a sound server that crashes: its clients'
    // streams break in the middle of what they play.
    void Kill();
    const std::string& error() const { return error_; }
    const std::string& dir() const { return dir_; }

    // Records the sink's monitor (mono, 16-bit, kMonitorRate) with parec. The monitor
    // only carries frames while something plays into the sink.
    bool StartMonitorRecording();
    std::vector<int16_t> StopMonitorRecording();

    // Plays a sound file into the sink with paplay, in the background; WaitPlayer waits
    // for it (bounded) and tells whether it ended well.
    bool StartPlayer(const std::string& soundFile);
    bool WaitPlayer();

private:
    // Starts a program with its output into outFile, its errors into errFile ("" for the
    // same file); -1 when it cannot start.
    pid_t Spawn(const std::vector<std::string>& argv, const std::string& outFile, const std::string& errFile = "");
    bool WaitForSocket();
    void SetEnv(const char* name, const std::string& value);

    std::string dir_, error_;
    pid_t pid_ = -1, recorder_ = -1, player_ = -1, keepAlive_ = -1;
    std::vector<std::pair<std::string, std::string>> savedEnv_;
    std::vector<std::string> unsetEnv_;
};

// Measures of a recorded tone: the part whose level stands out from silence.
struct ToneMeasure {
    size_t activeFrames = 0;
    double rms = 0;        // of the active part, full scale = 1
    double frequency = 0;  // from its zero crossings
};
ToneMeasure MeasureTone(const std::vector<int16_t>& samples, unsigned rate);
// How long a tone of about that frequency sounds in the samples (10 ms windows).
double SecondsAt(const std::vector<int16_t>& samples, unsigned rate, double hz);

// A test that plays through ALSA into a private server; skipped (with the reason) only
// when PulseAudio cannot start at all.
class SoundServerTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    SoundServer& server() { return *server_; }

private:
    std::unique_ptr<SoundServer> server_;
};

}  // namespace zq::mm::test
