// Pushing surface pixels to X windows: the parts drawn since the last flush, gathered per
// window, go with XShmPutImage through a shared segment when the server offers MIT-SHM
// and accepts our segment, else with XPutImage straight from the surface. Small pushes (a
// clock's digits, a meter, a caret) always go with XPutImage: its pixels travel in the
// request, so the program need not wait for the server before it draws again, where a
// shared segment must not be written before the server has read it (a round trip).
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "x11/display_internal.h"
// XShm.h brings Xmd.h, whose BYTE and BOOL are not the platform's: renamed on the way.
#define BOOL XmdBOOL
#define BYTE XmdBYTE
#include <X11/extensions/XShm.h>
#undef BOOL
#undef BYTE

namespace zq::x11 {

struct ShmBuffer {
    XShmSegmentInfo info{};
    XImage* image = nullptr;
};

namespace {

// Beyond this many rectangles a window's damage is pushed as its bounding box.
constexpr size_t kMaxDamageRects = 24;

// Up to this many pixels a push goes in the request itself (64 KB at 32 bits a pixel).
constexpr long kSmallPushPixels = 16 * 1024;

long PixelsOf(const gdi::Region& region) {
    long pixels = 0;
    for (const RECT& r : region.rects()) pixels += long(r.right - r.left) * (r.bottom - r.top);
    return pixels;
}

enum class Shm { Unknown, Usable, Unusable };
Shm& ShmState() {
    static Shm state = Shm::Unknown;
    return state;
}

bool& ShmPutsPending() {
    static bool pending = false;
    return pending;
}

GC SharedGC() {
    static GC gc = [] {
        Display* d = XConnection();
        return XCreateGC(d, DefaultRootWindow(d), 0, nullptr);
    }();
    return gc;
}

void FreeShm(Display* d, ShmBuffer* b) {
    if (!b) return;
    if (b->image) {
        XShmDetach(d, &b->info);
        XDestroyImage(b->image);  // frees the XImage; data belongs to the segment
    }
    if (b->info.shmaddr && b->info.shmaddr != reinterpret_cast<char*>(-1)) shmdt(b->info.shmaddr);
    delete b;
}

// A shared image of the X window's size; nullptr when MIT-SHM cannot be used (a remote
// server, no extension, no segment), which is then remembered.
ShmBuffer* ShmFor(NativeWindow& nw, int width, int height) {
    Display* d = XConnection();
    // ZQ_NO_MITSHM=1 takes the path of a remote display (and lets the tests take it).
    const char* off = std::getenv("ZQ_NO_MITSHM");
    if (ShmState() == Shm::Unusable || (off && std::strcmp(off, "1") == 0)) return nullptr;
    if (ShmState() == Shm::Unknown && !XShmQueryExtension(d)) {
        ShmState() = Shm::Unusable;
        return nullptr;
    }
    if (nw.shm && nw.shm->image->width >= width && nw.shm->image->height >= height) return nw.shm;
    if (nw.shm) {
        // The server may still read the old segment.
        XSync(d, False);
        ShmPutsPending() = false;
        FreeShm(d, nw.shm);
        nw.shm = nullptr;
    }
    auto* b = new ShmBuffer;
    const int screen = DefaultScreen(d);
    b->image = XShmCreateImage(d, DefaultVisual(d, screen), DefaultDepth(d, screen), ZPixmap, nullptr, &b->info,
                               width, height);
    bool ok = b->image != nullptr;
    if (ok) {
        b->info.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(b->image->bytes_per_line) * height, IPC_CREAT | 0600);
        ok = b->info.shmid >= 0;
    }
    if (ok) {
        b->info.shmaddr = b->image->data = static_cast<char*>(shmat(b->info.shmid, nullptr, 0));
        // Marked for removal at once: the segment goes when both sides have detached,
        // also when this process dies.
        shmctl(b->info.shmid, IPC_RMID, nullptr);
        ok = b->info.shmaddr != reinterpret_cast<char*>(-1);
    }
    if (ok) {
        b->info.readOnly = True;
        XErrorTrap trap;
        ok = XShmAttach(d, &b->info) && trap.Check() == 0;
    }
    if (!ok) {
        if (b->image && b->info.shmaddr && b->info.shmaddr != reinterpret_cast<char*>(-1)) shmdt(b->info.shmaddr);
        b->info.shmaddr = nullptr;
        if (b->image) {
            b->image->data = nullptr;
            XDestroyImage(b->image);
        }
        delete b;
        ShmState() = Shm::Unusable;
        return nullptr;
    }
    ShmState() = Shm::Usable;
    nw.shm = b;
    return b;
}

void PutDirect(const gdi::Surface& s, ::Window xid, const RECT& r, POINT to) {
    Display* d = XConnection();
    const int screen = DefaultScreen(d);
    XImage* image = XCreateImage(d, DefaultVisual(d, screen), DefaultDepth(d, screen), ZPixmap, 0,
                                 reinterpret_cast<char*>(const_cast<uint32_t*>(s.pixels.data())),
                                 static_cast<unsigned>(s.width), static_cast<unsigned>(s.height), 32, s.width * 4);
    if (!image) return;
    // The pixels are in this machine's order; Xlib converts for a server of the other.
    image->byte_order = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? LSBFirst : MSBFirst;
    XPutImage(d, xid, SharedGC(), image, r.left, r.top, to.x, to.y, static_cast<unsigned>(r.right - r.left),
              static_cast<unsigned>(r.bottom - r.top));
    image->data = nullptr;  // the surface's
    XDestroyImage(image);
}

void PutShared(ShmBuffer& b, const gdi::Surface& s, ::Window xid, const RECT& r, POINT to) {
    const int width = r.right - r.left;
    for (int y = r.top; y < r.bottom; ++y) {
        char* row = b.image->data + static_cast<size_t>(to.y + y - r.top) * b.image->bytes_per_line;
        std::memcpy(row + static_cast<size_t>(to.x) * 4, s.Row(y) + r.left, static_cast<size_t>(width) * 4);
    }
    XShmPutImage(XConnection(), xid, SharedGC(), b.image, to.x, to.y, to.x, to.y, static_cast<unsigned>(width),
                 static_cast<unsigned>(r.bottom - r.top), False);
    ShmPutsPending() = true;
}

}  // namespace

