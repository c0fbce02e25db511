// Update regions and painting: invalidation and validation, BeginPaint and EndPaint, the
// order windows paint in, UpdateWindow, ScrollWindow and LockWindowUpdate.
#include <algorithm>
#include <vector>

#include "gdi/objects.h"
#include "user/backend.h"
#include "user/foreign.h"
#include "user/internal.h"
#include "user/queue.h"

namespace zq::user {
namespace {

// The window LockWindowUpdate locked; its record is kept beside the handle, so that a
// window destroyed while locked does not lock the next window given its handle.
struct Lock {
    uint16_t handle = 0;
    Window* window = nullptr;
} g_lock;

Window* LockedWindow() {
    return g_lock.handle && FindWin(HWND(g_lock.handle)) == g_lock.window ? g_lock.window : nullptr;
}

RECT ClientBounds(const Window* w) { return {0, 0, w->clientWidth(), w->clientHeight()}; }

RECT ClientInSurface(const Window* w) {
    POINT o = ClientOriginInSurface(w);
    return {o.x, o.y, o.x + w->clientWidth(), o.y + w->clientHeight()};
}

RECT WindowInSurface(const Window* w) {
    POINT o = WindowOriginInSurface(w);
    return {o.x, o.y, o.x + w->width(), o.y + w->height()};
}

bool NeedsPaint(const Window* w) { return !w->update.empty() || w->frameNeeded; }

bool Paintable(const Window* w) { return !w->destroying && IsShownOnScreen(w) && !UpdateLocked(w); }

// The paint order: parents before their children, which then draw over them; siblings
// from the bottom of the z-order up, so that where siblings overlap without clipping each
// other the upper one paints last and stays on top.
void CollectTree(Window* w, std::vector<HWND>& out) {
    out.push_back(HandleOf(w));
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) CollectTree(*it, out);
}

Window* FirstToPaint(Window* w, const Window* locked) {
    if (!w->visible() || w->destroying || w == locked) return nullptr;  // nor its descendants
    if (NeedsPaint(w)) return w;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
        if (Window* found = FirstToPaint(*it, locked)) return found;
    return nullptr;
}

}  // namespace

void InvalidateWindowTree(Window* w, const gdi::Region& surfaceArea) {
    gdi::Region whole = VisibleRegion(w, false);
    whole.Intersect(surfaceArea);
    // Descendants lie inside it: nothing here, nothing below.
    if (whole.empty()) return;
    gdi::Region client = VisibleRegion(w, true);
    client.Intersect(whole);
    whole.Subtract(ClientInSurface(w));
    if (!whole.empty()) w->frameNeeded = true;
    POINT o = ClientOriginInSurface(w);
    client.Offset(-o.x, -o.y);
    AddToUpdate(w, client, true, false);
    for (Window* child : w->children) InvalidateWindowTree(child, surfaceArea);
}

namespace {

// InvalidateRect and InvalidateRgn without a window: every top-level window, the given
// area being in screen coordinates (none: all of them), frames and children included.
void InvalidateScreen(const gdi::Region* screenArea) {
    for (Window* top : Desktop()->children) {
        gdi::Region area(WindowInSurface(top));
        if (screenArea) {
            gdi::Region mine = *screenArea;
            const RECT onScreen = WindowRectOnScreen(top);
            mine.Offset(-onScreen.left, -onScreen.top);
            area.Intersect(mine);
        }
        InvalidateWindowTree(top, area);
    }
}

void Invalidate(HWND hwnd, const gdi::Region* area, bool erase) {
    if (!hwnd) return InvalidateScreen(area);
    Window* w = FindWin(hwnd);
    if (!w) return;
    AddToUpdate(w, area ? *area : gdi::Region(ClientBounds(w)), erase, true);
}

// Validating with no area validates the whole window, its frame included, so that a
// WM_PAINT answered by ValidateRect(hwnd, NULL) does not come back.
void Validate(HWND hwnd, const gdi::Region* area) {
    Window* w = FindWin(hwnd);
    if (!w) return;
    if (area) {
        w->update.Subtract(*area);
    } else {
        w->update.Clear();
        w->frameNeeded = false;
    }
    if (w->update.empty()) w->eraseNeeded = false;
}

gdi::Region UpdateInSurface(const Window* w) {
    gdi::Region area = w->update;
    POINT o = ClientOriginInSurface(w);
    area.Offset(o.x, o.y);
    return area;
}

// GetUpdateRect and GetUpdateRgn asked to erase: WM_ERASEBKGND now, with a DC clipped to
// the update region. A procedure that does not erase (returns 0) is asked again by
// BeginPaint, whose fErase then tells it so.
void EraseNow(HWND hwnd) {
    Window* w = FindWin(hwnd);
    if (!w || !w->eraseNeeded || w->update.empty()) return;
    gdi::Region area = UpdateInSurface(w);
    HDC dc = WindowDC(w, true, &area);
    LRESULT erased = SendMessage(hwnd, WM_ERASEBKGND, (WPARAM)dc, 0);
    ReleaseDC(hwnd, dc);
    if (erased && (w = FindWin(hwnd))) w->eraseNeeded = false;
}

}  // namespace

