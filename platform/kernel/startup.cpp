// Process start-up: the command tail and show command, and the start-up handshake with a
// WinExec parent.
#include "kernel/startup.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "kernel/cmdline.h"

namespace zq::kernel {

namespace {

constexpr int kDefaultShow = 1;  // SW_SHOWNORMAL
constexpr int kLastShow = 11;    // the highest show command Windows defines

std::atomic<int> startFd{-1};

bool ParseInt(const char* text, int& value) {
    if (text == nullptr || *text == '\0') return false;
    const char* end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, value);
    return ec == std::errc() && p == end;
}

int ShowFromEnvironment() {
    int show = 0;
    if (!ParseInt(getenv(kCmdShowVariable), show) || show < 0 || show > kLastShow)
        return kDefaultShow;
    return show;
}

// Takes the start-up pipe only when the number names an open pipe beyond the standard
// streams: a stale or forged variable must not make us write into some other file.
int StartFdFromEnvironment() {
    int fd = -1;
    if (!ParseInt(getenv(kStartFdVariable), fd) || fd <= STDERR_FILENO) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) return -1;
    // A program this one execs must not hold the pipe open, or the parent would wait.
    int flags = fcntl(fd, F_GETFD);
    if (flags < 0 || fcntl(fd, F_SETFD, flags | FD_CLOEXEC) != 0) return -1;
    return fd;
}

// Writes the start-up byte without dying of SIGPIPE when the parent stopped waiting.
void WriteStartByte(int fd) {
    sigset_t pipeSignal, oldMask, pending;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &oldMask);
    sigemptyset(&pending);
    sigpending(&pending);
    bool wasPending = sigismember(&pending, SIGPIPE) == 1;

    ssize_t n;
    do n = write(fd, "1", 1);
    while (n < 0 && errno == EINTR);
    if (n < 0 && errno == EPIPE && !wasPending) {
        timespec zero{};
        sigtimedwait(&pipeSignal, nullptr, &zero);  // consume the SIGPIPE we caused
    }
    pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
}

}  // namespace

StartupInfo InitProcess(int argc, char** argv) {
    StartupInfo info;
    if (const char* tail = getenv(kCmdLineVariable)) {
        info.commandLine = tail;
        info.cmdShow = ShowFromEnvironment();
    } else {
        info.commandLine = TailFromShellArguments(argc, argv);
        info.cmdShow = kDefaultShow;
    }
    int fd = StartFdFromEnvironment();
    unsetenv(kCmdLineVariable);
    unsetenv(kCmdShowVariable);
    unsetenv(kStartFdVariable);

    if (fd >= 0) {
        startFd.store(fd);
        static bool registered = false;
        if (!registered) registered = std::atexit(SignalStarted) == 0;
    }
    return info;
}

void SignalStarted() {
    int fd = startFd.exchange(-1);
    if (fd < 0) return;
    WriteStartByte(fd);
    close(fd);
}

}  // namespace zq::kernel
