// Parsers of accelerator tables, string blocks and icon / cursor directories.
#include "kernel/resformat.h"
#include "kernel/resformat_bytes.h"

namespace zq::kernel {

bool ParseAcceleratorTable(const uint8_t* data, size_t size, std::vector<AccelEntry>& entries) {
    entries.clear();
    ByteReader r(data, size);
    while (r.left() >= 5) {
        AccelEntry e;
        e.flags = r.U8();
        e.key = r.U16();
        e.cmd = r.U16();
        entries.push_back(e);
        if (e.flags & kAccelLast) return true;
    }
    entries.clear();
    return false;
}

bool ParseStringBlock(const uint8_t* data, size_t size, std::array<std::string, 16>& strings) {
    ByteReader r(data, size);
    for (std::string& s : strings) {
        uint8_t length = r.U8();
        if (!r.Bytes(length, s)) {
            strings = {};
            return false;
        }
    }
    return true;
}

bool ParseIconDirectory(const uint8_t* data, size_t size, IconKind kind, std::vector<IconDirEntry>& entries) {
    entries.clear();
    ByteReader r(data, size);
    uint16_t reserved = r.U16();
    uint16_t type = r.U16();
    uint16_t count = r.U16();
    uint16_t wantType = kind == IconKind::Icon ? 1 : 2;
    if (!r.ok() || reserved != 0 || type != wantType || count > r.left() / 14) return false;
    entries.resize(count);
    for (IconDirEntry& e : entries) {
        if (kind == IconKind::Icon) {
            uint8_t w = r.U8(), h = r.U8();
            e.width = w ? w : 256;
            e.height = h ? h : 256;
            e.colorCount = r.U8();
            r.U8();
        } else {
            e.width = r.U16();
            e.height = r.U16();
        }
        e.planes = r.U16();
        e.bitCount = r.U16();
        e.bytes = r.U32();
        e.id = r.U16();
    }
    if (!r.ok()) return entries.clear(), false;
    return true;
}

}  // namespace zq::kernel