void MoveSurfacePixels(gdi::Surface& s, gdi::Region destination, int dx, int dy) {
    destination.Intersect(RECT{0, 0, s.width, s.height});
    destination.Intersect(RECT{dx, dy, s.width + dx, s.height + dy});
    std::vector<uint32_t> saved;
    for (const RECT& r : destination.rects())
        for (int y = r.top; y < r.bottom; ++y) {
            const uint32_t* from = s.Row(y - dy) + (r.left - dx);
            saved.insert(saved.end(), from, from + (r.right - r.left));
        }
    const uint32_t* next = saved.data();
    for (const RECT& r : destination.rects())
        for (int y = r.top; y < r.bottom; ++y, next += r.right - r.left)
            std::copy_n(next, r.right - r.left, s.Row(y) + r.left);
}

bool UpdateLocked(const Window* w) {
    const Window* locked = LockedWindow();
    if (!locked) return false;
    for (; w; w = w->parent)
        if (w == locked) return true;
    return false;
}

void AddToUpdate(Window* w, const gdi::Region& clientArea, bool erase, bool includeChildren) {
    if (!w || w == Desktop()) return;
    gdi::Region area = clientArea;
    area.Intersect(ClientBounds(w));
    if (area.empty()) return;
    w->update.Unite(area);
    if (erase) w->eraseNeeded = true;
    // A parent that does not clip its children paints over them, so they paint again.
    if (!includeChildren || (w->style & WS_CLIPCHILDREN)) return;
    for (Window* child : w->children) {
        if (!child->visible()) continue;
        gdi::Region part = area;
        part.Intersect(child->windowRect);
        if (part.empty()) continue;
        gdi::Region frame = part;
        frame.Subtract(child->clientRect);
        if (!frame.empty()) child->frameNeeded = true;
        part.Offset(-child->clientRect.left, -child->clientRect.top);
        AddToUpdate(child, part, erase, true);
    }
}

void InvalidateSurfaceArea(Window* top, const gdi::Region& surfaceArea) {
    if (top) InvalidateWindowTree(top, surfaceArea);
}

Window* NextWindowToPaint(HWND filter) {
    if (filter) {
        Window* w = FindWin(filter);
        return w && NeedsPaint(w) && Paintable(w) ? w : nullptr;
    }
    const Window* locked = LockedWindow();
    for (Window* top : Desktop()->children)
        if (Window* w = FirstToPaint(top, locked)) return w;
    return nullptr;
}

}  // namespace zq::user

using namespace zq::user;

void InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase) {
    if (!FindWin(hwnd) && IsForeignWindow(hwnd)) {
        ForeignCall call{ForeignOp::InvalidateRect, static_cast<uint16_t>(hwnd), {erase}};
        call.rectIn = rect;
        g_foreignCall(call);
        return;
    }
    if (!rect) return Invalidate(hwnd, nullptr, erase);
    zq::gdi::Region area(*rect);
    Invalidate(hwnd, &area, erase);
}

void InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
    if (!region) return Invalidate(hwnd, nullptr, erase);
    if (const zq::gdi::RegionObject* r = zq::gdi::FindRegion(region)) Invalidate(hwnd, &r->region, erase);
}

void ValidateRect(HWND hwnd, LPCRECT rect) {
    if (!rect) return Validate(hwnd, nullptr);
    zq::gdi::Region area(*rect);
    Validate(hwnd, &area);
}

void ValidateRgn(HWND hwnd, HRGN region) {
    if (!region) return Validate(hwnd, nullptr);
    if (const zq::gdi::RegionObject* r = zq::gdi::FindRegion(region)) Validate(hwnd, &r->region);
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
    if (erase) EraseNow(hwnd);
    Window* w = FindWin(hwnd);
    RECT box = w ? w->update.Box() : RECT{};
    if (rect) *rect = box;
    return w && !w->update.empty();
}

