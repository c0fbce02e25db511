// A thread that sleeps in poll() on a backend's descriptors (an inotify watch, ALSA's
// control device) and runs the backend's handler when one of them is ready. It never
// wakes for anything else: an idle program stays asleep. Stop() wakes and joins it.
//
// NOTE: a child made by fork() (without exec) has none of its parent's threads: there,
// Stop() lets go of the thread object without joining what does not exist.
#pragma once

#include <poll.h>
#include <sys/types.h>

#include <functional>
#include <thread>
#include <vector>

namespace zq::mm {

class MixerEventThread {
public:
    using Handler = std::function<void(const std::vector<pollfd>& ready)>;

    MixerEventThread() = default;
    ~MixerEventThread() { Stop(); }
    MixerEventThread(const MixerEventThread&) = delete;
    MixerEventThread& operator=(const MixerEventThread&) = delete;

    // `fds` with their events; the handler gets them with revents filled in. False when
    // no thread (or no wake-up descriptor) can be made.
    bool Start(std::vector<pollfd> fds, Handler handler);
    // Safe to call more than once, and from the thread's own handler (it then ends after
    // the handler returns, without a join).
    void Stop();
    bool running() const { return thread_.joinable(); }

private:
    void Run();

    std::vector<pollfd> fds_;
    Handler handler_;
    int wake_ = -1;
    pid_t owner_ = 0;  // the process the thread runs in
    std::thread thread_;
};

}  // namespace zq::mm
