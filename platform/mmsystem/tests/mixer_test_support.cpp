// Helpers of the mixer tests.
#include "mixer_test_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "mmsystem/mixer_backends.h"

extern char** environ;

namespace zq::mm::test {

VirtualMixerTest::VirtualMixerTest() {
    env.Set("ZQ_MIXER_BACKEND", "virtual");
    env.Set("ZQ_AUDIO_BACKEND", "null");
    env.Set("ZQ_NULL_OUTPUT", OutputPath());
    env.Unset("ZQ_NULL_INPUT");
    ReloadMixerConfiguration();
}

VirtualMixerTest::~VirtualMixerTest() { ReloadMixerConfiguration(); }

MIXERLINE Destination(HMIXEROBJ mixer, DWORD d) {
    MIXERLINE l{};
    l.cbStruct = sizeof l;
    l.dwDestination = d;
    EXPECT_EQ(mixerGetLineInfo(mixer, &l, MIXER_GETLINEINFOF_DESTINATION), MMSYSERR_NOERROR) << "destination " << d;
    return l;
}

MIXERLINE Source(HMIXEROBJ mixer, DWORD d, DWORD s) {
    MIXERLINE l{};
    l.cbStruct = sizeof l;
    l.dwDestination = d;
    l.dwSource = s;
    EXPECT_EQ(mixerGetLineInfo(mixer, &l, MIXER_GETLINEINFOF_SOURCE), MMSYSERR_NOERROR) << "source " << d << "/" << s;
    return l;
}

std::vector<MIXERCONTROL> Controls(HMIXEROBJ mixer, const MIXERLINE& line) {
    std::vector<MIXERCONTROL> controls(line.cControls);
    if (controls.empty()) return controls;
    MIXERLINECONTROLS lc{};
    lc.cbStruct = MIXERLINECONTROLS_SIZE16;
    lc.dwLineID = line.dwLineID;
    lc.cControls = line.cControls;
    lc.cbmxctrl = sizeof(MIXERCONTROL);
    lc.pamxctrl = controls.data();
    EXPECT_EQ(mixerGetLineControls(mixer, &lc, MIXER_GETLINECONTROLSF_ALL), MMSYSERR_NOERROR);
    return controls;
}

MIXERCONTROL ControlOfType(HMIXEROBJ mixer, DWORD lineId, DWORD type) {
    MIXERCONTROL c{};
    MIXERLINECONTROLS lc{};
    lc.cbStruct = MIXERLINECONTROLS_SIZE16;
    lc.dwLineID = lineId;
    lc.dwControlType = type;
    lc.cControls = 1;
    lc.cbmxctrl = sizeof c;
    lc.pamxctrl = &c;
    if (mixerGetLineControls(mixer, &lc, MIXER_GETLINECONTROLSF_ONEBYTYPE) != MMSYSERR_NOERROR) c = MIXERCONTROL{};
    return c;
}

MIXERCONTROL ControlNamed(HMIXEROBJ mixer, const std::string& name) {
    MIXERCAPS caps{};
    mixerGetDevCaps(0, &caps, sizeof caps);
    for (DWORD d = 0; d < caps.cDestinations; ++d) {
        MIXERLINE dest = Destination(mixer, d);
        std::vector<MIXERLINE> lines = {dest};
        for (DWORD s = 0; s < dest.cConnections; ++s) lines.push_back(Source(mixer, d, s));
        for (const MIXERLINE& l : lines)
            for (const MIXERCONTROL& c : Controls(mixer, l))
                if (name == c.szName) return c;
    }
    ADD_FAILURE() << "no control " << name;
    return MIXERCONTROL{};
}

namespace {

MIXERCONTROLDETAILS Details(const MIXERCONTROL& c, DWORD channels, std::vector<LONG>& values) {
    const DWORD items = (c.fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE) ? c.cMultipleItems : 0;
    values.resize(channels * (items ? items : 1));
    MIXERCONTROLDETAILS d{};
    d.cbStruct = MIXERCONTROLDETAILS_SIZE16;
    d.dwControlID = c.dwControlID;
    d.cChannels = channels;
    d.cMultipleItems = items;
    d.cbDetails = sizeof(LONG);
    d.paDetails = values.data();
    return d;
}

}  // namespace

std::vector<LONG> GetValues(HMIXEROBJ mixer, const MIXERCONTROL& c, DWORD channels) {
    std::vector<LONG> values;
    MIXERCONTROLDETAILS d = Details(c, channels, values);
    EXPECT_EQ(mixerGetControlDetails(mixer, &d, MIXER_GETCONTROLDETAILSF_VALUE), MMSYSERR_NOERROR) << c.szName;
    return values;
}

MMRESULT SetValues(HMIXEROBJ mixer, const MIXERCONTROL& c, std::vector<LONG> values, DWORD channels) {
    std::vector<LONG> buffer;
    MIXERCONTROLDETAILS d = Details(c, channels, buffer);
    if (values.size() != buffer.size()) return MMSYSERR_INVALPARAM;
    buffer = values;
    d.paDetails = buffer.data();
    return mixerSetControlDetails(mixer, &d, MIXER_SETCONTROLDETAILSF_VALUE);
}

MixerWindow::MixerWindow() {
    window_.onMessage = [this](const MessageWindow::Message& m) {
        if (m.message == MM_MIXM_LINE_CHANGE || m.message == MM_MIXM_CONTROL_CHANGE)
            notes_.push_back({m.message, m.wParam, static_cast<DWORD>(m.lParam)});
    };
}

size_t MixerWindow::Count(UINT message, DWORD id) const {
    size_t n = 0;
    for (const Note& note : notes_) n += note.message == message && note.id == id;
    return n;
}

BackgroundProgram::BackgroundProgram(const std::vector<std::string>& argv) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    fd_ = fds[0];
    if (rc == 0) pid_ = pid;
}

BackgroundProgram::~BackgroundProgram() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
}

void BackgroundProgram::ReadAvailable() {
    pollfd p{fd_, POLLIN, 0};
    while (fd_ >= 0 && poll(&p, 1, 0) > 0) {
        char buffer[4096];
        ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n <= 0) break;
        output_.append(buffer, static_cast<size_t>(n));
    }
}

bool BackgroundProgram::WaitForOutput(const std::string& text, unsigned timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        ReadAvailable();
        if (output_.find(text) != std::string::npos) return true;
        int status = 0;
        if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            ReadAvailable();
            return output_.find(text) != std::string::npos;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

int BackgroundProgram::Wait(unsigned timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (pid_ > 0) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        ReadAvailable();
        if (std::chrono::steady_clock::now() > deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ReadAvailable();
    return status_;
}

std::string ProgramOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        size_t colon = dirs.find(':', start);
        std::string dir = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return "";
}

std::string ToolPath(const std::string& name) {
    const char* dir = std::getenv("ZQ_BIN_DIR");
    return std::string(dir ? dir : ".") + "/" + name;
}

}  // namespace zq::mm::test
