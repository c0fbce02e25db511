// Helpers of the wave tests.
#include "wave_test_support.h"

#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <unordered_map>

#include "mmsystem/audio_devices.h"

extern char** environ;

namespace zq::mm::test {

PCMWAVEFORMAT PcmFormat(unsigned rate, unsigned channels, unsigned bits) {
    PCMWAVEFORMAT f{};
    f.wf.wFormatTag = WAVE_FORMAT_PCM;
    f.wf.nChannels = static_cast<WORD>(channels);
    f.wf.nSamplesPerSec = rate;
    f.wf.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    f.wf.nAvgBytesPerSec = rate * f.wf.nBlockAlign;
    f.wBitsPerSample = static_cast<WORD>(bits);
    return f;
}

std::vector<uint8_t> Sine(unsigned rate, unsigned channels, unsigned bits, double hz, double seconds,
                          double amplitude) {
    const size_t frames = static_cast<size_t>(rate * seconds);
    std::vector<uint8_t> out;
    out.reserve(frames * channels * bits / 8);
    for (size_t i = 0; i < frames; ++i) {
        double v = amplitude * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate);
        for (unsigned c = 0; c < channels; ++c) {
            if (bits == 8) {
                out.push_back(static_cast<uint8_t>(std::lround(v * 127) + 128));
            } else {
                auto s = static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767)));
                out.push_back(static_cast<uint8_t>(s & 0xFF));
                out.push_back(static_cast<uint8_t>(s >> 8));
            }
        }
    }
    return out;
}

std::vector<uint8_t> Ramp(unsigned channels, unsigned bits, size_t frames) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < frames; ++i)
        for (unsigned c = 0; c < channels; ++c) {
            if (bits == 8) {
                out.push_back(static_cast<uint8_t>(i));
            } else {
                out.push_back(static_cast<uint8_t>(i & 0xFF));
                out.push_back(static_cast<uint8_t>((i >> 8) & 0x7F));
            }
        }
    return out;
}

bool ReadWav(const std::string& path, WavContents& out) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return false;
    out.rate = static_cast<unsigned>(info.samplerate);
    out.channels = static_cast<unsigned>(info.channels);
    out.format = info.format & SF_FORMAT_SUBMASK;
    const size_t bytesPerSample = out.format == SF_FORMAT_PCM_U8 ? 1 : 2;
    out.bytes.resize(static_cast<size_t>(info.frames) * out.channels * bytesPerSample);
    sf_count_t n = sf_read_raw(f, out.bytes.data(), static_cast<sf_count_t>(out.bytes.size()));
    out.bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
    sf_close(f);
    return true;
}

void WriteWav(const std::string& path, unsigned rate, unsigned channels, unsigned bits,
              const std::vector<uint8_t>& bytes) {
    SF_INFO info{};
    info.samplerate = static_cast<int>(rate);
    info.channels = static_cast<int>(channels);
    info.format = SF_FORMAT_WAV | (bits == 8 ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_16);
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    sf_write_raw(f, bytes.data(), static_cast<sf_count_t>(bytes.size()));
    sf_close(f);
}

AudioEnvironment::AudioEnvironment() = default;

AudioEnvironment::~AudioEnvironment() {
    for (auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
    for (auto& name : unset_) unsetenv(name.c_str());
    ReloadAudioConfiguration();
}

void AudioEnvironment::Set(const char* name, const std::string& value) {
    if (const char* old = getenv(name))
        saved_.emplace_back(name, old);
    else
        unset_.push_back(name);
    setenv(name, value.c_str(), 1);
    ReloadAudioConfiguration();
}

void AudioEnvironment::Unset(const char* name) {
    if (const char* old = getenv(name)) saved_.emplace_back(name, old);
    unsetenv(name);
    ReloadAudioConfiguration();
}

NullDeviceTest::NullDeviceTest() {
    env.Set("ZQ_AUDIO_BACKEND", "null");
    env.Set("ZQ_NULL_OUTPUT", OutputPath());
    env.Unset("ZQ_NULL_INPUT");
}

NullDeviceTest::~NullDeviceTest() = default;

void NullDeviceTest::UseInput(const std::string& path) { env.Set("ZQ_NULL_INPUT", path); }

namespace {

constexpr const char* kClass = "ZQ:WaveTestWindow";

// The recorder of each window (window longs hold no pointer here).
std::unordered_map<uint16_t, MessageWindow*>& Windows() {
    static std::unordered_map<uint16_t, MessageWindow*> windows;
    return windows;
}

}  // namespace

MessageWindow::MessageWindow() {
    WNDCLASS wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = kClass;
    RegisterClass(&wc);
    hwnd_ = CreateWindow(kClass, "", WS_OVERLAPPED, 0, 0, 100, 100, HWND(), HMENU(), HINSTANCE(), nullptr);
    Windows()[static_cast<uint16_t>(hwnd_)] = this;
}

MessageWindow::~MessageWindow() {
    Windows().erase(static_cast<uint16_t>(hwnd_));
    if (hwnd_) DestroyWindow(hwnd_);
}

std::vector<UINT> MessageWindow::MessageNumbers() const {
    std::vector<UINT> out;
    for (const Message& m : messages_) out.push_back(m.message);
    return out;
}

size_t MessageWindow::Count(UINT message) const {
    size_t n = 0;
    for (const Message& m : messages_) n += m.message == message;
    return n;
}

LRESULT MessageWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= MM_JOY1MOVE && message <= MM_MIXM_CONTROL_CHANGE) {
        auto it = Windows().find(static_cast<uint16_t>(hwnd));
        if (it != Windows().end()) {
            MessageWindow* self = it->second;
            self->messages_.push_back({message, wParam, lParam});
            if (self->onMessage) self->onMessage(self->messages_.back());
        }
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void MessageWindow::PumpPending() {
    MSG msg;
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

bool MessageWindow::PumpUntil(const std::function<bool()>& done, unsigned timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        PumpPending();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

int RunProgram(const std::vector<std::string>& argv, std::string* out) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    if (out) *out = text;
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool PlayAndWait(HWAVEOUT out, WAVEHDR& header, unsigned timeoutMs) {
    if (waveOutPrepareHeader(out, &header, sizeof header) || waveOutWrite(out, &header, sizeof header)) return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!(header.dwFlags & WHDR_DONE)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return waveOutUnprepareHeader(out, &header, sizeof header) == MMSYSERR_NOERROR;
}

}  // namespace zq::mm::test
