// The backends' event thread.
#include "mmsystem/mixer_event_thread.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace zq::mm {

bool MixerEventThread::Start(std::vector<pollfd> fds, Handler handler) {
    Stop();
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake_ < 0) return false;
    fds_ = std::move(fds);
    fds_.push_back({wake_, POLLIN, 0});
    handler_ = std::move(handler);
    owner_ = getpid();
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        close(wake_);
        wake_ = -1;
        return false;
    }
    return true;
}

void MixerEventThread::Stop() {
    if (thread_.joinable() && owner_ != getpid()) {
        // A forked child: the thread is the parent's. Its object is kept (never destroyed,
        // never joined) so that nothing waits for a thread this process does not have.
        new std::thread(std::move(thread_));
        if (wake_ >= 0) close(wake_);
        wake_ = -1;
        return;
    }
    if (wake_ >= 0) {
        uint64_t one = 1;
        [[maybe_unused]] ssize_t n = write(wake_, &one, sizeof one);
    }
    if (thread_.joinable() && thread_.get_id() == std::this_thread::get_id()) {
        // From the handler: the thread ends when it returns and sees the wake-up, so the
        // descriptor must stay open for it (one descriptor is left behind).
        thread_.detach();
        wake_ = -1;
        return;
    }
    if (thread_.joinable()) thread_.join();
    if (wake_ >= 0) {
        close(wake_);
        wake_ = -1;
    }
}

void MixerEventThread::Run() {
    std::vector<pollfd> fds = fds_;
    for (;;) {
        for (pollfd& p : fds) p.revents = 0;
        int n = poll(fds.data(), fds.size(), -1);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds.back().revents) return;  // Stop()
        std::vector<pollfd> ready(fds.begin(), fds.end() - 1);
        handler_(ready);
        // A descriptor that reports an error or a hang-up for good would spin: drop it.
        for (size_t i = 0; i + 1 < fds.size(); ++i)
            if (fds[i].revents & (POLLERR | POLLHUP | POLLNVAL)) fds[i].fd = -1;
    }
}

}  // namespace zq::mm