void AddDamage(NativeWindow& nw, const RECT& surfaceArea) {
    RECT r;
    const RECT shown = ShownArea(nw);
    if (!IntersectRect(&r, &surfaceArea, &shown)) return;
    nw.damage.Unite(r);
    if (nw.damage.rects().size() > kMaxDamageRects) nw.damage.Set(nw.damage.Box());
}

void PushDamage(NativeWindow& nw) {
    if (nw.damage.empty()) return;
    gdi::Region damage;
    std::swap(damage, nw.damage);
    // Pixels of an unmapped or iconified window would be dropped by the server; the
    // Expose that comes with the map brings them.
    const user::Window* source = SourceOf(nw);
    if (!nw.mapped || nw.iconic || !source || !source->surface) return;
    const gdi::Surface& s = *source->surface;
    // The window may have changed size since the damage was noted.
    const RECT shown = ShownArea(nw);
    damage.Intersect(shown);
    damage.Intersect(RECT{0, 0, s.width, s.height});
    if (damage.empty()) return;
    ShmBuffer* b = PixelsOf(damage) <= kSmallPushPixels
                       ? nullptr
                       : ShmFor(nw, std::max<int>(1, shown.right - shown.left), std::max<int>(1, shown.bottom - shown.top));
    for (const RECT& r : damage.rects()) {
        const POINT to{r.left - shown.left, r.top - shown.top};
        if (b) PutShared(*b, s, nw.xid, r, to);
        else PutDirect(s, nw.xid, r, to);
    }
}

void FinishPushes() {
    // The shared segments are written again at the next flush: the server must be done.
    if (!ShmPutsPending()) return;
    XSync(XConnection(), False);
    ShmPutsPending() = false;
}

void ReleasePushBuffer(NativeWindow& nw) {
    if (!nw.shm) return;
    Display* d = XConnection();
    XSync(d, False);
    ShmPutsPending() = false;
    FreeShm(d, nw.shm);
    nw.shm = nullptr;
}

}  // namespace zq::x11
