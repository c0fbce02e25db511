// The window tree: linking windows under parents in z-order, walking it (GetWindow,
// FindWindow, EnumWindows, EnumChildWindows, GetDlgItem) and moving a window to a new
// parent.
//
// Walks that call window procedures (the enumerations, the parent notifications) work on
// a list of handles taken first and look each window up again before using it, because a
// procedure may destroy or create windows as it is called.
#include <algorithm>
#include <vector>

#include "user/backend.h"
#include "user/foreign.h"
#include "user/internal.h"
#include "user/window_impl.h"

namespace zq::user {
namespace {

Window* Live(HWND hwnd) {
    Window* w = FindWin(hwnd);
    return w && !w->destroying ? w : nullptr;
}

// The descendants of `w` in the order EnumChildWindows visits them: depth first, each
// window before its children, siblings from the top of the z-order down.
void CollectDescendants(const Window* w, std::vector<HWND>& out) {
    for (const Window* c : w->children) {
        out.push_back(HandleOf(c));
        CollectDescendants(c, out);
    }
}

}  // namespace

void UnlinkWindow(Window* w) {
    if (!w || !w->parent) return;
    auto& siblings = w->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
}

void LinkWindow(Window* w, Window* parent, HWND insertAfter) {
    if (!w || !parent) return;
    // Following itself keeps the window where it is.
    size_t keepAt = 0;
    bool keep = false;
    if (w->parent == parent && insertAfter && insertAfter == HandleOf(w)) {
        auto& s = parent->children;
        auto it = std::find(s.begin(), s.end(), w);
        keep = it != s.end();
        keepAt = keep ? static_cast<size_t>(it - s.begin()) : 0;
    }
    UnlinkWindow(w);
    w->parent = parent;
    auto& children = parent->children;
    if (keep) {
        children.insert(children.begin() + static_cast<std::ptrdiff_t>(std::min(keepAt, children.size())), w);
        return;
    }
    if (insertAfter == HWND_BOTTOM) {
        children.push_back(w);
        return;
    }
    auto after = children.end();
    if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST)
        after = std::find(children.begin(), children.end(), FindWin(insertAfter));
    children.insert(after == children.end() ? children.begin() : after + 1, w);
}

HWND TopPlaceFor(const Window* w, const Window* parent) {
    if (parent != Desktop() || (w->exStyle & WS_EX_TOPMOST)) return HWND_TOP;
    HWND lowestTopmost = HWND_TOP;
    for (const Window* s : parent->children)
        if (s != w && (s->exStyle & WS_EX_TOPMOST)) lowestTopmost = HandleOf(s);
    return lowestTopmost;
}

bool IsInTree(const Window* ancestor, const Window* w) {
    for (; w; w = w->parent)
        if (w == ancestor) return true;
    return false;
}

void NotifyParents(Window* child, UINT event) {
    const LPARAM lParam = MAKELPARAM(child->handle, child->id);
    Window* desktop = Desktop();
    // Each window on the way up passes the notice on unless it asked not to.
    std::vector<HWND> chain;
    for (Window* w = child; w->child() && w->parent && w->parent != desktop && !(w->exStyle & WS_EX_NOPARENTNOTIFY);
         w = w->parent)
        chain.push_back(HandleOf(w->parent));
    for (HWND parent : chain)
        if (FindWin(parent)) SendMessage(parent, WM_PARENTNOTIFY, static_cast<WPARAM>(event), lParam);
}

}  // namespace zq::user

using namespace zq::user;

BOOL IsWindow(HWND hwnd) {
    if (FindWin(hwnd)) return TRUE;
    return IsForeignWindow(hwnd) && CallForeign(ForeignOp::IsWindow, static_cast<uint16_t>(hwnd)) ? TRUE : FALSE;
}

HWND GetDesktopWindow() { return HandleOf(Desktop()); }

BOOL IsChild(HWND parent, HWND hwnd) {
    const Window* p = FindWin(parent);
    const Window* w = FindWin(hwnd);
    if (!p || !w) return FALSE;
    const Window* desktop = Desktop();
    for (const Window* a = w->parent; a && a != desktop; a = a->parent)
        if (a == p) return TRUE;
    return FALSE;
}

HWND GetParent(HWND hwnd) {
    const Window* w = FindWin(hwnd);
    if (!w && IsForeignWindow(hwnd)) return HWND(CallForeign(ForeignOp::GetParent, static_cast<uint16_t>(hwnd)));
    if (!w || w == Desktop()) return HWND();
    if (w->foreignParent) return w->foreignParent;
    // A child's parent; a top-level window's owner (Windows keeps both in one place).
    return w->child() ? HandleOf(w->parent) : HandleOf(w->owner);
}

HWND SetParent(HWND child, HWND newParent) {
    Window* w = Live(child);
    Window* desktop = Desktop();
    // Into a window of another process, or back out of one: the transport moves it.
    if (w && g_setForeignParent && (IsForeignWindow(newParent) || w->foreignParent)) {
        const HWND previous = g_setForeignParent(w, IsForeignWindow(newParent) ? newParent : HWND());
        if (!previous || IsForeignWindow(newParent) || newParent == HandleOf(desktop) || !newParent) return previous;
        return SetParent(child, newParent) ? previous : HWND();
    }
    Window* parent = newParent ? Live(newParent) : desktop;
    if (!w || w == desktop || !parent || IsInTree(w, parent)) return HWND();
    Window* old = w->parent;
    const HWND oldHandle = HandleOf(old);
    if (old == parent) return oldHandle;

    // Hidden while it moves, so that both places are redrawn and focus and activation
    // leave what can no longer hold them.
    const bool wasVisible = w->visible();
    constexpr UINT kQuiet = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    if (wasVisible) {
        SetWindowPos(child, HWND(), 0, 0, 0, 0, kQuiet | SWP_HIDEWINDOW);
        if (Live(child) != w || (newParent && Live(newParent) != parent)) return HWND();
    }
    const bool wasTopLevel = old == desktop;
    const bool topLevel = parent == desktop;
    if (wasTopLevel && !topLevel) {
        Backend().WindowDestroyed(w);
        w->surface.reset();
        w->native = nullptr;
    }
    // The rectangle stays as it is, now read in the new parent's client coordinates.
    LinkWindow(w, parent, TopPlaceFor(w, parent));
    if (!topLevel) w->owner = nullptr;
    if (topLevel && !wasTopLevel) {
        EnsureSurface(w);
        Backend().WindowCreated(w);
    }
    RefreshOwnDCs(w);
    if (wasVisible) SetWindowPos(child, HWND(), 0, 0, 0, 0, kQuiet | SWP_SHOWWINDOW);
    return oldHandle;
}

