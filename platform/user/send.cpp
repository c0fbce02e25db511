// Sending and posting messages, dispatching and translating what the queue hands out.
//
// In one process SendMessage is a direct call of the window procedure, so sends nest
// freely and InSendMessage is always FALSE. A window of another process is reached through
// the transport's hooks (internal.h), which stay null until that transport is set up.
#include "kernel/handles.h"
#include "user/internal.h"
#include "user/queue.h"
#include "user/queue_internal.h"

namespace zq::user {

std::optional<LRESULT> (*g_sendToForeign)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = nullptr;
std::optional<BOOL> (*g_postToForeign)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = nullptr;

std::vector<HWND> TopLevelWindows() {
    std::vector<HWND> out;
    for (Window* w : Desktop()->children)
        if (!w->destroying) out.push_back(HandleOf(w));
    return out;
}

namespace {

// A handle that is no window of this process may stand for another process's.
LRESULT SendToForeign(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!g_sendToForeign) return 0;
    return g_sendToForeign(hwnd, message, wParam, lParam).value_or(0);
}

}  // namespace
}  // namespace zq::user

using namespace zq::user;

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        // A procedure may destroy windows (its own or others) while the list is walked.
        for (HWND target : TopLevelWindows())
            if (Window* w = FindWin(target)) CallProc(w, message, wParam, lParam);
        return 1;
    }
    Window* w = FindWin(hwnd);
    return w ? CallProc(w, message, wParam, lParam) : SendToForeign(hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Possibly on a platform thread: the handle table may be asked, the window tree not.
    if (hwnd && hwnd != HWND_BROADCAST &&
        !zq::kernel::LookupHandle(static_cast<uint16_t>(hwnd), zq::kernel::HandleKind::Window)) {
        // No window of this process: perhaps another process's.
        if (g_postToForeign)
            if (std::optional<BOOL> posted = g_postToForeign(hwnd, message, wParam, lParam)) return *posted;
        return FALSE;
    }
    MSG msg{hwnd, message, wParam, lParam, QueueTime(), {0, 0}};
    bool positionKnown = OnProgramThread() && GetCursorPos(&msg.pt);
    EnqueuePosted(msg, positionKnown);
    return TRUE;
}

// There is one task, the program itself: whatever names it, the message has no window.
BOOL PostAppMessage(HTASK, UINT message, WPARAM wParam, LPARAM lParam) {
    return PostMessage(HWND(), message, wParam, lParam);
}

LRESULT DispatchMessage(const MSG FAR* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        // A timer with its own procedure: that is called instead of the window's.
        if (msg->hwnd && !FindWin(msg->hwnd)) return 0;
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    Window* w = FindWin(msg->hwnd);
    if (!w || w->destroying) return 0;
    return CallProc(w, msg->message, msg->wParam, msg->lParam);
}

BOOL TranslateMessage(const MSG FAR* msg) {
    if (!msg) return FALSE;
    switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        BYTE character = 0;
        bool system = false;
        if (CharacterForKey(*msg, character, system) && (!msg->hwnd || FindWin(msg->hwnd))) {
            // Stamped like the key that made it.
            MSG made = *msg;
            made.message = system ? WM_SYSCHAR : WM_CHAR;
            made.wParam = character;
            EnqueuePosted(made, true);
        }
        return TRUE;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL InSendMessage() { return FALSE; }

// Only a send between processes has a sender waiting for a reply.
BOOL ReplyMessage(LRESULT) { return FALSE; }
