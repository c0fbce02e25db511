// The message queue: posted and input messages, the quit flag, and what GetMessage and
// PeekMessage take from them, from painting and from timers, in the Windows order.
#include <atomic>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "user/backend.h"
#include "user/foreign.h"
#include "user/internal.h"
#include "user/queue.h"
#include "user/queue_internal.h"

namespace zq::user {
namespace {

struct Posted {
    MSG msg;
    bool positionKnown;
};

struct QueueState {
    // Posters on platform threads reach `posted`, `broadcasts` and the quit flag; all
    // else belongs to the program's thread.
    std::mutex lock;
    std::deque<Posted> posted;
    std::atomic<unsigned> broadcasts{0};  // HWND_BROADCAST entries in `posted` to fan out
    bool quit = false;
    int quitCode = 0;

    std::deque<MSG> input;
    // QS_* kinds that arrived since the program last looked (GetQueueStatus's low word).
    std::atomic<unsigned> arrived{0};

    DWORD lastTime = 0;
    POINT lastPos{0, 0};
};

QueueState& Q() {
    static QueueState q;
    return q;
}

// Static initialisation runs on the thread that starts the process: the program's.
const std::thread::id g_programThread = std::this_thread::get_id();

// Null: GetTickCount. Tests step a clock of their own (SetQueueClock).
std::atomic<DWORD (*)()> g_clock{nullptr};

unsigned InputKind(UINT message) {
    if (message >= WM_KEYFIRST && message <= WM_KEYLAST) return QS_KEY;
    if (message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE) return QS_MOUSEMOVE;
    return QS_MOUSEBUTTON;
}

bool Deliverable(HWND hwnd) {
    Window* w = FindWin(hwnd);
    return w && !w->destroying;
}

POINT CursorNow() {
    POINT pt{0, 0};
    GetCursorPos(&pt);
    return pt;
}

// Replaces each HWND_BROADCAST entry, in its place, by one copy per top-level window, or
// hands that window's copy to the transport. The queue is taken out while that runs, so
// that the transport may post; what arrives meanwhile goes after it.
void FanOutBroadcasts(QueueState& q) {
    if (q.broadcasts.load() == 0) return;
    std::deque<Posted> taken;
    {
        std::lock_guard guard(q.lock);
        q.broadcasts.store(0);
        taken.swap(q.posted);
    }
    std::vector<HWND> windows = TopLevelWindows();
    std::deque<Posted> expanded;
    for (const Posted& p : taken) {
        if (p.msg.hwnd != HWND_BROADCAST) {
            expanded.push_back(p);
            continue;
        }
        const MSG& m = p.msg;
        for (HWND hwnd : windows) {
            if (g_postToForeign && g_postToForeign(hwnd, m.message, m.wParam, m.lParam)) continue;
            expanded.push_back(p);
            expanded.back().msg.hwnd = hwnd;
        }
    }
    std::lock_guard guard(q.lock);
    expanded.insert(expanded.end(), q.posted.begin(), q.posted.end());
    q.posted.swap(expanded);
}

// The first posted message the filter takes, then the quit message; messages of windows
// that are gone are dropped on the way.
bool TakePosted(const MessageFilter& filter, bool remove, MSG& out) {
    QueueState& q = Q();
    bool positionKnown = true;
    FanOutBroadcasts(q);
    {
        std::lock_guard guard(q.lock);
        auto it = q.posted.begin();
        while (it != q.posted.end()) {
            const MSG& m = it->msg;
            if (m.hwnd && !Deliverable(m.hwnd)) {
                it = q.posted.erase(it);
            } else if (filter.Matches(m.hwnd, m.message)) {
                break;
            } else {
                ++it;
            }
        }
        if (it != q.posted.end()) {
            out = it->msg;
            positionKnown = it->positionKnown;
            if (remove) q.posted.erase(it);
        } else if (q.quit && !filter.hwnd && filter.InRange(WM_QUIT)) {
            out = MSG{HWND(), WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, QueueTime(), {}};
            positionKnown = false;
            if (remove) q.quit = false;
        } else {
            return false;
        }
    }
    if (!positionKnown) out.pt = CursorNow();
    return true;
}

bool TakeInput(const MessageFilter& filter, bool remove, MSG& out) {
    auto& input = Q().input;
    for (auto it = input.begin(); it != input.end();) {
        if (it->hwnd && !Deliverable(it->hwnd)) {
            it = input.erase(it);
            continue;
        }
        MSG resolved = *it;
        if (!ResolveKeyTarget(resolved)) {
            NoteInputRetrieved(*it);  // the key state still moves on
            it = input.erase(it);
            continue;
        }
        if (filter.Matches(resolved.hwnd, resolved.message)) {
            out = resolved;
            if (remove) {
                input.erase(it);
                NoteInputRetrieved(out);
            }
            return true;
        }
        ++it;
    }
    return false;
}

bool TakeMade(const MessageFilter& filter, bool remove, MSG& out) {
    if (filter.InRange(WM_PAINT))
        if (Window* w = NextWindowToPaint(filter.hwnd)) {
            out = MSG{HandleOf(w), WM_PAINT, 0, 0, QueueTime(), CursorNow()};
            return true;
        }
    if (filter.InRange(WM_TIMER) && TakeDueTimer(filter.hwnd, QueueTime(), remove, out)) {
        out.pt = CursorNow();
        return true;
    }
    return false;
}

bool Retrieve(const MessageFilter& filter, bool remove, MSG& out) {
    if (!TakePosted(filter, remove, out) && !TakeInput(filter, remove, out) && !TakeMade(filter, remove, out))
        return false;
    if (remove) SetLastMessageInfo(out.time, out.pt);
    return true;
}

// One look at the queue, reading the display's events when nothing is there yet.
bool Take(const MessageFilter& filter, bool remove, MSG& out) {
    NoteQueueChecked();
    Q().arrived.store(0);
    if (Retrieve(filter, remove, out)) return true;
    if (g_queueIdle) g_queueIdle();
    Backend().ReadEvents();
    return Retrieve(filter, remove, out);
}

int TimerWait(const MessageFilter& filter) {
    return filter.InRange(WM_TIMER) ? MsUntilNextTimer(filter.hwnd, QueueTime()) : -1;
}

}  // namespace

bool OnProgramThread() { return std::this_thread::get_id() == g_programThread; }

void EnqueuePosted(const MSG& msg, bool positionKnown) {
    QueueState& q = Q();
    {
        std::lock_guard guard(q.lock);
        if (msg.hwnd == HWND_BROADCAST) q.broadcasts.fetch_add(1);
        q.posted.push_back({msg, positionKnown});
    }
    q.arrived.fetch_or(QS_POSTMESSAGE);
    WakeQueue();
}

bool PostedMessageWaiting(HWND hwnd, UINT message, WPARAM wParam) {
    QueueState& q = Q();
    std::lock_guard guard(q.lock);
    for (const Posted& p : q.posted)
        if (p.msg.hwnd == hwnd && p.msg.message == message && p.msg.wParam == wParam) return true;
    return false;
}

void PostInput(const MSG& msg) {
    QueueState& q = Q();
    // Moves of the mouse coalesce: a program that falls behind sees where the mouse is
    // now, not every place it passed.
    bool move = msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE;
    if (move && !q.input.empty() && q.input.back().message == msg.message && q.input.back().hwnd == msg.hwnd)
        q.input.back() = msg;
    else
        q.input.push_back(msg);
    q.arrived.fetch_or(InputKind(msg.message));
}

void ForgetWindowMessages(Window* w) {
    if (!w) return;
    HWND hwnd = HandleOf(w);
    QueueState& q = Q();
    {
        std::lock_guard guard(q.lock);
        std::erase_if(q.posted, [hwnd](const Posted& p) { return p.msg.hwnd == hwnd; });
    }
    std::erase_if(q.input, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
    KillWindowTimers(w);
}

DWORD QueueTime() {
    DWORD (*clock)() = g_clock.load(std::memory_order_relaxed);
    return clock ? clock() : GetTickCount();
}

void SetQueueClock(DWORD (*clock)()) { g_clock.store(clock); }

void SetLastMessageInfo(DWORD time, POINT pt) {
    Q().lastTime = time;
    Q().lastPos = pt;
}

}  // namespace zq::user

using namespace zq::user;

void PostQuitMessage(int exitCode) {
    QueueState& q = Q();
    {
        std::lock_guard guard(q.lock);
        q.quit = true;
        q.quitCode = exitCode;
    }
    q.arrived.fetch_or(QS_POSTMESSAGE);
    WakeQueue();
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT flags) {
    if (!msg || (hwnd && !FindWin(hwnd))) return FALSE;
    // PM_NOYIELD: there are no other tasks to yield to.
    return Take({hwnd, first, last}, (flags & PM_REMOVE) != 0, *msg);
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last) {
    if (!msg) return -1;
    MessageFilter filter{hwnd, first, last};
    for (;;) {
        // A filter window that is gone would never get a message: fail rather than hang.
        if (hwnd && !FindWin(hwnd)) return -1;
        if (Take(filter, true, *msg)) return msg->message != WM_QUIT;
        WaitForEvents(TimerWait(filter));
    }
}

BOOL WaitMessage() {
    MessageFilter all{};
    MSG msg;
    while (!Take(all, false, msg)) WaitForEvents(TimerWait(all));
    return TRUE;
}

DWORD GetMessageTime() { return Q().lastTime; }

DWORD GetMessagePos() {
    POINT pt = Q().lastPos;
    return static_cast<DWORD>(MAKELONG(pt.x, pt.y));
}

// The queue grows as needed, so every size is accepted.
BOOL SetMessageQueue(int) { return TRUE; }

DWORD GetQueueStatus(UINT flags) {
    QueueState& q = Q();
    unsigned present = 0;
    {
        std::lock_guard guard(q.lock);
        if (!q.posted.empty() || q.quit) present |= QS_POSTMESSAGE;
    }
    for (const MSG& m : q.input) present |= InputKind(m.message);
    if (NextWindowToPaint(HWND())) present |= QS_PAINT;
    MSG timer;
    if (TakeDueTimer(HWND(), QueueTime(), false, timer)) present |= QS_TIMER;
    // Paint and timer messages are made, not queued: when they became due is not kept,
    // so they count as new while they are there.
    unsigned arrived = (q.arrived.exchange(0) | QS_PAINT | QS_TIMER) & present;
    flags &= QS_ALLINPUT;
    return static_cast<DWORD>(MAKELONG(arrived & flags, present & flags));
}

BOOL GetInputState() {
    for (const MSG& m : Q().input)
        if (InputKind(m.message) != QS_MOUSEMOVE) return TRUE;
    return FALSE;
}
