// The message queue's contract with the rest of the window system. One queue per process
// (the programs have one thread); PostMessage and WakeQueue may be called from any thread,
// everything else only from the program's thread.
//
// GetMessage/PeekMessage take, in this order: posted messages, the quit message, input
// messages, then WM_PAINT for a window with something to repaint, then WM_TIMER for a timer
// that is due. Paint and timer messages are never queued: they are made when asked for,
// so there is at most one of each per window (and timer) at any time.
#pragma once

#include "user/window.h"

namespace zq::user {

// Adds an input message (mouse or keyboard; the input module makes them with their time
// and position). Input messages are taken after posted ones.
void PostInput(const MSG& msg);

// Wakes a GetMessage or WaitMessage that is waiting (thread-safe).
void WakeQueue();

// Removes every queued message and timer of a window being destroyed.
void ForgetWindowMessages(Window* w);

// The painting module's answer to the queue: a window (matching the filter: NULL for
// any) whose update region is not empty or whose frame must be redrawn, parents before
// their children; nullptr when none.
Window* NextWindowToPaint(HWND filter);

// Time in milliseconds on the queue's clock (GetTickCount's clock).
DWORD QueueTime();

// Position and time of the message last retrieved (GetMessagePos/GetMessageTime), set by
// the queue as it hands a message out.
void SetLastMessageInfo(DWORD time, POINT pt);

// Key messages are queued without a window; the input module gives each the focus window
// (or the active one, as a system key) as the queue takes it. False when no window can
// have it: the key is dropped.
bool ResolveKeyTarget(MSG& msg);

// The input module updates its key and button state from the input message the queue
// hands out, so GetKeyState matches the message being processed.
void NoteInputRetrieved(const MSG& msg);

}  // namespace zq::user