HWND GetDlgItem(HWND dialog, int id) {
    const Window* w = FindWin(dialog);
    if (!w && IsForeignWindow(dialog))
        return HWND(CallForeign(ForeignOp::GetDlgItem, static_cast<uint16_t>(dialog), {id}));
    if (!w) return HWND();
    for (const Window* c : w->children)
        if (c->id == static_cast<uint16_t>(id)) return HandleOf(c);
    // A window of another process docked into this one.
    return g_foreignChild ? g_foreignChild(dialog, id) : HWND();
}

int GetDlgCtrlID(HWND hwnd) {
    const Window* w = FindWin(hwnd);
    if (!w && IsForeignWindow(hwnd)) return static_cast<int>(CallForeign(ForeignOp::GetDlgCtrlID, static_cast<uint16_t>(hwnd)));
    return w && w->child() ? w->id : 0;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    const Window* w = FindWin(hwnd);
    if (!w && IsForeignWindow(hwnd))
        return HWND(CallForeign(ForeignOp::GetWindow, static_cast<uint16_t>(hwnd), {static_cast<LONG>(relation)}));
    if (!w) return HWND();
    if (relation == GW_CHILD) return w->children.empty() ? HWND() : HandleOf(w->children.front());
    if (relation == GW_OWNER) return HandleOf(w->owner);
    if (!w->parent) return HWND();  // the desktop has no siblings
    const auto& siblings = w->parent->children;
    auto it = std::find(siblings.begin(), siblings.end(), w);
    if (it == siblings.end()) return HWND();
    switch (relation) {
    case GW_HWNDFIRST: return HandleOf(siblings.front());
    case GW_HWNDLAST: return HandleOf(siblings.back());
    case GW_HWNDNEXT: return it + 1 == siblings.end() ? HWND() : HandleOf(*(it + 1));
    case GW_HWNDPREV: return it == siblings.begin() ? HWND() : HandleOf(*(it - 1));
    default: return HWND();
    }
}

HWND GetTopWindow(HWND hwnd) { return GetWindow(hwnd ? hwnd : GetDesktopWindow(), GW_CHILD); }

HWND GetNextWindow(HWND hwnd, UINT relation) {
    if (relation != GW_HWNDNEXT && relation != GW_HWNDPREV) return HWND();
    return GetWindow(hwnd, relation);
}

HWND FindWindow(LPCSTR className, LPCSTR windowName) {
    for (const Window* w : Desktop()->children) {
        // A window docked into another process's window is no top-level window.
        if (w->destroying || w->foreignParent) continue;
        if (className && !ClassMatches(w->windowClass, className)) continue;
        if (windowName && w->text != windowName) continue;
        return HandleOf(w);
    }
    // Then the other programs' windows.
    return g_findForeignWindow ? g_findForeignWindow(className, windowName) : HWND();
}

HWND GetLastActivePopup(HWND hwnd) {
    const Window* w = FindWin(hwnd);
    if (!w && IsForeignWindow(hwnd))
        return HWND(CallForeign(ForeignOp::GetLastActivePopup, static_cast<uint16_t>(hwnd)));
    if (!w) return HWND();
    // Destruction clears the pointer, so it is either null or a live window.
    const Window* popup = w->lastActivePopup;
    if (popup && popup != w && !popup->destroying && popup->visible() && !(popup->style & WS_DISABLED) &&
        popup->owner == w)
        return HandleOf(popup);
    return hwnd;
}

BOOL BringWindowToTop(HWND hwnd) {
    if (!FindWin(hwnd) && IsForeignWindow(hwnd))
        return static_cast<BOOL>(CallForeign(ForeignOp::BringWindowToTop, static_cast<uint16_t>(hwnd)));
    if (!FindWin(hwnd) || FindWin(hwnd) == Desktop()) return FALSE;
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
    if (!proc) return FALSE;
    std::vector<HWND> windows;
    for (const Window* w : Desktop()->children) windows.push_back(HandleOf(w));
    for (HWND hwnd : windows) {
        Window* w = Live(hwnd);
        if (!w || w->parent != Desktop()) continue;
        if (!proc(hwnd, lParam)) return FALSE;
    }
    return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    const Window* p = parent ? FindWin(parent) : Desktop();
    if (!p || !proc) return FALSE;
    const HWND root = HandleOf(p);
    std::vector<HWND> windows;
    CollectDescendants(p, windows);
    for (HWND hwnd : windows) {
        if (FindWin(root) != p) break;
        // Windows destroyed, or moved out of the tree, by an earlier call are left out.
        const Window* w = Live(hwnd);
        if (!w || w == p || !IsInTree(p, w)) continue;
        if (!proc(hwnd, lParam)) return FALSE;
    }
    return TRUE;
}