int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase) {
    if (!FindWin(hwnd) || !zq::gdi::FindRegion(region)) return ERROR;
    if (erase) EraseNow(hwnd);
    Window* w = FindWin(hwnd);
    zq::gdi::RegionObject* r = zq::gdi::FindRegion(region);
    if (!w || !r) return ERROR;
    r->region = w->update;
    return r->region.Complexity();
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    Window* w = FindWin(hwnd);
    if (!paint || !w || w == Desktop()) return HDC();
    *paint = PAINTSTRUCT{};
    if (w->frameNeeded) {
        w->frameNeeded = false;
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
        if (!(w = FindWin(hwnd))) return HDC();
    }
    const zq::gdi::Region area = UpdateInSurface(w);
    const bool erase = w->eraseNeeded;
    paint->rcPaint = w->update.Box();
    w->update.Clear();
    w->eraseNeeded = false;
    w->paintInProgress = true;
    HDC dc = WindowDC(w, true, &area);
    paint->hdc = dc;
    if (erase) paint->fErase = SendMessage(hwnd, WM_ERASEBKGND, (WPARAM)dc, 0) == 0;
    return dc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT FAR* paint) {
    if (Window* w = FindWin(hwnd)) w->paintInProgress = false;
    if (paint && paint->hdc) ReleaseDC(hwnd, paint->hdc);
}

void UpdateWindow(HWND hwnd) {
    Window* w = FindWin(hwnd);
    if (!w && IsForeignWindow(hwnd)) CallForeign(ForeignOp::UpdateWindow, static_cast<uint16_t>(hwnd));
    if (!w) return;
    // Taken first: the procedures may create, move or destroy windows as they paint.
    std::vector<HWND> order;
    CollectTree(w, order);
    for (HWND h : order) {
        Window* next = FindWin(h);
        if (next && NeedsPaint(next) && Paintable(next)) SendMessage(h, WM_PAINT, 0, 0);
    }
}

void ScrollWindow(HWND hwnd, int dx, int dy, LPCRECT scroll, LPCRECT clip) {
    Window* w = FindWin(hwnd);
    Window* top = TopLevelOf(w);
    if (!top || (dx == 0 && dy == 0)) return;
    EnsureSurface(top);
    const RECT bounds = ClientBounds(w);
    const POINT o = ClientOriginInSurface(w);
    zq::gdi::Region source(bounds), target(bounds);
    if (scroll) source.Intersect(*scroll);
    if (clip) target.Intersect(*clip);

    // Pixels that are the window's own and may move: its visible client area. Children
    // travel along when the whole client area scrolls, so their pixels go with it.
    zq::gdi::Region valid;
    if (!UpdateLocked(w)) {
        valid = VisibleRegion(w, scroll != nullptr);
        valid.Intersect(ClientInSurface(w));
        valid.Offset(-o.x, -o.y);
    }
    zq::gdi::Region moved = source;
    moved.Intersect(valid);
    moved.Offset(dx, dy);
    moved.Intersect(target);
    moved.Intersect(valid);

    // What should have received pixels and did not, and what the move left behind.
    zq::gdi::Region uncovered = source, shifted = source;
    shifted.Offset(dx, dy);
    uncovered.Unite(shifted);
    uncovered.Intersect(target);
    uncovered.Subtract(moved);

    zq::gdi::Region movedInSurface = moved;
    movedInSurface.Offset(o.x, o.y);
    if (!moved.empty() && top->surface) {
        MoveSurfacePixels(*top->surface, movedInSurface, dx, dy);
        Backend().SurfaceDrawn(top, movedInSurface.Box());
    }

    std::vector<HWND> children;
    if (!scroll) {
        // The area still to be painted moved with the pixels it stands for.
        w->update.Offset(dx, dy);
        w->update.Intersect(bounds);
        for (Window* child : w->children) {
            OffsetRect(&child->windowRect, dx, dy);
            OffsetRect(&child->clientRect, dx, dy);
            children.push_back(HandleOf(child));
        }
        RefreshOwnDCs(w);
    }
    AddToUpdate(w, uncovered, true, true);
    // A moved child whose pixels did not come along (clipped, or from outside the clip
    // rectangle) paints where it now is.
    if (!scroll)
        for (Window* child : w->children) {
            zq::gdi::Region stale(WindowInSurface(child));
            stale.Subtract(movedInSurface);
            InvalidateWindowTree(child, stale);
        }
    for (HWND h : children)
        if (Window* child = FindWin(h))
            SendMessage(h, WM_MOVE, 0, MAKELPARAM(child->clientRect.left, child->clientRect.top));
}

BOOL LockWindowUpdate(HWND hwnd) {
    if (!hwnd) {
        Window* locked = LockedWindow();
        g_lock = {};
        // What was drawn while locked was thrown away: the window paints anew.
        if (locked) InvalidateWindowTree(locked, zq::gdi::Region(WindowInSurface(locked)));
        return TRUE;
    }
    Window* w = FindWin(hwnd);
    if (!w || w == Desktop() || LockedWindow()) return FALSE;  // one window at a time
    g_lock = {w->handle, w};
    return TRUE;
}
