// The mouse cursor: the platform's cursor images as two-colour X cursors, one for every
// X window of ours (the Windows cursor is one for the whole screen), made once per image.
#include <memory>
#include <unordered_map>
#include <vector>

#include "user/input_internal.h"
#include "x11/display_internal.h"

namespace zq::x11 {
namespace {

// An entry holds on to the image it was made from only weakly: a cursor destroyed and
// another loaded in its place must not find the old one's X cursor.
struct Made {
    std::weak_ptr<gdi::Surface> image;
    Cursor cursor = 0;
};
struct CursorCache {
    std::unordered_map<const user::IconImage*, Made> made;
    Cursor blank = 0;
    Cursor current = 0;
};
CursorCache& Cache() {
    static CursorCache cache;
    return cache;
}

// Bits for XCreateBitmapFromData: rows padded to bytes, least significant bit first.
std::vector<char> Bitmap(int width, int height, auto&& bitAt) {
    const int stride = (width + 7) / 8;
    std::vector<char> bits(static_cast<size_t>(stride) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (bitAt(x, y)) bits[static_cast<size_t>(y) * stride + x / 8] |= static_cast<char>(1 << (x % 8));
    return bits;
}

Cursor MakeCursor(const std::vector<char>& source, const std::vector<char>& mask, int width, int height, POINT hot) {
    Display* d = XConnection();
    const ::Window root = DefaultRootWindow(d);
    const Pixmap s = XCreateBitmapFromData(d, root, source.data(), static_cast<unsigned>(width),
                                           static_cast<unsigned>(height));
    const Pixmap m = XCreateBitmapFromData(d, root, mask.data(), static_cast<unsigned>(width),
                                           static_cast<unsigned>(height));
    XColor black{}, white{};
    white.red = white.green = white.blue = 0xFFFF;
    white.flags = black.flags = DoRed | DoGreen | DoBlue;
    const Cursor c = XCreatePixmapCursor(d, s, m, &black, &white, static_cast<unsigned>(hot.x), static_cast<unsigned>(hot.y));
    XFreePixmap(d, s);
    XFreePixmap(d, m);
    return c;
}

Cursor BlankCursor() {
    CursorCache& cache = Cache();
    if (!cache.blank) {
        const std::vector<char> none(1, 0);
        cache.blank = MakeCursor(none, none, 1, 1, {0, 0});
    }
    return cache.blank;
}

// The Windows cursor: black where the AND mask is clear and the image dark, white where
// it is clear and the image light; where the mask is set the screen shows through, and
// the image's light pixels there (inverting ones) are drawn black so they stay visible.
Cursor CursorOf(HCURSOR handle) {
    const user::IconImage* icon = user::FindIcon(handle);
    if (!icon || !icon->image || !icon->mask) return BlankCursor();
    CursorCache& cache = Cache();
    if (auto it = cache.made.find(icon); it != cache.made.end()) {
        if (it->second.image.lock() == icon->image) return it->second.cursor;
        if (it->second.cursor == cache.current) cache.current = 0;
        XFreeCursor(XConnection(), it->second.cursor);
        cache.made.erase(it);
    }
    const gdi::Surface& image = *icon->image;
    const gdi::Surface& mask = *icon->mask;
    if (image.width != mask.width || image.height != mask.height) return BlankCursor();
    auto masked = [&](int x, int y) { return mask.At(x, y) != gdi::kBlack; };
    auto light = [&](int x, int y) { return gdi::MonoPixel(image.At(x, y)) == gdi::kWhite; };
    const auto shown = Bitmap(image.width, image.height, [&](int x, int y) { return !masked(x, y) || light(x, y); });
    // Source bits are drawn in the foreground colour (black).
    const auto dark = Bitmap(image.width, image.height, [&](int x, int y) { return masked(x, y) || !light(x, y); });
    const Cursor c = MakeCursor(dark, shown, image.width, image.height, icon->hotspot);
    cache.made[icon] = {icon->image, c};
    return c;
}

}  // namespace

void ApplyCursor(HCURSOR cursor) {
    CursorCache& cache = Cache();
    const Cursor c = cursor ? CursorOf(cursor) : BlankCursor();
    if (c == cache.current) return;
    cache.current = c;
    for (NativeWindow* nw : AllNatives()) XDefineCursor(XConnection(), nw->xid, c);
}

void DefineCurrentCursor(NativeWindow& nw) {
    if (Cache().current) XDefineCursor(XConnection(), nw.xid, Cache().current);
}

void ReleaseCursors() {
    CursorCache& cache = Cache();
    Display* d = XConnection();
    for (const auto& entry : cache.made) XFreeCursor(d, entry.second.cursor);
    cache.made.clear();
    if (cache.blank) XFreeCursor(d, cache.blank);
    cache.blank = cache.current = 0;
}

}  // namespace zq::x11
