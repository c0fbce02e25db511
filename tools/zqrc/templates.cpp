// Writers of the 16-bit resource layouts.
#include "templates.h"

#include "kernel/resformat_bytes.h"

namespace zqrc {
using namespace zq::kernel;

namespace {

void PutMenuLevel(std::string& out, const std::vector<MenuItem>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        uint16_t flags = item.flags | (i + 1 == items.size() ? kMenuEnd : 0);
        PutU16(out, flags);
        if (!item.IsPopup()) PutU16(out, item.id);
        PutCString(out, item.text);
        if (item.IsPopup()) PutMenuLevel(out, item.children);
    }
}

// Text of a dialog item or the menu of a dialog: 0xFF and an ordinal, or a string.
void PutNameOrOrdinal(std::string& out, bool isOrdinal, uint16_t ordinal, const std::string& name) {
    if (isOrdinal) {
        PutU8(out, 0xFF);
        PutU16(out, ordinal);
    } else {
        PutCString(out, name);
    }
}

void PutVersionNode(std::string& out, const VersionNode& node) {
    PadTo(out, 4);
    size_t start = out.size();
    PutU16(out, 0);
    PutU16(out, static_cast<uint32_t>(node.value.size()));
    PutCString(out, node.key);
    PadTo(out, 4);
    out.append(node.value);
    for (const VersionNode& child : node.children) PutVersionNode(out, child);
    SetU16At(out, start, static_cast<uint32_t>(out.size() - start));
}

}  // namespace

std::string BuildMenu(const std::vector<MenuItem>& items) {
    std::string out;
    PutU16(out, 0);  // version
    PutU16(out, 0);  // header size
    PutMenuLevel(out, items);
    return out;
}

std::string BuildDialog(const DialogTemplate& d) {
    std::string out;
    PutU32(out, d.style);
    PutU8(out, static_cast<uint32_t>(d.items.size()));
    for (int16_t v : {d.x, d.y, d.cx, d.cy}) PutU16(out, static_cast<uint16_t>(v));
    if (d.hasMenu)
        PutNameOrOrdinal(out, d.menuIsOrdinal, d.menuOrdinal, d.menuName);
    else
        PutU8(out, 0);
    PutCString(out, d.className);
    PutCString(out, d.caption);
    if (d.style & kDialogSetFont) {
        PutU16(out, d.pointSize);
        PutCString(out, d.faceName);
    }
    for (const DialogItem& item : d.items) {
        for (int16_t v : {item.x, item.y, item.cx, item.cy}) PutU16(out, static_cast<uint16_t>(v));
        PutU16(out, item.id);
        PutU32(out, item.style);
        if (item.classByte)
            PutU8(out, item.classByte);
        else
            PutCString(out, item.className);
        PutNameOrOrdinal(out, item.textIsOrdinal, item.textOrdinal, item.text);
        PutU8(out, static_cast<uint32_t>(item.extra.size()));
        out.append(item.extra);
    }
    return out;
}

std::string BuildAccelerators(const std::vector<AccelEntry>& entries) {
    std::string out;
    for (size_t i = 0; i < entries.size(); ++i) {
        uint8_t flags = entries[i].flags & ~kAccelLast;
        PutU8(out, flags | (i + 1 == entries.size() ? kAccelLast : 0));
        PutU16(out, entries[i].key);
        PutU16(out, entries[i].cmd);
    }
    return out;
}

std::string BuildStringBlock(const std::array<std::string, 16>& strings) {
    std::string out;
    for (const std::string& s : strings) {
        PutU8(out, static_cast<uint32_t>(s.size()));
        out.append(s);
    }
    return out;
}

std::string BuildIconDirectory(const std::vector<IconDirEntry>& entries, IconKind kind) {
    std::string out;
    PutU16(out, 0);
    PutU16(out, kind == IconKind::Icon ? 1 : 2);
    PutU16(out, static_cast<uint32_t>(entries.size()));
    for (const IconDirEntry& e : entries) {
        if (kind == IconKind::Icon) {
            PutU8(out, e.width >= 256 ? 0 : e.width);
            PutU8(out, e.height >= 256 ? 0 : e.height);
            PutU8(out, e.colorCount);
            PutU8(out, 0);
        } else {
            PutU16(out, e.width);
            PutU16(out, e.height);
        }
        PutU16(out, e.planes);
        PutU16(out, e.bitCount);
        PutU32(out, e.bytes);
        PutU16(out, e.id);
    }
    return out;
}

std::string FixedInfoBytes(const VersionFixedInfo& f) {
    std::string out;
    for (uint32_t v : {f.signature, f.strucVersion, f.fileVersionMS, f.fileVersionLS, f.productVersionMS,
                       f.productVersionLS, f.fileFlagsMask, f.fileFlags, f.fileOS, f.fileType, f.fileSubtype,
                       f.fileDateMS, f.fileDateLS})
        PutU32(out, v);
    return out;
}

std::string BuildVersion(const VersionNode& root) {
    std::string out;
    PutVersionNode(out, root);
    return out;
}

}  // namespace zqrc
