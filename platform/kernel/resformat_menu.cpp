// Parser of 16-bit menu templates.
#include "kernel/resformat.h"
#include "kernel/resformat_bytes.h"

namespace zq::kernel {
namespace {

constexpr int kMaxMenuDepth = 16;

bool ParseLevel(ByteReader& r, int depth, std::vector<MenuItem>& items) {
    if (depth > kMaxMenuDepth) return false;
    for (;;) {
        MenuItem item;
        uint16_t flags = r.U16();
        if (!(flags & kMenuPopup)) item.id = r.U16();
        if (!r.CString(item.text)) return false;
        item.flags = flags & ~kMenuEnd;
        if ((flags & kMenuPopup) && !ParseLevel(r, depth + 1, item.children)) return false;
        items.push_back(std::move(item));
        if (flags & kMenuEnd) return true;
    }
}

}  // namespace

bool ParseMenuTemplate(const uint8_t* data, size_t size, std::vector<MenuItem>& items) {
    items.clear();
    ByteReader r(data, size);
    uint16_t version = r.U16();
    uint16_t headerSize = r.U16();
    if (!r.ok() || version != 0 || !r.Skip(headerSize)) return false;
    if (!ParseLevel(r, 0, items)) return items.clear(), false;
    return true;
}

}  // namespace zq::kernel
