// Timers: SetTimer and KillTimer, and the WM_TIMER messages the queue makes of them.
//
// A timer is never queued: the queue asks for a due timer when it has nothing else, so a
// slow program sees one WM_TIMER per timer however late it is. Due times advance by the
// period from the previous due time, so a steady timer does not drift; a program that
// fell a whole period behind gets one message and starts afresh from now.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "user/internal.h"
#include "user/queue.h"
#include "user/queue_internal.h"

namespace zq::user {
namespace {

struct Timer {
    HWND hwnd;  // NULL: a timer of the task, with an id chosen here
    WORD id;    // WM_TIMER's wParam is a word
    UINT period;
    TIMERPROC proc;
    DWORD due;
};

std::vector<Timer>& Timers() {
    static std::vector<Timer> timers;
    return timers;
}

// The clock wraps every 49 days; differences of due times stay right across the wrap.
int32_t Until(DWORD due, DWORD now) { return static_cast<int32_t>(due - now); }

Timer* Find(HWND hwnd, WORD id) {
    for (Timer& t : Timers())
        if (t.hwnd == hwnd && t.id == id) return &t;
    return nullptr;
}

// Timers of windows that are gone (KillWindowTimers normally took them already).
void DropOrphans() {
    std::erase_if(Timers(), [](const Timer& t) { return t.hwnd && !FindWin(t.hwnd); });
}

WORD NewTaskTimerId() {
    static WORD next = 0;
    for (unsigned tries = 0; tries < 0xFFFF; ++tries) {
        next = next == 0xFFFF ? 1 : next + 1;
        if (!Find(HWND(), next)) return next;
    }
    return 0;
}

}  // namespace

void KillWindowTimers(Window* w) {
    if (!w) return;
    HWND hwnd = HandleOf(w);
    std::erase_if(Timers(), [hwnd](const Timer& t) { return t.hwnd == hwnd; });
}

bool TakeDueTimer(HWND filter, DWORD now, bool remove, MSG& msg) {
    DropOrphans();
    Timer* best = nullptr;
    for (Timer& t : Timers()) {
        if (filter && t.hwnd != filter) continue;
        if (Until(t.due, now) > 0) continue;
        if (!best || Until(t.due, best->due) < 0) best = &t;
    }
    if (!best) return false;
    msg = MSG{best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), now, {}};
    if (remove) {
        DWORD late = now - best->due;
        best->due = late >= best->period ? now + best->period : best->due + best->period;
    }
    return true;
}

int MsUntilNextTimer(HWND filter, DWORD now) {
    DropOrphans();
    int soonest = -1;
    for (const Timer& t : Timers()) {
        if (filter && t.hwnd != filter) continue;
        int wait = Until(t.due, now) > 0 ? Until(t.due, now) : 0;
        if (soonest < 0 || wait < soonest) soonest = wait;
    }
    return soonest;
}

}  // namespace zq::user

using namespace zq::user;

UINT SetTimer(HWND hwnd, UINT id, UINT milliseconds, TIMERPROC proc) {
    // A period of 0 means "as often as possible"; 1 ms keeps the arithmetic simple.
    UINT period = milliseconds ? milliseconds : 1;
    DWORD due = QueueTime() + period;
    if (!hwnd) {
        WORD newId = NewTaskTimerId();
        if (!newId) return 0;
        Timers().push_back({HWND(), newId, period, proc, due});
        return newId;
    }
    Window* w = FindWin(hwnd);
    if (!w || w->destroying) return 0;
    WORD key = static_cast<WORD>(id);
    if (Timer* t = Find(hwnd, key)) {
        t->period = period;
        t->proc = proc;
        t->due = due;
    } else {
        Timers().push_back({hwnd, key, period, proc, due});
    }
    // Success must read as non-zero even for a window's timer 0.
    return key ? key : 1;
}

BOOL KillTimer(HWND hwnd, UINT id) {
    auto& timers = Timers();
    const WORD key = static_cast<WORD>(id);
    auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == key; });
    if (it == timers.end()) return FALSE;
    timers.erase(it);
    return TRUE;
}
