// Window DCs: GetDC, GetWindowDC and ReleaseDC, and the own DCs of CS_OWNDC windows.
#include <unordered_map>

#include "gdi/dc.h"
#include "user/backend.h"
#include "user/internal.h"

namespace zq::user {
namespace {

// DCs handed out for ReleaseDC (or EndPaint) to delete. The DC's record is kept beside its
// handle, so that a handle a program freed with DeleteDC and GDI gave to another DC is not
// taken for one of ours.
std::unordered_map<uint16_t, gdi::DeviceContext*>& Common() {
    static std::unordered_map<uint16_t, gdi::DeviceContext*> common;
    return common;
}

// The own DCs, with the handle of their window: a window record freed without
// ReleaseWindowDCs and reused for another window must not inherit the old DC.
struct OwnDC {
    uint16_t window = 0;
    HDC dc;
};
std::unordered_map<Window*, OwnDC>& Own() {
    static std::unordered_map<Window*, OwnDC> own;
    return own;
}

bool HasOwnDC(const Window* w) {
    return w->windowClass && (w->windowClass->style & (CS_OWNDC | CS_CLASSDC)) != 0;
}

// Points a DC at the window: where it lies on its top-level window's surface and what it
// may touch there.
void Aim(gdi::DeviceContext& dc, Window* w, bool client, const gdi::Region* limit) {
    Window* top = TopLevelOf(w);
    EnsureSurface(top);
    const bool parentClip = client && w->windowClass && (w->windowClass->style & CS_PARENTDC);
    const POINT origin = client ? ClientOriginInSurface(w) : WindowOriginInSurface(w);
    gdi::Region clip;
    if (!UpdateLocked(w)) {
        clip = parentClip ? ParentClipRegion(w) : VisibleRegion(w, client);
        if (limit) clip.Intersect(*limit);
    }
    clip.Offset(-origin.x, -origin.y);
    // A window DC is confined to its window's rectangle; a CS_PARENTDC one may draw wherever
    // its parent's clip lets it, so it takes the kind that is confined by its clip alone.
    dc.kind = parentClip ? gdi::DcKind::Screen : gdi::DcKind::Window;
    dc.surface = top->surface;
    dc.surfaceOrigin = origin;
    dc.deviceSize = client ? SIZE{w->clientWidth(), w->clientHeight()} : SIZE{w->width(), w->height()};
    dc.systemClip = std::move(clip);
    const uint16_t topHandle = top->handle;
    const gdi::Surface* surface = top->surface.get();
    dc.onDraw = [topHandle, surface](const RECT& drawn) {
        // A DC made before a resize draws into the old surface, which nothing shows.
        Window* t = FindWin(HWND(topHandle));
        if (t && t->surface.get() == surface) Backend().SurfaceDrawn(t, drawn);
    };
}

HDC HandOut(HDC handle) {
    if (gdi::DeviceContext* dc = gdi::FindDC(handle)) Common()[dc->handle] = dc;
    return handle;
}

HDC ScreenDC() { return HandOut(CreateDC("DISPLAY", nullptr, nullptr, nullptr)); }

gdi::DeviceContext* OwnDCOf(Window* w) {
    auto it = Own().find(w);
    if (it == Own().end()) return nullptr;
    gdi::DeviceContext* dc = gdi::FindDC(it->second.dc);
    if (dc && it->second.window == w->handle) return dc;
    if (dc) DeleteDC(it->second.dc);
    Own().erase(it);
    return nullptr;
}

}  // namespace

HDC WindowDC(Window* w, bool client, const gdi::Region* limit) {
    if (!w || w == Desktop()) return HDC();
    if (client && HasOwnDC(w)) {
        gdi::DeviceContext* dc = OwnDCOf(w);
        if (!dc) {
            HDC made = gdi::CreateSurfaceDC(gdi::DcKind::Window, nullptr, {0, 0}, {0, 0}, std::nullopt);
            if (!(dc = gdi::FindDC(made))) return HDC();
            Own()[w] = {w->handle, made};
        }
        Aim(*dc, w, true, limit);
        return HDC(dc->handle);
    }
    HDC made = gdi::CreateSurfaceDC(gdi::DcKind::Window, nullptr, {0, 0}, {0, 0}, std::nullopt);
    gdi::DeviceContext* dc = gdi::FindDC(made);
    if (!dc) return HDC();
    Aim(*dc, w, client, limit);
    return HandOut(made);
}

void ReleaseWindowDCs(Window* w) {
    auto it = Own().find(w);
    if (it == Own().end()) return;
    DeleteDC(it->second.dc);
    Own().erase(it);
}

void RefreshOwnDCs(Window* w) {
    if (!w) return;
    if (gdi::DeviceContext* dc = OwnDCOf(w)) Aim(*dc, w, true, nullptr);
    for (Window* child : w->children) RefreshOwnDCs(child);
}

}  // namespace zq::user

using namespace zq::user;

HDC GetDC(HWND hwnd) {
    if (!hwnd) return ScreenDC();
    Window* w = FindWin(hwnd);
    if (!w) return HDC();
    return w == Desktop() ? ScreenDC() : WindowDC(w, true, nullptr);
}

HDC GetWindowDC(HWND hwnd) {
    if (!hwnd) return ScreenDC();
    Window* w = FindWin(hwnd);
    if (!w) return HDC();
    return w == Desktop() ? ScreenDC() : WindowDC(w, false, nullptr);
}

int ReleaseDC(HWND, HDC handle) {
    auto& common = Common();
    if (auto it = common.find(static_cast<uint16_t>(handle)); it != common.end()) {
        const bool ours = zq::gdi::FindDC(handle) == it->second;
        common.erase(it);
        return ours && DeleteDC(handle) ? 1 : 0;
    }
    for (auto& [window, own] : Own()) {
        if (own.dc != handle) continue;
        // An own DC stays; only the narrower clip of a paint is given up.
        if (FindWin(HandleOf(window)) == window)
            if (zq::gdi::DeviceContext* dc = zq::gdi::FindDC(handle)) Aim(*dc, window, true, nullptr);
        return 1;
    }
    return 0;
}
