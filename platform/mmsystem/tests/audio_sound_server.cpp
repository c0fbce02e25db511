// The private PulseAudio server of the ALSA tests.
#include "audio_sound_server.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "mmsystem/audio_devices.h"

extern char** environ;

namespace zq::mm::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Waits for a child up to `ms`; true when it ended with status 0.
bool WaitChild(pid_t pid, unsigned ms, bool* ended = nullptr) {
    auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            if (ended) *ended = true;
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        if (r < 0 || Clock::now() > deadline) {
            if (ended) *ended = r < 0;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void Stop(pid_t& pid, int signal) {
    if (pid <= 0) return;
    kill(pid, signal);
    bool ended = false;
    WaitChild(pid, 3000, &ended);
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    pid = -1;
}

}  // namespace

SoundServer::SoundServer() {
    std::string pattern = (fs::temp_directory_path() / "zqpulse-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        error_ = "no temporary directory";
        return;
    }
    dir_ = pattern;
    const std::string socket = dir_ + "/native";
    WriteText(dir_ + "/server.pa",
              std::string("load-module module-null-sink sink_name=") + kSink + " rate=44100 channels=2\n" +
                  "load-module module-native-protocol-unix socket=" + socket + " auth-anonymous=1\n" +
                  "set-default-sink " + kSink + "\n" + "set-default-source " + kSink + ".monitor\n");
    // ALSA's own configuration first, then "default" through the server.
    WriteText(dir_ + "/asound.conf",
              "</usr/share/alsa/alsa.conf>\npcm.!default { type pulse }\nctl.!default { type pulse }\n");
    WriteText(dir_ + "/client.conf", "autospawn = no\n");

    // The server's home, runtime and state folders are all private. As root it warns that
    // it is not meant to run so (without --system, which is not what a test wants) and works.
    std::vector<std::string> argv = {"pulseaudio",       "--daemonize=no",    "--exit-idle-time=-1", "--disable-shm",
                                     "-n",               "-F",                dir_ + "/server.pa",   "--use-pid-file=no",
                                     "--system=no",      "--realtime=no",     "--high-priority=no",  "--log-target=stderr"};
    SetEnv("HOME", dir_);
    SetEnv("XDG_RUNTIME_DIR", dir_);
    SetEnv("PULSE_RUNTIME_PATH", dir_);
    SetEnv("PULSE_STATE_PATH", dir_);
    SetEnv("PULSE_CLIENTCONFIG", dir_ + "/client.conf");
    SetEnv("PULSE_SERVER", "unix:" + socket);
    SetEnv("ALSA_CONFIG_PATH", dir_ + "/asound.conf");
    pid_ = Spawn(argv, dir_ + "/server.log");
    if (pid_ <= 0) {
        error_ = "pulseaudio could not be started (is it installed?)";
        return;
    }
    if (!WaitForSocket()) {
        Stop(pid_, SIGKILL);
        error_ = "pulseaudio did not come up; its log:\n" + ReadText(dir_ + "/server.log");
        return;
    }
    // A stream of silence at a short latency keeps the sink running in small blocks, so
    // that what the tests play reaches the monitor soon and whole (an idle null sink
    // starts again in long blocks and loses the edges of short sounds).
    keepAlive_ = Spawn({"pacat", "-d", kSink, "--raw", "--format=s16le", "--rate=44100", "--channels=1",
                        "--latency-msec=20", "/dev/zero"},
                       dir_ + "/pacat.log");
    ReloadAudioConfiguration();
}

SoundServer::~SoundServer() {
    Stop(keepAlive_, SIGTERM);
    Stop(recorder_, SIGINT);
    Stop(player_, SIGTERM);
    Stop(pid_, SIGTERM);
    for (auto& [name, value] : savedEnv_) setenv(name.c_str(), value.c_str(), 1);
    for (auto& name : unsetEnv_) unsetenv(name.c_str());
    ReloadAudioConfiguration();
    if (!dir_.empty()) {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
}

void SoundServer::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

void SoundServer::SetEnv(const char* name, const std::string& value) {
    if (const char* old = getenv(name))
        savedEnv_.emplace_back(name, old);
    else
        unsetEnv_.push_back(name);
    setenv(name, value.c_str(), 1);
}

pid_t SoundServer::Spawn(const std::vector<std::string>& argv, const std::string& outFile, const std::string& errFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (errFile.empty())
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    int r = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return r == 0 ? pid : -1;
}

bool SoundServer::WaitForSocket() {
    const std::string path = dir_ + "/native";
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        bool ended = false;
        WaitChild(pid_, 0, &ended);
        if (ended) return false;
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        path.copy(addr.sun_path, sizeof addr.sun_path - 1);
        bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        close(fd);
        if (ok) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

bool SoundServer::StartMonitorRecording() {
    // Raw frames on its output, written as they come.
    recorder_ = Spawn({"parec", "-d", std::string(kSink) + ".monitor", "--raw", "--format=s16le",
                       "--rate=" + std::to_string(kMonitorRate), "--channels=1", "--latency-msec=20"},
                      dir_ + "/monitor.raw", dir_ + "/parec.log");
    // parec connects in the background; give it the moment it needs to be listening.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return recorder_ > 0;
}

namespace {

std::vector<int16_t> ReadSamples(const std::string& file) {
    std::string raw = ReadText(file);
    std::vector<int16_t> samples(raw.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(static_cast<uint8_t>(raw[2 * i]) | (static_cast<uint8_t>(raw[2 * i + 1]) << 8));
    return samples;
}

// The end of the last 10 ms window louder than -40 dB; 0 when there is none.
size_t EndOfSound(const std::vector<int16_t>& samples, unsigned rate) {
    const size_t window = rate / 100;
    size_t end = 0;
    for (size_t i = 0; i + window <= samples.size(); i += window) {
        double sum = 0;
        for (size_t j = i; j < i + window; ++j) sum += double(samples[j]) * samples[j];
        if (std::sqrt(sum / window) / 32768.0 > 0.01) end = i + window;
    }
    return end;
}

}  // namespace

std::vector<int16_t> SoundServer::StopMonitorRecording() {
    // A sink hands its monitor what it played in blocks, and later than it was written:
    // wait until a sound has come and a third of a second of quiet has followed it, within
    // a bound.
    const std::string file = dir_ + "/monitor.raw";
    auto deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline) {
        std::vector<int16_t> samples = ReadSamples(file);
        size_t end = EndOfSound(samples, kMonitorRate);
        if (end > 0 && samples.size() - end > kMonitorRate / 3) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    Stop(recorder_, SIGINT);
    return ReadSamples(file);
}

bool SoundServer::StartPlayer(const std::string& soundFile) {
    player_ = Spawn({"paplay", "-d", kSink, "--latency-msec=50", soundFile}, dir_ + "/paplay.log");
    return player_ > 0;
}

bool SoundServer::WaitPlayer() {
    if (player_ <= 0) return false;
    bool ended = false;
    bool ok = WaitChild(player_, 10000, &ended);
    if (ended) player_ = -1;
    return ok;
}

ToneMeasure MeasureTone(const std::vector<int16_t>& samples, unsigned rate) {
    // The active part: from the first to the last window of 10 ms louder than -40 dB.
    const size_t window = rate / 100;
    size_t first = samples.size(), last = 0;
    for (size_t i = 0; i + window <= samples.size(); i += window) {
        double sum = 0;
        for (size_t j = i; j < i + window; ++j) sum += double(samples[j]) * samples[j];
        if (std::sqrt(sum / window) / 32768.0 > 0.01) {
            first = std::min(first, i);
            last = i + window;
        }
    }
    ToneMeasure m;
    if (first >= last) return m;
    m.activeFrames = last - first;
    double sum = 0;
    size_t crossings = 0, firstCrossing = 0, lastCrossing = 0;
    for (size_t i = first; i < last; ++i) {
        sum += double(samples[i]) * samples[i];
        if (i > first && (samples[i - 1] < 0) != (samples[i] < 0)) {
            if (crossings++ == 0) firstCrossing = i;
            lastCrossing = i;
        }
    }
    m.rms = std::sqrt(sum / m.activeFrames) / 32768.0;
    // Whole half periods between the first and the last crossing.
    if (crossings > 1) m.frequency = (crossings - 1) / 2.0 / (double(lastCrossing - firstCrossing) / rate);
    return m;
}

double SecondsAt(const std::vector<int16_t>& samples, unsigned rate, double hz) {
    const size_t window = rate / 100;
    size_t windows = 0;
    for (size_t i = 0; i + window <= samples.size(); i += window) {
        double sum = 0;
        int crossings = 0;
        for (size_t j = i; j < i + window; ++j) {
            sum += double(samples[j]) * samples[j];
            if (j > i && (samples[j - 1] < 0) != (samples[j] < 0)) ++crossings;
        }
        double f = crossings / 2.0 * 100;
        if (std::sqrt(sum / window) / 32768.0 > 0.01 && std::abs(f - hz) < hz * 0.2) ++windows;
    }
    return windows / 100.0;
}

void SoundServerTest::SetUp() {
    server_ = std::make_unique<SoundServer>();
    if (!server_->running()) GTEST_SKIP() << "no sound server for the ALSA tests: " << server_->error();
}

void SoundServerTest::TearDown() { server_.reset(); }

}  // namespace zq::mm::test
