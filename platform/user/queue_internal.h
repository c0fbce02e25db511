// What the queue's own files (queue.cpp, send.cpp, wait.cpp, timers.cpp) share.
#pragma once

#include <vector>

#include "user/window.h"

namespace zq::user {

// Which messages a GetMessage or PeekMessage asks for: a window (NULL: any, otherwise
// exactly that one) and a range of message numbers (0, 0: all).
struct MessageFilter {
    HWND hwnd;
    UINT first = 0;
    UINT last = 0;

    bool InRange(UINT message) const {
        return (first == 0 && last == 0) || (message >= first && message <= last);
    }
    bool Matches(HWND target, UINT message) const {
        return (!hwnd || target == hwnd) && InRange(message);
    }
};

// ---- queue.cpp
// Appends to the posted queue; thread-safe. `time` is taken as given; the cursor position
// too when `positionKnown`, otherwise it is read when the message is taken (a platform
// thread cannot read the cursor safely). hwnd HWND_BROADCAST is fanned out to the
// top-level windows when the program next looks at its queue.
void EnqueuePosted(const MSG& msg, bool positionKnown);
// Whether a posted message of that window, number and word parameter waits in the queue;
// thread-safe. (A WM_TIMER another process posts is dropped when one already waits.)
bool PostedMessageWaiting(HWND hwnd, UINT message, WPARAM wParam);
// Whether the caller runs on the program's thread (the one that started the process).
bool OnProgramThread();
// Replaces the clock QueueTime reads (nullptr: GetTickCount again), so that tests can
// step time by hand. With a stepped clock only PeekMessage may be used: a wait would sleep
// by the real clock for a time that never comes.
void SetQueueClock(DWORD (*clock)());

// ---- send.cpp
// The top-level windows (children of the desktop) not being destroyed, in z-order: the
// receivers of HWND_BROADCAST.
std::vector<HWND> TopLevelWindows();

// ---- wait.cpp
// The program is about to look at its queue: wake-ups before this moment are spent.
void NoteQueueChecked();
// Pushes out what the display must show, then sleeps until something is posted, the
// display has events, or `timeoutMs` passes (-1: no limit) — unless a wake-up came
// since the last NoteQueueChecked.
void WaitForEvents(int timeoutMs);

// ---- timers.cpp
// The WM_TIMER of the timer matching `filter` (window only) that has been due longest, made
// at `now`; with `remove` the timer's next due time is set. False when none is due.
bool TakeDueTimer(HWND filter, DWORD now, bool remove, MSG& msg);
// Milliseconds until a timer matching `filter` is due (0: one is due now), -1 when none.
int MsUntilNextTimer(HWND filter, DWORD now);

}  // namespace zq::user
