// Reading a file's version resource, whatever kind of file holds it: a file of our
// resource data, an executable of the suite (its ".winres" section), or a Windows NE or PE
// executable. The result is always a 16-bit block tree.
#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "kernel/module.h"
#include "kernel/resformat_blob.h"
#include "kernel/ver_internal.h"

namespace zq::kernel {
namespace {

constexpr uint16_t kVersionType = 16;
constexpr uint16_t kVersionName = 1;
constexpr uint64_t kMaxContainerFile = 64u << 20;  // as LoadLibrary reads resource files
constexpr uint32_t kNewHeaderField = 0x3C;          // the MZ header's offset of the new header

// The RT_VERSION entry named 1 of a container, else its first RT_VERSION entry.
bool VersionFromContainer(const std::string& data, std::string& block) {
    std::vector<ResourceEntry> entries;
    if (!ReadResourceBlob(reinterpret_cast<const uint8_t*>(data.data()), data.size(), entries)) return false;
    const ResourceEntry* pick = nullptr;
    for (const ResourceEntry& e : entries) {
        if (!(e.type == ResourceId::Ordinal(kVersionType))) continue;
        if (!pick) pick = &e;
        if (e.name == ResourceId::Ordinal(kVersionName)) {
            pick = &e;
            break;
        }
    }
    if (!pick || pick->size > kMaxVersionResource) return false;
    block.assign(data, pick->offset, pick->size);  // ReadResourceBlob checked the range
    return true;
}

bool ReadVersionBlock(const std::string& nativePath, std::string& block) {
    const int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    FileBytes file(fd);
    std::string head;
    bool ok = false;
    if (file.Read(0, 2, head)) {
        std::string magic;
        if (file.Read(0, sizeof kResourceMagic, magic) &&
            HasResourceMagic(reinterpret_cast<const uint8_t*>(magic.data()), magic.size())) {
            std::string data;
            ok = file.size() <= kMaxContainerFile && file.Read(0, static_cast<size_t>(file.size()), data) &&
                 VersionFromContainer(data, block);
        } else if (head == "MZ") {
            uint32_t newHeader = 0;
            std::string kind;
            if (file.U32(kNewHeaderField, newHeader) && file.Read(newHeader, 2, kind)) {
                if (kind == "NE") {
                    ok = ReadNeVersionResource(file, newHeader, block);
                } else if (kind == "PE") {
                    std::string wide;
                    ok = ReadPeVersionResource(file, newHeader, wide) &&
                         NarrowVersionBlock(reinterpret_cast<const uint8_t*>(wide.data()), wide.size(), block);
                }
            }
        } else if (head == "\x7F" "E") {
            std::string data;
            ok = ReadElfSection(nativePath, ".winres", data) && VersionFromContainer(data, block);
        }
    }
    ::close(fd);
    return ok;
}

}  // namespace

bool ReadFileVersionBlock(const std::string& nativePath, std::string& block) {
    block.clear();
    if (!ReadVersionBlock(nativePath, block)) return false;
    // Only a block that reads as a tree is handed out; its own length is its size.
    size_t offset = 0, length = 0;
    if (!FindVersionValue(reinterpret_cast<const uint8_t*>(block.data()), block.size(), "\\", offset, length))
        return false;
    block.resize(static_cast<size_t>(static_cast<uint8_t>(block[0]) | static_cast<uint8_t>(block[1]) << 8));
    return true;
}

}  // namespace zq::kernel
