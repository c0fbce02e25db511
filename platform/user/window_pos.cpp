// SetWindowPos and what is built on it: moving, sizing, z-order, showing and hiding,
// MoveWindow and the deferred positioning of several windows.
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "kernel/handles.h"
#include "user/backend.h"
#include "user/foreign.h"
#include "user/internal.h"

namespace zq::user {
namespace {

bool IsTopLevel(const Window* w) { return w->parent == Desktop(); }
bool IsTopmost(const Window* w) { return IsTopLevel(w) && (w->exStyle & WS_EX_TOPMOST); }

// Sends the frame calculation and takes its answer as the client rectangle. With a
// WINDOWPOS the message carries the new and old rectangles (wParam TRUE); without, the
// window rectangle alone (wParam FALSE), as at creation. False when the window is gone.
bool Recalculate(Window* w, const RECT& windowRect, WINDOWPOS* pos) {
    HWND hwnd = HandleOf(w);
    NCCALCSIZE_PARAMS params{};
    params.rgrc[0] = windowRect;
    params.rgrc[1] = w->windowRect;
    params.rgrc[2] = w->clientRect;
    params.lppos = pos;
    w->windowRect = windowRect;
    // rgrc[0] comes first, so either form is answered in the same place.
    SendMessage(hwnd, WM_NCCALCSIZE, pos ? TRUE : FALSE, reinterpret_cast<LPARAM>(&params));
    if (FindWin(hwnd) != w) return false;
    RECT c = params.rgrc[0];
    c.right = std::max(c.left, c.right);
    c.bottom = std::max(c.top, c.bottom);
    w->clientRect = c;
    return true;
}

// ---- z-order

Window* Above(const Window* w) {
    const auto& siblings = w->parent->children;
    auto it = std::find(siblings.begin(), siblings.end(), w);
    return it == siblings.begin() || it == siblings.end() ? nullptr : *(it - 1);
}

// The lowest topmost sibling of `w` (itself left out): non-topmost windows go below it.
Window* LowestTopmost(const Window* w) {
    Window* lowest = nullptr;
    if (IsTopLevel(w))
        for (Window* s : w->parent->children)
            if (s != w && IsTopmost(s)) lowest = s;
    return lowest;
}

struct ZPlace {
    Window* after = nullptr;  // the sibling to follow; nullptr: the very top
    DWORD exStyle = 0;
    bool toTop = false;  // asked to come to the top of its group
};

// Where `insertAfter` puts the window. Topmost top-level windows stay above the others
// whatever is asked: a place among the other group becomes the edge of the window's own.
// False when insertAfter names no sibling.
bool ResolveZOrder(Window* w, HWND insertAfter, ZPlace& place) {
    const bool topLevel = IsTopLevel(w);
    place.exStyle = w->exStyle;
    if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST || insertAfter == HWND_TOP) {
        if (topLevel && insertAfter == HWND_TOPMOST) place.exStyle |= WS_EX_TOPMOST;
        if (topLevel && insertAfter == HWND_NOTOPMOST) place.exStyle &= ~WS_EX_TOPMOST;
        place.toTop = true;
        place.after = (place.exStyle & WS_EX_TOPMOST) ? nullptr : LowestTopmost(w);
        return true;
    }
    if (insertAfter == HWND_BOTTOM) {
        // A topmost window sent to the bottom loses its topmost state.
        if (topLevel) place.exStyle &= ~WS_EX_TOPMOST;
        const auto& siblings = w->parent->children;
        place.after = nullptr;
        for (Window* s : siblings)
            if (s != w) place.after = s;
        return true;
    }
    Window* s = FindWin(insertAfter);
    if (!s || s->parent != w->parent) return false;
    if (s == w) {
        place.after = Above(w);
        return true;
    }
    place.after = s;
    if (topLevel && IsTopmost(s) != ((place.exStyle & WS_EX_TOPMOST) != 0)) place.after = LowestTopmost(w);
    return true;
}

// Owned top-level windows stay above their owner: those below it come up to just above
// it, keeping their order, and so on for what they own.
void RaiseOwned(Window* owner, int depth = 0) {
    if (depth > 32) return;
    std::vector<Window*> owned, below;
    bool pastOwner = false;
    for (Window* c : Desktop()->children) {
        if (c == owner) pastOwner = true;
        if (c == owner || c->owner != owner) continue;
        owned.push_back(c);
        if (pastOwner && IsTopmost(c) == IsTopmost(owner)) below.push_back(c);
    }
    // Each goes directly above the owner, so those moved keep their order.
    for (Window* o : below) {
        Window* above = Above(owner);
        LinkWindow(o, Desktop(), above ? HandleOf(above) : HWND_TOP);
        Backend().WindowPlaced(o);
    }
    for (Window* o : owned) RaiseOwned(o, depth + 1);
}

// ---- redrawing

RECT Placed(POINT origin, int width, int height) { return {origin.x, origin.y, origin.x + width, origin.y + height}; }
RECT WindowInSurface(const Window* w) { return Placed(WindowOriginInSurface(w), w->width(), w->height()); }
RECT ClientInSurface(const Window* w) { return Placed(ClientOriginInSurface(w), w->clientWidth(), w->clientHeight()); }

// The surface pixels that show the window (and its children): its visible region less
// the shown siblings above it and above its ancestors, which may have drawn over it
// even where nothing clips them.
gdi::Region Occupied(Window* w) {
    gdi::Region r = VisibleRegion(w, false);
    for (Window* a = w; !r.empty() && a->parent && !IsTopLevel(a); a = a->parent)
        for (Window* s : a->parent->children) {
            if (s == a) break;
            if (s->visible()) r.Subtract(WindowInSurface(s));
        }
    return r;
}

// Moves the pixels of `dest` (surface coordinates) there from `delta` back.
void CopyPixels(Window* top, const gdi::Region& dest, POINT delta) {
    if (!top->surface || dest.empty() || (delta.x == 0 && delta.y == 0)) return;
    MoveSurfacePixels(*top->surface, dest, delta.x, delta.y);
    Backend().SurfaceDrawn(top, dest.Box());
}

// What the window showed before a change, to tell afterwards what must be repainted.
struct Before {
    gdi::Region occupied;
    RECT client{};
    POINT windowOrigin{}, clientOrigin{};
};

Before Snapshot(Window* w) {
    return {Occupied(w), ClientInSurface(w), WindowOriginInSurface(w), ClientOriginInSurface(w)};
}

// Keeps what is still valid (moved along with the window where it moved), invalidates in
// the window what it shows anew, and in the windows under it what it uncovered.
void Redraw(Window* w, const Before& before, UINT flags, bool sized, bool widthChanged, bool heightChanged) {
    const bool shown = (flags & SWP_SHOWWINDOW) != 0;
    Window* top = TopLevelOf(w);
    const gdi::Region occupied = Occupied(w);
    const UINT classStyle = w->windowClass ? w->windowClass->style : 0;
    const bool frameChanged = (flags & SWP_FRAMECHANGED) != 0;
    const bool discard = (flags & SWP_NOCOPYBITS) || ((classStyle & CS_HREDRAW) && widthChanged) ||
                         ((classStyle & CS_VREDRAW) && heightChanged);
    gdi::Region kept;
    if (!discard && !before.occupied.empty()) {
        POINT delta;
        kept = before.occupied;
        if (sized || frameChanged) {
            // The frame is drawn anew; only the client area's pixels stay.
            kept.Intersect(before.client);
            const POINT origin = ClientOriginInSurface(w);
            delta = {origin.x - before.clientOrigin.x, origin.y - before.clientOrigin.y};
            kept.Offset(delta.x, delta.y);
            kept.Intersect(ClientInSurface(w));
        } else {
            const POINT origin = WindowOriginInSurface(w);
            delta = {origin.x - before.windowOrigin.x, origin.y - before.windowOrigin.y};
            kept.Offset(delta.x, delta.y);
        }
        kept.Intersect(occupied);
        CopyPixels(top, kept, delta);
    }
    gdi::Region fresh = occupied;
    fresh.Subtract(kept);
    InvalidateWindowTree(w, fresh);
    // A window shown or given a new size or frame gets WM_NCPAINT, whatever its pixels.
    if (sized || frameChanged || shown) w->frameNeeded = true;
    if (w != top) {
        gdi::Region uncovered = before.occupied;
        uncovered.Subtract(occupied);
        if (!uncovered.empty()) InvalidateSurfaceArea(top, uncovered);
    }
}

BOOL Place(Window* w, HWND insertAfter, int x, int y, int cx, int cy, UINT flags, bool stateChange) {
    if (!w || w == Desktop()) return FALSE;
    HWND hwnd = HandleOf(w);
    // The procedure sees the current values for what is not to change.
    if (flags & SWP_NOMOVE) {
        x = w->windowRect.left;
        y = w->windowRect.top;
    }
    if (flags & SWP_NOSIZE) {
        cx = w->width();
        cy = w->height();
    }
    WINDOWPOS pos{hwnd, insertAfter, x, y, std::max(cx, 0), std::max(cy, 0), flags};
    SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (FindWin(hwnd) != w) return FALSE;
    flags = pos.flags;
    if ((flags & SWP_HIDEWINDOW) && !(flags & SWP_SHOWWINDOW) && w->visible()) {
        // Focus, activation and capture leave before the window disappears.
        WindowLeaving(w);
        if (FindWin(hwnd) != w) return FALSE;
    }

    // What the procedure left, with the flags fixed up to say what really changes.
    RECT rect = w->windowRect;
    if (!(flags & SWP_NOMOVE)) OffsetRect(&rect, pos.x - rect.left, pos.y - rect.top);
    if (!(flags & SWP_NOSIZE)) {
        rect.right = rect.left + std::max(pos.cx, 0);
        rect.bottom = rect.top + std::max(pos.cy, 0);
    }
    const bool moved = rect.left != w->windowRect.left || rect.top != w->windowRect.top;
    const bool widthChanged = rect.right - rect.left != w->width();
    const bool heightChanged = rect.bottom - rect.top != w->height();
    const bool sized = widthChanged || heightChanged || stateChange;
    const bool show = (flags & SWP_SHOWWINDOW) && !w->visible();
    const bool hide = !show && (flags & SWP_HIDEWINDOW) && w->visible();
    ZPlace z;
    bool zChange = false;
    if (!(flags & SWP_NOZORDER)) {
        if (!ResolveZOrder(w, pos.hwndInsertAfter, z)) return FALSE;
        zChange = z.after != Above(w) || z.exStyle != w->exStyle;
    }
    if (!moved) flags |= SWP_NOMOVE;
    if (!sized) flags |= SWP_NOSIZE;
    if (!zChange) flags |= SWP_NOZORDER;
    if (!show) flags &= ~SWP_SHOWWINDOW;
    if (!hide) flags &= ~SWP_HIDEWINDOW;
    pos.flags = flags;
    pos.x = rect.left;
    pos.y = rect.top;
    pos.cx = rect.right - rect.left;
    pos.cy = rect.bottom - rect.top;

    const bool redraw = !(flags & SWP_NOREDRAW);
    const Before before = redraw ? Snapshot(w) : Before{};
    if (zChange) {
        w->exStyle = z.exStyle;
        LinkWindow(w, w->parent, z.after ? HandleOf(z.after) : HWND_TOP);
        if (IsTopLevel(w) && !(flags & SWP_NOOWNERZORDER)) RaiseOwned(w);
    }
    if (show) w->style |= WS_VISIBLE;
    if (hide) w->style &= ~WS_VISIBLE;
    if (sized || (flags & SWP_FRAMECHANGED)) {
        if (!Recalculate(w, rect, &pos)) return FALSE;
    } else if (moved) {
        const int dx = rect.left - w->windowRect.left, dy = rect.top - w->windowRect.top;
        OffsetRect(&w->windowRect, dx, dy);
        OffsetRect(&w->clientRect, dx, dy);
    }
    // An icon's place is remembered wherever it is moved.
    if (moved && (w->style & WS_MINIMIZE)) w->minPosition = {rect.left, rect.top};
    if (IsTopLevel(w) && sized) EnsureSurface(w);
    if (moved || sized || (flags & SWP_FRAMECHANGED)) RefreshOwnDCs(w);
    if (redraw) Redraw(w, before, flags, sized, widthChanged, heightChanged);

    if (IsTopLevel(w)) {
        if (moved || sized || zChange || (flags & SWP_FRAMECHANGED)) Backend().WindowPlaced(w);
        if (show || hide) Backend().WindowShown(w, show);
        if (!(flags & SWP_NOACTIVATE) && w->visible() && (show || z.toTop) && GetActiveWindow() != hwnd) {
            ActivateWindow(w, WA_ACTIVE);
            if (FindWin(hwnd) != w) return TRUE;
        }
    }
    SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    return TRUE;
}

// ---- deferred positioning

struct DeferList {
    std::vector<WINDOWPOS> entries;
};

std::map<uint16_t, std::unique_ptr<DeferList>>& DeferLists() {
    static std::map<uint16_t, std::unique_ptr<DeferList>> lists;
    return lists;
}

DeferList* FindDeferList(HDWP dwp) {
    auto& lists = DeferLists();
    auto it = lists.find(static_cast<uint16_t>(dwp));
    if (it == lists.end()) return nullptr;
    return kernel::Lookup<DeferList>(it->first, kernel::HandleKind::Other) == it->second.get() ? it->second.get()
                                                                                               : nullptr;
}

void FreeDeferList(HDWP dwp) {
    kernel::FreeHandle(static_cast<uint16_t>(dwp), kernel::HandleKind::Other);
    DeferLists().erase(static_cast<uint16_t>(dwp));
}

}  // namespace

