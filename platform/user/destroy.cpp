// DestroyWindow: hiding, the destruction messages in Windows' order, and releasing
// everything a window holds.
//
// Order: the window is hidden and focus, activation and capture leave it; the top-level
// windows it owns are destroyed; WM_PARENTNOTIFY goes up the parent chain; WM_DESTROY
// goes to the window and then to each descendant, parents first, while all of them still
// exist; WM_NCDESTROY goes to the descendants and then the window, children first, each
// window being released right after its own. A window answers IsWindow until its
// WM_NCDESTROY has returned.
//
// Procedures may destroy anything at any of these steps (the window itself, its parent, a
// sibling), so every step looks the window up again. Window records are deleted only when
// the outermost DestroyWindow returns, so that code further up the stack may still compare
// the pointers it holds with what FindWin gives.
#include <unordered_set>
#include <vector>

#include "kernel/handles.h"
#include "user/backend.h"
#include "user/foreign.h"
#include "user/internal.h"
#include "user/queue.h"
#include "user/window_impl.h"

namespace zq::user {
namespace {

int g_depth = 0;

std::vector<Window*>& Graveyard() {
    static std::vector<Window*> dead;
    return dead;
}

// Windows that have had their WM_DESTROY: a window reached twice (its parent destroyed
// while its own destruction was under way) gets it once.
std::unordered_set<const Window*>& DestroySent() {
    static std::unordered_set<const Window*> sent;
    return sent;
}

struct Depth {
    Depth() { ++g_depth; }
    ~Depth() {
        if (--g_depth > 0) return;
        std::vector<Window*> dead;
        dead.swap(Graveyard());
        for (Window* w : dead) delete w;
    }
};

bool Alive(HWND hwnd, const Window* w) { return FindWin(hwnd) == w; }

std::vector<HWND> ChildHandles(const Window* w) {
    std::vector<HWND> out;
    for (const Window* c : w->children) out.push_back(HandleOf(c));
    return out;
}

// Nothing may keep pointing at a window once its record is released.
void ForgetReferences(Window* root, const Window* gone) {
    if (root->owner == gone) root->owner = nullptr;
    if (root->lastActivePopup == gone) root->lastActivePopup = nullptr;
    for (Window* c : root->children) ForgetReferences(c, gone);
}

void SendDestroy(Window* w) {
    const HWND hwnd = HandleOf(w);
    w->destroying = true;
    if (!DestroySent().insert(w).second) return;
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    if (!Alive(hwnd, w)) return;
    for (HWND child : ChildHandles(w))
        if (Window* c = FindWin(child); c && c->parent == w) SendDestroy(c);
}

void Release(Window* w, bool announced) {
    KillWindowTimers(w);
    ForgetWindowMessages(w);
    ReleaseWindowDCs(w);
    DestroyWindowMenus(w);
    Window* desktop = Desktop();
    ForgetReferences(desktop, w);
    // Other processes that know the window hear that it is gone; windows of theirs docked
    // into it go first, while its display window still holds theirs.
    if (g_windowFreed) g_windowFreed(w);
    if (announced && (w->parent == desktop || w->native)) Backend().WindowDestroyed(w);
    UnlinkWindow(w);
    w->surface.reset();
    w->native = nullptr;
    DestroySent().erase(w);
    kernel::FreeHandle(w->handle, kernel::HandleKind::Window);
    if (w->windowClass) --w->windowClass->windowCount;
    Graveyard().push_back(w);
}

void Free(Window* w, bool announced) {
    const HWND hwnd = HandleOf(w);
    w->destroying = true;
    for (HWND child : ChildHandles(w))
        if (Window* c = FindWin(child); c && c->parent == w) Free(c, announced);
    if (!Alive(hwnd, w)) return;
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    if (!Alive(hwnd, w)) return;
    // Whatever was linked under it meanwhile goes with it.
    while (!w->children.empty()) {
        Window* c = w->children.front();
        if (FindWin(HandleOf(c)) == c) Free(c, announced);
        else UnlinkWindow(c);
    }
    Release(w, announced);
}

void Destroy(Window* w) {
    const HWND hwnd = HandleOf(w);
    if (w->visible()) {
        SetWindowPos(hwnd, HWND(), 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (!Alive(hwnd, w)) return;
    }
    WindowLeaving(w);
    if (!Alive(hwnd, w)) return;

    std::vector<HWND> owned;
    for (const Window* t : Desktop()->children)
        if (t->owner == w) owned.push_back(HandleOf(t));
    for (HWND o : owned) DestroyWindow(o);
    if (!Alive(hwnd, w)) return;

    // A window whose WM_CREATE refused it was never announced to its parents.
    if (w->child() && w->created && !(w->exStyle & WS_EX_NOPARENTNOTIFY)) {
        NotifyParents(w, WM_DESTROY);
        if (!Alive(hwnd, w)) return;
    }
    SendDestroy(w);
    if (!Alive(hwnd, w)) return;
    Free(w, true);
}

}  // namespace

void DiscardUncreatedWindow(Window* w) {
    Depth depth;
    Free(w, false);
}

}  // namespace zq::user

using namespace zq::user;

BOOL DestroyWindow(HWND hwnd) {
    Window* w = FindWin(hwnd);
    if (!w || w == Desktop()) return FALSE;
    // Already on its way: the destruction under way finishes the job.
    if (w->destroying) return TRUE;
    Depth depth;
    w->destroying = true;
    Destroy(w);
    return TRUE;
}
