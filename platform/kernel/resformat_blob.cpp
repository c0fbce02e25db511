// Reading and writing the resource container (layout in resformat_blob.h).
#include "kernel/resformat_blob.h"

#include <cstring>

#include "kernel/ansi_case.h"
#include "kernel/resformat_bytes.h"

namespace zq::kernel {
namespace {

constexpr uint32_t kOrdinalBit = 0x80000000u;

// The one rule for ids that the reader accepts and the writer writes: a program must be
// able to ask for each. Ordinal 0 would be a null name to FindResource; a name must be 1-255
// bytes without a NUL and must not read as an ordinal ("#12").
bool IsFindableId(const ResourceId& id) {
    if (id.isOrdinal) return id.ordinal != 0;
    return !id.name.empty() && id.name.size() <= kMaxResourceNameLength &&
           id.name.find('\0') == std::string::npos && id.name[0] != '#';
}

bool ReadId(const uint8_t* data, size_t size, uint32_t word, ResourceId& id) {
    if (word & kOrdinalBit) {
        if (word & 0x7FFF0000u) return false;
        id = ResourceId::Ordinal(static_cast<uint16_t>(word));
        return IsFindableId(id);
    }
    ByteReader r(data, size);
    if (!r.Seek(word)) return false;
    uint16_t length = r.U16();
    std::string name;
    if (!r.ok() || length > kMaxResourceNameLength || !r.Bytes(length, name)) return false;
    // Names are compared upper-cased, whatever the writer did.
    id = ResourceId::Named(name);
    return IsFindableId(id);
}

}  // namespace

ResourceId ResourceId::Named(std::string_view text) {
    ResourceId id;
    id.isOrdinal = false;
    id.name.reserve(text.size());
    for (char c : text) id.name.push_back(static_cast<char>(AnsiToUpperChar(static_cast<unsigned char>(c))));
    return id;
}

bool HasResourceMagic(const uint8_t* data, size_t size) {
    return data && size >= sizeof kResourceMagic && std::memcmp(data, kResourceMagic, sizeof kResourceMagic) == 0;
}

bool ReadResourceBlob(const uint8_t* data, size_t size, std::vector<ResourceEntry>& entries) {
    entries.clear();
    if (!HasResourceMagic(data, size) || size < kResourceHeaderSize) return false;
    ByteReader r(data, size);
    r.Skip(sizeof kResourceMagic);
    uint16_t version = r.U16();
    r.U16();
    uint32_t count = r.U32();
    if (!r.ok() || version != kResourceFormatVersion) return false;
    // The count must fit the table in the data before anything is reserved for it.
    if (count > (size - kResourceHeaderSize) / kResourceEntrySize) return false;
    entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t typeWord = r.U32(), nameWord = r.U32(), offset = r.U32(), length = r.U32();
        ResourceEntry e;
        if (!r.ok() || !ReadId(data, size, typeWord, e.type) || !ReadId(data, size, nameWord, e.name))
            return entries.clear(), false;
        if (offset > size || length > size - offset) return entries.clear(), false;
        e.offset = offset;
        e.size = length;
        entries.push_back(std::move(e));
    }
    return true;
}

bool WriteResourceBlob(const std::vector<ResourceItem>& items, std::string& out) {
    out.clear();
    out.append(reinterpret_cast<const char*>(kResourceMagic), sizeof kResourceMagic);
    PutU16(out, kResourceFormatVersion);
    PutU16(out, 0);
    PutU32(out, static_cast<uint32_t>(items.size()));
    size_t table = out.size();
    out.append(items.size() * kResourceEntrySize, '\0');

    auto putId = [&out](const ResourceId& id, uint32_t& word) {
        if (!IsFindableId(id)) return false;
        if (id.isOrdinal) {
            word = kOrdinalBit | id.ordinal;
            return true;
        }
        word = static_cast<uint32_t>(out.size());
        PutU16(out, static_cast<uint32_t>(id.name.size()));
        out.append(id.name);
        return true;
    };
    for (size_t i = 0; i < items.size(); ++i) {
        uint32_t typeWord, nameWord;
        if (!putId(items[i].type, typeWord) || !putId(items[i].name, nameWord)) return false;
        SetU32At(out, table + i * kResourceEntrySize, typeWord);
        SetU32At(out, table + i * kResourceEntrySize + 4, nameWord);
    }
    for (size_t i = 0; i < items.size(); ++i) {
        PadTo(out, 4);
        if (out.size() + items[i].data.size() > 0xFFFFFFFFu) return false;
        SetU32At(out, table + i * kResourceEntrySize + 8, static_cast<uint32_t>(out.size()));
        SetU32At(out, table + i * kResourceEntrySize + 12, static_cast<uint32_t>(items[i].data.size()));
        out.append(items[i].data);
    }
    return true;
}

}  // namespace zq::kernel
