// Visible regions: the part of its top-level window's surface a window may draw into.
#include "user/internal.h"

namespace zq::user {
namespace {

RECT Placed(POINT origin, int width, int height) {
    return {origin.x, origin.y, origin.x + width, origin.y + height};
}
RECT ClientInSurface(const Window* w) { return Placed(ClientOriginInSurface(w), w->clientWidth(), w->clientHeight()); }
RECT WindowInSurface(const Window* w) { return Placed(WindowOriginInSurface(w), w->width(), w->height()); }

// Takes away the shown siblings above `w`, when `w` clips them. Top-level windows have
// surfaces of their own, so they never clip each other here.
void ClipSiblings(gdi::Region& r, const Window* w) {
    if (!(w->style & WS_CLIPSIBLINGS) || !w->parent || w->parent == Desktop()) return;
    for (const Window* s : w->parent->children) {
        if (s == w) break;
        if (s->visible()) r.Subtract(WindowInSurface(s));
    }
}

gdi::Region Visible(Window* w, bool client, bool clipChildren) {
    gdi::Region r;
    Window* desktop = Desktop();
    if (!w || w == desktop || !IsShownOnScreen(w)) return r;
    r.Set(client ? ClientInSurface(w) : WindowInSurface(w));
    ClipSiblings(r, w);
    for (Window* a = w->parent; a && a != desktop; a = a->parent) {
        r.Intersect(ClientInSurface(a));
        ClipSiblings(r, a);
    }
    if (clipChildren)
        for (const Window* c : w->children)
            if (c->visible()) r.Subtract(WindowInSurface(c));
    return r;
}

}  // namespace

gdi::Region VisibleRegion(Window* w, bool client) {
    return Visible(w, client, client && w && (w->style & WS_CLIPCHILDREN));
}

gdi::Region ParentClipRegion(Window* w) {
    if (!w || !w->parent || w->parent == Desktop() || !IsShownOnScreen(w)) return VisibleRegion(w, true);
    return Visible(w->parent, true, false);
}

}  // namespace zq::user
