// The listing of a process's top-level windows on its bus window (_ZQ_BUS_WINDOWS), which
// FindWindow in other processes reads without asking the process. Republished whenever
// it changed: when the process finds its queue empty, and before it sends or answers a
// request.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "x11/bus_wire.h"

namespace zq::x11 {

struct ListedWindow {
    uint16_t hwnd = 0;
    bool visible = false;
    std::string className;
    std::string title;
    bool operator==(const ListedWindow&) const = default;
};

// Class names longer than 255 bytes and titles longer than this are cut in the listing.
inline constexpr size_t kMaxListedTitle = 1024;

std::vector<uint8_t> EncodeListing(const std::vector<ListedWindow>& windows);
// nullopt when the bytes are not a whole listing.
std::optional<std::vector<ListedWindow>> DecodeListing(const uint8_t* data, size_t size);

// Writes this process's listing when it changed since it was last written.
void PublishListing();
// Another process's listing; nullopt when its bus window is gone or holds none.
std::optional<std::vector<ListedWindow>> ReadListing(BusId bus);

}  // namespace zq::x11
