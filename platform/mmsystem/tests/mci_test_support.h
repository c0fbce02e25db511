// Helpers of the MCI tests: sound files made by sox in a fresh data root, tools run with a
// fixed argument list, a window that records MM_MCINOTIFY, and a scripted sink that
// stands in for the wave output where a test checks the device's own logic.
#pragma once

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "kernel/dospath.h"
#include "mmsystem.h"
#include "mmsystem/mci_wave_sink.h"
#include "testsupport/temp_root.h"

extern char** environ;

namespace zq::mm::mci_test {

// Runs a program (found on PATH when the name has no slash) with exactly these arguments,
// no shell; its standard output and error in `out` and `err` (small outputs). The exit
// status, or -1 when it could not run.
inline int RunTool(const std::vector<std::string>& args, std::string* out = nullptr, std::string* err = nullptr) {
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0) return -1;
    if (pipe(errPipe) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    auto readAll = [](int fd) {
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
        close(fd);
        return text;
    };
    std::string o = readAll(outPipe[0]);
    std::string e = readAll(errPipe[0]);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (out) *out = o;
    if (err) *err = e;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// soxi -D: the duration sox reads from a file, in milliseconds.
inline double SoxiMilliseconds(const std::string& nativePath) {
    std::string out;
    if (RunTool({"soxi", "-D", nativePath}, &out) != 0) return -1;
    return std::stod(out) * 1000.0;
}

inline std::string ReadWholeFile(const std::string& nativePath) {
    std::ifstream in(nativePath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteWholeFile(const std::string& nativePath, const std::string& bytes) {
    std::ofstream(nativePath, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// ---- MM_MCINOTIFY

struct Notification {
    WPARAM flag;
    MCIDEVICEID device;
};

inline std::vector<Notification>& Notifications() {
    static std::vector<Notification> log;
    return log;
}

inline LRESULT NotifyRecorderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == MM_MCINOTIFY) Notifications().push_back({wParam, static_cast<MCIDEVICEID>(LOWORD(lParam))});
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// A hidden window whose MM_MCINOTIFY messages land in Notifications().
inline HWND MakeNotifyWindow() {
    WNDCLASS wc{};
    wc.lpfnWndProc = NotifyRecorderProc;
    wc.lpszClassName = "ZQ:MciNotifyRecorder";
    RegisterClass(&wc);
    Notifications().clear();
    return CreateWindow(wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
}

inline void PumpMessages() {
    MSG msg;
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

// Pumps until `done` holds or the time is up; whether it holds.
inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        PumpMessages();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

inline std::vector<WPARAM> NotifyFlags() {
    std::vector<WPARAM> flags;
    for (const Notification& n : Notifications()) flags.push_back(n.flag);
    return flags;
}

// ---- a scripted sink

// What the fake sinks of a test share: the frames played so far (moved by the test, or at
// once when `instant`), everything written, and counts of the calls.
struct FakeSinkState {
    std::mutex mutex;
    bool instant = false;        // every block counts as played as soon as it is written
    unsigned rate = 0, channels = 0;
    bool open = false, paused = false;
    uint64_t written = 0;        // frames queued since open/reset
    uint64_t played = 0;         // frames played since open/reset
    std::vector<int16_t> samples;  // every sample written, in order
    uint64_t blockEnd[kWaveSinkBlocks] = {};
    bool queued[kWaveSinkBlocks] = {};
    int opens = 0, resets = 0;
    MCIERROR openError = 0;      // what Open answers

    uint64_t Played() {
        std::lock_guard lock(mutex);
        return played;
    }
    // Plays `frames` more (not while paused), up to what was written.
    void Advance(uint64_t frames) {
        std::lock_guard lock(mutex);
        if (!paused) played = std::min(written, played + frames);
    }
};

class FakeSink final : public WaveSink {
public:
    explicit FakeSink(std::shared_ptr<FakeSinkState> s) : s_(std::move(s)) {}
    MCIERROR Open(unsigned rate, unsigned channels) override {
        std::lock_guard lock(s_->mutex);
        if (s_->openError) return s_->openError;
        s_->rate = rate, s_->channels = channels, s_->open = true, s_->paused = false;
        s_->written = s_->played = 0;
        ++s_->opens;
        return 0;
    }
    MCIERROR Write(size_t index, const int16_t* data, size_t frames) override {
        std::lock_guard lock(s_->mutex);
        s_->samples.insert(s_->samples.end(), data, data + frames * s_->channels);
        s_->written += frames;
        s_->blockEnd[index] = s_->written;
        s_->queued[index] = true;
        if (s_->instant) s_->played = s_->written;
        return 0;
    }
    bool IsDone(size_t index) override {
        std::lock_guard lock(s_->mutex);
        if (s_->queued[index] && s_->blockEnd[index] <= s_->played) s_->queued[index] = false;
        return !s_->queued[index];
    }
    uint64_t PlayedFrames() override {
        std::lock_guard lock(s_->mutex);
        return s_->played;
    }
    void Pause() override {
        std::lock_guard lock(s_->mutex);
        s_->paused = true;
    }
    void Restart() override {
        std::lock_guard lock(s_->mutex);
        s_->paused = false;
    }
    void Reset() override {
        std::lock_guard lock(s_->mutex);
        for (bool& q : s_->queued) q = false;
        s_->written = s_->played = 0;
        ++s_->resets;
    }
    void Close() override {
        std::lock_guard lock(s_->mutex);
        s_->open = false;
    }

private:
    std::shared_ptr<FakeSinkState> s_;
};

// A fresh data root, and sound files in it made by sox. With a FakeSinkState the
// waveaudio device plays into fake sinks.
class MciTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("ZQ_AUDIO_BACKEND", "null", 1);
        unsetenv("ZQ_NULL_OUTPUT");
    }
    void TearDown() override {
        mciSendCommand(MCI_ALL_DEVICE_ID, MCI_CLOSE, 0, 0);
        SetWaveSinkFactory(nullptr);
    }

    std::shared_ptr<FakeSinkState> UseFakeSink(bool instant = false) {
        auto state = std::make_shared<FakeSinkState>();
        state->instant = instant;
        SetWaveSinkFactory([state] { return std::make_unique<FakeSink>(state); });
        return state;
    }

    std::string Native(const std::string& name) const { return root.root() + "/" + name; }
    std::string Dos(const std::string& name) const { return kernel::NativeToDos(Native(name)); }

    // sox -n [format options] NAME synth SECONDS sine 440 sine 660: a tone (WAV files
    // 16-bit PCM unless `encoding` says otherwise).
    void MakeTone(const std::string& name, unsigned rate, unsigned channels, double seconds,
                  std::vector<std::string> encoding = {}) {
        if (encoding.empty() && name.ends_with(".wav")) encoding = {"-b", "16", "-e", "signed-integer"};
        std::vector<std::string> args{"sox", "-n", "-r", std::to_string(rate), "-c", std::to_string(channels)};
        args.insert(args.end(), encoding.begin(), encoding.end());
        args.insert(args.end(), {Native(name), "synth", std::to_string(seconds), "sine", "440", "sine", "660"});
        ASSERT_EQ(RunTool(args), 0) << "sox could not make " << name;
    }

    // Opens a file with MCI_OPEN_TYPE | MCI_OPEN_ELEMENT as "waveaudio"; 0 or the error.
    MCIERROR OpenWave(const std::string& dosPath, MCIDEVICEID& id) {
        MCI_OPEN_PARMS op{};
        op.lpstrDeviceType = "waveaudio";
        op.lpstrElementName = dosPath.c_str();
        MCIERROR err = mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&op));
        id = err ? 0 : op.wDeviceID;
        return err;
    }

    DWORD Status(MCIDEVICEID id, DWORD item, MCIERROR* error = nullptr) {
        MCI_STATUS_PARMS sp{};
        sp.dwItem = item;
        MCIERROR err = mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&sp));
        if (error) *error = err;
        return sp.dwReturn;
    }

    MCIERROR SetTimeFormat(MCIDEVICEID id, DWORD format) {
        MCI_SET_PARMS sp{};
        sp.dwTimeFormat = format;
        return mciSendCommand(id, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&sp));
    }

    zq::test::TempRoot root;
};

}  // namespace zq::mm::mci_test
