// The version resource of a PE executable or library: the resource directory named by the
// optional header's third data directory, walked type (16) → name (1, else the first) →
// language (the first) to its data entry, whose address is mapped to the file through the
// section table.
#include <vector>

#include "kernel/ver_internal.h"

namespace zq::kernel {
namespace {

constexpr uint16_t kPe32Magic = 0x10B;
constexpr uint16_t kPe32PlusMagic = 0x20B;
constexpr uint32_t kResourceDirectoryIndex = 2;
constexpr uint32_t kVersionType = 16;
constexpr uint32_t kVersionName = 1;
constexpr uint32_t kSubdirectoryBit = 0x80000000u;
constexpr uint32_t kNameIsStringBit = 0x80000000u;
constexpr uint16_t kMaxSections = 96;  // the loader's own limit

struct Section {
    uint32_t virtualAddress, virtualSize, rawSize, rawOffset;
};

bool RvaToOffset(const std::vector<Section>& sections, uint32_t rva, uint64_t& offset) {
    for (const Section& s : sections) {
        uint32_t span = s.virtualSize > s.rawSize ? s.virtualSize : s.rawSize;
        if (rva >= s.virtualAddress && rva - s.virtualAddress < span) {
            uint32_t inside = rva - s.virtualAddress;
            if (inside >= s.rawSize) return false;  // in the section's zero-filled tail: not in the file
            offset = uint64_t{s.rawOffset} + inside;
            return true;
        }
    }
    return false;
}

struct DirEntry {
    uint32_t name;    // an id, or kNameIsStringBit with a string's offset
    uint32_t target;  // kSubdirectoryBit with a directory's offset, or a data entry's
};

// The entries of the directory at `offset` from the resource section's start.
bool ReadDirectory(const FileBytes& file, uint64_t base, uint32_t offset, std::vector<DirEntry>& entries) {
    uint16_t named = 0, ids = 0;
    if (!file.U16(base + offset + 12, named) || !file.U16(base + offset + 14, ids)) return false;
    entries.clear();
    uint64_t at = base + offset + 16;
    for (uint32_t i = 0; i < uint32_t{named} + ids; ++i, at += 8) {
        DirEntry e{};
        if (!file.U32(at, e.name) || !file.U32(at + 4, e.target)) return false;
        entries.push_back(e);
    }
    return true;
}

// The subdirectory of an entry: the one with this id, else (wanted 0) the first.
bool Descend(const FileBytes& file, uint64_t base, uint32_t directory, uint32_t wantedId, bool firstWillDo,
             uint32_t& next) {
    std::vector<DirEntry> entries;
    if (!ReadDirectory(file, base, directory, entries) || entries.empty()) return false;
    const DirEntry* pick = firstWillDo ? &entries.front() : nullptr;
    for (const DirEntry& e : entries)
        if (!(e.name & kNameIsStringBit) && e.name == wantedId) {
            pick = &e;
            break;
        }
    if (!pick) return false;
    next = pick->target;
    return true;
}

}  // namespace

bool ReadPeVersionResource(const FileBytes& file, uint32_t peOffset, std::string& out) {
    std::string signature;
    if (!file.Read(peOffset, 4, signature) || signature != std::string("PE\0\0", 4)) return false;
    const uint64_t coff = uint64_t{peOffset} + 4;
    uint16_t sectionCount = 0, optionalSize = 0, magic = 0;
    if (!file.U16(coff + 2, sectionCount) || !file.U16(coff + 16, optionalSize)) return false;
    if (sectionCount > kMaxSections) return false;
    const uint64_t optional = coff + 20;
    if (!file.U16(optional, magic)) return false;
    uint32_t countField = 0, dirsField = 0;
    if (magic == kPe32Magic) countField = 92, dirsField = 96;
    else if (magic == kPe32PlusMagic) countField = 108, dirsField = 112;
    else return false;
    uint32_t dirCount = 0, resourceRva = 0, resourceSize = 0;
    if (!file.U32(optional + countField, dirCount) || dirCount <= kResourceDirectoryIndex) return false;
    const uint32_t dirAt = dirsField + 8 * kResourceDirectoryIndex;
    if (dirAt + 8 > optionalSize) return false;
    if (!file.U32(optional + dirAt, resourceRva) || !file.U32(optional + dirAt + 4, resourceSize)) return false;
    if (resourceRva == 0 || resourceSize == 0) return false;

    std::vector<Section> sections;
    uint64_t at = optional + optionalSize;
    for (uint16_t i = 0; i < sectionCount; ++i, at += 40) {
        Section s{};
        if (!file.U32(at + 8, s.virtualSize) || !file.U32(at + 12, s.virtualAddress) ||
            !file.U32(at + 16, s.rawSize) || !file.U32(at + 20, s.rawOffset))
            return false;
        sections.push_back(s);
    }
    uint64_t base = 0;
    if (!RvaToOffset(sections, resourceRva, base)) return false;

    // Three levels, each a subdirectory, then a data entry.
    uint32_t level = 0;
    if (!Descend(file, base, 0, kVersionType, false, level) || !(level & kSubdirectoryBit)) return false;
    if (!Descend(file, base, level & ~kSubdirectoryBit, kVersionName, true, level) || !(level & kSubdirectoryBit))
        return false;
    if (!Descend(file, base, level & ~kSubdirectoryBit, 0, true, level) || (level & kSubdirectoryBit)) return false;
    uint32_t dataRva = 0, dataSize = 0;
    if (!file.U32(base + level, dataRva) || !file.U32(base + level + 4, dataSize)) return false;
    if (dataSize < 6 || dataSize > kMaxVersionResource + 3) return false;
    uint64_t dataOffset = 0;
    if (!RvaToOffset(sections, dataRva, dataOffset)) return false;
    return file.Read(dataOffset, dataSize, out);
}

}  // namespace zq::kernel
