// WinExec: starts a program with posix_spawn (never through a shell). A program of the
// suite gets its tail and show command in its environment and a start-up pipe, and
// WinExec returns once it reports that it runs; a native program gets its arguments split
// the C runtime way, with DOS paths made native, and is not waited for.
#include <windows.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "kernel/cmdline.h"
#include "kernel/dospath.h"
#include "kernel/native_spawn.h"
#include "kernel/startup.h"
#include "kernel/winexec.h"

extern char** environ;

namespace zq::kernel {

namespace {

constexpr int kDefaultStartWait = 5000;  // milliseconds
constexpr UINT kFirstSuccess = 32;

std::atomic<int> startWaitOverride{-1};

ProgramStartHooks& StartHooks() {
    static ProgramStartHooks hooks;
    return hooks;
}

std::mutex childrenLock;
std::vector<pid_t> children;

void RememberChild(pid_t pid) {
    std::lock_guard<std::mutex> hold(childrenLock);
    children.push_back(pid);
}

UINT ResultFor(pid_t pid) { return kFirstSuccess + static_cast<UINT>(pid & 0x7FFF); }

UINT CodeForSpawnError(int error) {
    switch (error) {
    case ENOENT: return kExecFileNotFound;
    case ENOTDIR: return kExecPathNotFound;
    case ENOEXEC:
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
    case ELIBBAD: return kExecBadFormat;
    default: return kExecOutOfResources;
    }
}

bool IsHandoverVariable(const char* entry) {
    for (const char* name : {kCmdLineVariable, kCmdShowVariable, kStartFdVariable}) {
        size_t n = std::strlen(name);
        if (std::strncmp(entry, name, n) == 0 && entry[n] == '=') return true;
    }
    return false;
}

// This process's environment without our hand-over variables (which belong to one
// start only), plus the extra entries.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e)
        if (!IsHandoverVariable(*e)) env.emplace_back(*e);
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

std::vector<char*> PointerArray(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// posix_spawn with the child's signal state reset.
int Spawn(pid_t& pid, const std::string& path, std::vector<std::string> argv,
          std::vector<std::string> env, const posix_spawn_file_actions_t* actions) {
    posix_spawnattr_t attr;
    if (!InitChildSpawnAttributes(attr, false)) return ENOMEM;

    std::vector<char*> argvPointers = PointerArray(argv);
    std::vector<char*> envPointers = PointerArray(env);
    int error = posix_spawn(&pid, path.c_str(), actions, &attr, argvPointers.data(),
                            envPointers.data());
    posix_spawnattr_destroy(&attr);
    return error;
}

long long NowMilliseconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Waits until the child writes its byte, the pipe reaches end of file (the child ended
// or exec'd another program) or the bound passes; serves the transport meanwhile.
void WaitForStart(int readFd, int bound) {
    const ProgramStartHooks hooks = StartHooks();
    bool serving = hooks.serve && hooks.fd >= 0;
    if (serving) hooks.serve();
    long long deadline = NowMilliseconds() + bound;
    for (;;) {
        long long left = deadline - NowMilliseconds();
        if (left <= 0) return;
        pollfd p[2] = {{readFd, POLLIN, 0}, {hooks.fd, POLLIN, 0}};
        int n = poll(p, serving ? 2 : 1, static_cast<int>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        if (serving && (p[1].revents & POLLIN)) hooks.serve();
        // A connection that broke is watched no more (it would wake the wait at once).
        if (serving && (p[1].revents & (POLLERR | POLLHUP | POLLNVAL))) serving = false;
        if (!p[0].revents) continue;
        char byte;
        ssize_t got = read(readFd, &byte, 1);
        if (got < 0 && errno == EINTR) continue;
        return;
    }
}

// The start-up pipe, both ends close-on-exec in this process; whatever end is still open
// is closed when it goes out of scope.
class StartPipe {
public:
    StartPipe() = default;
    StartPipe(const StartPipe&) = delete;
    StartPipe& operator=(const StartPipe&) = delete;
    ~StartPipe() {
        CloseWriteEnd();
        if (read_ >= 0) close(read_);
    }

    // The write end is kept off the fixed number the child expects it at, so that the
    // child's dup2 really makes a new descriptor (one without close-on-exec).
    bool Open() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return false;
        read_ = fds[0];
        write_ = fds[1];
        if (write_ != kStartFd) return true;
        int moved = fcntl(write_, F_DUPFD_CLOEXEC, kStartFd + 1);
        close(write_);
        write_ = moved;
        return write_ >= 0;
    }
    int readEnd() const { return read_; }
    int writeEnd() const { return write_; }
    void CloseWriteEnd() {
        if (write_ >= 0) close(write_);
        write_ = -1;
    }

private:
    int read_ = -1;
    int write_ = -1;
};

// The child's file actions: the pipe's write end at kStartFd.
class StartFileActions {
public:
    explicit StartFileActions(int writeEnd) {
        initialized_ = posix_spawn_file_actions_init(&actions_) == 0;
        ok_ = initialized_ && posix_spawn_file_actions_adddup2(&actions_, writeEnd, kStartFd) == 0;
    }
    StartFileActions(const StartFileActions&) = delete;
    StartFileActions& operator=(const StartFileActions&) = delete;
    ~StartFileActions() {
        if (initialized_) posix_spawn_file_actions_destroy(&actions_);
    }
    bool ok() const { return ok_; }
    const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
    bool initialized_ = false;
    bool ok_ = false;
};

UINT StartSuiteProgram(const ResolvedProgram& program, const std::string& tail, UINT show) {
    StartPipe pipe;
    if (!pipe.Open()) return kExecOutOfResources;
    StartFileActions actions(pipe.writeEnd());
    if (!actions.ok()) return kExecOutOfResources;

    std::vector<std::string> argv{program.nativePath};
    for (std::string& word : SplitWords(tail)) argv.push_back(std::move(word));
    std::vector<std::string> env = ChildEnvironment({
        std::string(kCmdLineVariable) + "=" + tail,
        std::string(kCmdShowVariable) + "=" + std::to_string(show),
        std::string(kStartFdVariable) + "=" + std::to_string(kStartFd),
    });

    if (StartHooks().announce) StartHooks().announce();
    pid_t pid = 0;
    int error = Spawn(pid, program.nativePath, std::move(argv), std::move(env), actions.get());
    pipe.CloseWriteEnd();  // from now on only the child holds it, so its end is our EOF
    if (error != 0) return CodeForSpawnError(error);
    RememberChild(pid);
    WaitForStart(pipe.readEnd(), StartWaitMilliseconds());
    return ResultFor(pid);
}

UINT StartNativeProgram(const ResolvedProgram& program, const std::string& tail) {
    std::vector<std::string> argv{program.nativePath};
    for (std::string& arg : NativeArguments(SplitCrtArguments(tail))) argv.push_back(std::move(arg));
    pid_t pid = 0;
    int error = Spawn(pid, program.nativePath, std::move(argv), ChildEnvironment({}), nullptr);
    if (error != 0) return CodeForSpawnError(error);
    RememberChild(pid);
    return ResultFor(pid);
}

}  // namespace

int StartWaitMilliseconds() {
    int forced = startWaitOverride.load();
    if (forced >= 0) return forced;
    std::string text = PlatformSetting("processes", "StartWait", "");
    int value = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || p != text.data() + text.size() || value < 0)
        return kDefaultStartWait;
    return value;
}

void SetStartWaitMilliseconds(int milliseconds) { startWaitOverride.store(milliseconds); }

void SetProgramStartHooks(const ProgramStartHooks& hooks) { StartHooks() = hooks; }

size_t ReapChildren() {
    std::lock_guard<std::mutex> hold(childrenLock);
    auto ended = [](pid_t pid) {
        int status;
        pid_t r = waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    };
    children.erase(std::remove_if(children.begin(), children.end(), ended), children.end());
    return children.size();
}

}  // namespace zq::kernel

UINT WinExec(LPCSTR commandLine, UINT show) {
    using namespace zq::kernel;
    ReapChildren();
    if (commandLine == nullptr) return kExecFileNotFound;
    ProgramAndTail parts = SplitProgramAndTail(commandLine);
    ResolvedProgram program;
    if (UINT status = ResolveProgram(parts.program, program); status != 0) return status;
    return program.suiteProgram ? StartSuiteProgram(program, parts.tail, show)
                                : StartNativeProgram(program, parts.tail);
}
