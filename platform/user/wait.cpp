// The idle wait of GetMessage and WaitMessage, and waking it from any thread.
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

#include "kernel/startup.h"
#include "kernel/winexec.h"
#include "user/backend.h"
#include "user/queue.h"
#include "user/queue_internal.h"

namespace zq::user {
namespace {

// A poster writes the descriptor only while the program sleeps, so that the usual post
// from the program's own thread costs no system call. The two flags close the race
// (sequentially consistent): the sleeper raises `sleeping` and then reads `pending`, the
// waker raises `pending` and then reads `sleeping`, so at least one sees the other.
std::atomic<bool> g_sleeping{false};
std::atomic<bool> g_pending{false};

int WakeFd() {
    static const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return fd;
}

}  // namespace

void WakeQueue() {
    g_pending.store(true);
    if (g_sleeping.load()) {
        uint64_t one = 1;
        // A full counter (never in practice) already means "wake up": nothing to retry.
        [[maybe_unused]] ssize_t n = write(WakeFd(), &one, sizeof one);
    }
}

void NoteQueueChecked() { g_pending.store(false); }

void WaitForEvents(int timeoutMs) {
    Backend().Flush();
    kernel::SignalStarted();
    kernel::ReapChildren();

    int wakeFd = WakeFd();
    // Without the descriptor a post could not wake us: look again now and then instead.
    if (wakeFd < 0 && (timeoutMs < 0 || timeoutMs > 10)) timeoutMs = 10;

    g_sleeping.store(true);
    if (!g_pending.load()) {
        pollfd fds[2] = {{wakeFd, POLLIN, 0}, {Backend().EventFd(), POLLIN, 0}};
        nfds_t count = fds[1].fd >= 0 ? 2 : 1;
        // An interrupted wait (EINTR) just returns: the caller looks at the queue again.
        poll(fds, count, timeoutMs);
    }
    g_sleeping.store(false);

    if (wakeFd >= 0) {
        uint64_t value;
        [[maybe_unused]] ssize_t n = read(wakeFd, &value, sizeof value);
    }
}

}  // namespace zq::user
