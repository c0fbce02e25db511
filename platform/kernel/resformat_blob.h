// The container of a module's resources: written by the resource compiler (zqrc),
// embedded in an executable's ".winres" section or kept alone in a file, read by KERNEL.
//
// All numbers are little-endian.
//
//   offset 0   8 bytes  magic 89 'Z' 'Q' 'R' 'E' 'S' 0D 0A
//          8   u16      format version (1)
//         10   u16      reserved, 0
//         12   u32      entry count N
//         16   N x 16   entries: u32 type, u32 name, u32 data offset, u32 data size
//
// A type or name word with bit 31 set is an ordinal (its low 16 bits, not 0; bits 16-30
// are 0); otherwise it is the offset of a string: a u16 length (1-255) and that many
// bytes, no terminator, no NUL, not starting with "#" (which FindResource reads as an
// ordinal). String names are upper-cased when written and compared upper-cased. Offsets are from the start
// of the container. The data of each entry is the documented 16-bit Windows layout of its
// type (menu and dialog templates, string blocks, DIBs, icon directories, version blocks).
// A reader checks every offset and length against the container's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zq::kernel {

inline constexpr unsigned char kResourceMagic[8] = {0x89, 'Z', 'Q', 'R', 'E', 'S', 0x0D, 0x0A};
inline constexpr uint16_t kResourceFormatVersion = 1;
inline constexpr size_t kResourceHeaderSize = 16;
inline constexpr size_t kResourceEntrySize = 16;
inline constexpr size_t kMaxResourceNameLength = 255;

// A resource type or name: an ordinal, or an upper-case string.
struct ResourceId {
    bool isOrdinal = true;
    uint16_t ordinal = 0;
    std::string name;

    static ResourceId Ordinal(uint16_t value) { return {true, value, {}}; }
    static ResourceId Named(std::string_view text);  // upper-cases with the ANSI rules
    bool operator==(const ResourceId& other) const = default;
};

struct ResourceEntry {
    ResourceId type;
    ResourceId name;
    uint32_t offset = 0;  // of the data, from the start of the container
    uint32_t size = 0;
};

// true when the data starts with the container's magic (cheap test before a full read).
bool HasResourceMagic(const uint8_t* data, size_t size);

// Reads the entry table; false when anything is malformed or out of range.
bool ReadResourceBlob(const uint8_t* data, size_t size, std::vector<ResourceEntry>& entries);

struct ResourceItem {
    ResourceId type;
    ResourceId name;
    std::string data;
};

// Builds a container. false when an id is one the reader refuses (ordinal 0; a name that
// is empty, too long, holds a NUL or starts with "#"), or the total passes 4 GB.
bool WriteResourceBlob(const std::vector<ResourceItem>& items, std::string& out);

}  // namespace zq::kernel
