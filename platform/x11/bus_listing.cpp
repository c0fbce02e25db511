// Building, publishing and reading the listings of top-level windows (bus_listing.h).
#include "x11/bus_listing.h"

#include <algorithm>

#include "user/window.h"
#include "x11/bus.h"
#include "x11/bus_atoms.h"
#include "x11/connection.h"

#include <X11/Xlib.h>

namespace zq::x11 {
namespace {

constexpr uint32_t kListingMagic = 0x5A514C31;  // "ZQL1"
constexpr size_t kMaxClassName = 255;
constexpr uint8_t kVisible = 1;

void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

std::vector<ListedWindow> OwnTopLevelWindows() {
    std::vector<ListedWindow> out;
    for (const user::Window* w : user::Desktop()->children) {
        // A window docked into another process's is that window's child, not top-level.
        if (w->destroying || w->foreignParent || !w->windowClass) continue;
        out.push_back({w->handle, w->visible(), w->windowClass->name, w->text});
    }
    return out;
}

}  // namespace

std::vector<uint8_t> EncodeListing(const std::vector<ListedWindow>& windows) {
    std::vector<uint8_t> out;
    Put16(out, static_cast<uint16_t>(kListingMagic));
    Put16(out, static_cast<uint16_t>(kListingMagic >> 16));
    const size_t count = std::min<size_t>(windows.size(), 0xFFFF);
    Put16(out, static_cast<uint16_t>(count));
    for (size_t i = 0; i < count; ++i) {
        const ListedWindow& w = windows[i];
        const size_t classLength = std::min(w.className.size(), kMaxClassName);
        const size_t titleLength = std::min(w.title.size(), kMaxListedTitle);
        // The whole listing stays within what a reader takes: later windows are left out.
        if (out.size() + 6 + classLength + titleLength > kMaxPayload) {
            out[4] = static_cast<uint8_t>(i);
            out[5] = static_cast<uint8_t>(i >> 8);
            break;
        }
        Put16(out, w.hwnd);
        out.push_back(w.visible ? kVisible : 0);
        out.push_back(static_cast<uint8_t>(classLength));
        Put16(out, static_cast<uint16_t>(titleLength));
        out.insert(out.end(), w.className.begin(), w.className.begin() + static_cast<std::ptrdiff_t>(classLength));
        out.insert(out.end(), w.title.begin(), w.title.begin() + static_cast<std::ptrdiff_t>(titleLength));
    }
    return out;
}

std::optional<std::vector<ListedWindow>> DecodeListing(const uint8_t* data, size_t size) {
    if (!data || size < 6 || size > kMaxPayload) return std::nullopt;
    auto get16 = [&](size_t at) { return static_cast<uint16_t>(data[at] | (data[at + 1] << 8)); };
    if ((get16(0) | (static_cast<uint32_t>(get16(2)) << 16)) != kListingMagic) return std::nullopt;
    const size_t count = get16(4);
    size_t at = 6;
    std::vector<ListedWindow> out;
    for (size_t i = 0; i < count; ++i) {
        if (size - at < 6) return std::nullopt;
        ListedWindow w;
        w.hwnd = get16(at);
        w.visible = (data[at + 2] & kVisible) != 0;
        const size_t classLength = data[at + 3];
        const size_t titleLength = get16(at + 4);
        at += 6;
        // Each length is checked against the bytes that are left before it is used.
        if (titleLength > kMaxListedTitle || size - at < classLength + titleLength) return std::nullopt;
        w.className.assign(reinterpret_cast<const char*>(data + at), classLength);
        at += classLength;
        w.title.assign(reinterpret_cast<const char*>(data + at), titleLength);
        at += titleLength;
        out.push_back(std::move(w));
    }
    if (at != size) return std::nullopt;
    return out;
}

void PublishListing() {
    static std::vector<uint8_t> published;
    static bool ever = false;
    if (!OwnBus()) return;
    std::vector<uint8_t> now = EncodeListing(OwnTopLevelWindows());
    if (ever && now == published) return;
    XChangeProperty(XConnection(), OwnBus(), Atoms().windows, Atoms().windows, 8, PropModeReplace, now.data(),
                    static_cast<int>(now.size()));
    XFlush(XConnection());
    published.swap(now);
    ever = true;
}

std::optional<std::vector<ListedWindow>> ReadListing(BusId bus) {
    Display* d = XConnection();
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<std::vector<ListedWindow>> out;
    const int status = XGetWindowProperty(d, bus, Atoms().windows, 0, static_cast<long>(kMaxPayload / 4), False,
                                          Atoms().windows, &type, &format, &count, &after, &data);
    if (status == Success && type == Atoms().windows && format == 8 && after == 0 && data)
        out = DecodeListing(data, count);
    if (data) XFree(data);
    return out;
}

}  // namespace zq::x11