void SetWindowRectRaw(Window* w, const RECT& windowRect) {
    if (w) Recalculate(w, windowRect, nullptr);
}

BOOL SetWindowPosForState(Window* w, HWND insertAfter, const RECT& rect, UINT flags) {
    return Place(w, insertAfter, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 flags & ~(SWP_NOMOVE | SWP_NOSIZE), true);
}

}  // namespace zq::user

using namespace zq::user;

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    if (!FindWin(hwnd) && IsForeignWindow(hwnd))
        return static_cast<BOOL>(CallForeign(ForeignOp::SetWindowPos, static_cast<uint16_t>(hwnd),
                                             {static_cast<WORD>(insertAfter), x, y, cx, cy, static_cast<LONG>(flags)}));
    return Place(FindWin(hwnd), insertAfter, x, y, cx, cy, flags, false);
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    if (!FindWin(hwnd) && IsForeignWindow(hwnd))
        return static_cast<BOOL>(
            CallForeign(ForeignOp::MoveWindow, static_cast<uint16_t>(hwnd), {x, y, width, height, repaint}));
    return SetWindowPos(hwnd, HWND(), x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

HDWP BeginDeferWindowPos(int count) {
    if (count < 0) return HDWP();
    auto list = std::make_unique<DeferList>();
    list->entries.reserve(static_cast<size_t>(std::min(count, 64)));
    const uint16_t handle = zq::kernel::AllocHandle(zq::kernel::HandleKind::Other, list.get());
    if (!handle) return HDWP();
    DeferLists()[handle] = std::move(list);
    return HDWP(handle);
}

HDWP DeferWindowPos(HDWP dwp, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    DeferList* list = FindDeferList(dwp);
    if (!list) return HDWP();
    Window* w = FindWin(hwnd);
    if (!w || w == Desktop()) {
        // A bad window spoils the whole set: nothing of it will be applied.
        FreeDeferList(dwp);
        return HDWP();
    }
    for (WINDOWPOS& e : list->entries) {
        if (e.hwnd != hwnd) continue;
        // A second request for the same window merges into the first: what it moves,
        // sizes or reorders replaces the earlier values; a "no" flag stays only when
        // both asked for it, and the rest add up.
        if (!(flags & SWP_NOMOVE)) e.x = x, e.y = y;
        if (!(flags & SWP_NOSIZE)) e.cx = cx, e.cy = cy;
        if (!(flags & SWP_NOZORDER)) e.hwndInsertAfter = insertAfter;
        constexpr UINT kNegative =
            SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_NOOWNERZORDER;
        e.flags = ((e.flags & flags) & kNegative) | ((e.flags | flags) & ~kNegative);
        return dwp;
    }
    list->entries.push_back({hwnd, insertAfter, x, y, cx, cy, flags});
    return dwp;
}

BOOL EndDeferWindowPos(HDWP dwp) {
    DeferList* list = FindDeferList(dwp);
    if (!list) return FALSE;
    const std::vector<WINDOWPOS> entries = std::move(list->entries);
    FreeDeferList(dwp);
    for (const WINDOWPOS& e : entries)
        if (!FindWin(e.hwnd)) return FALSE;
    // A procedure may destroy a window of the set while an earlier one is placed.
    for (const WINDOWPOS& e : entries)
        if (FindWin(e.hwnd)) SetWindowPos(e.hwnd, e.hwndInsertAfter, e.x, e.y, e.cx, e.cy, e.flags);
    return TRUE;
}
