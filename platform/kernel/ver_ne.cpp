// The version resource of a 16-bit Windows (NE) executable, found through its resource
// table: an alignment shift, then per type a type word, a count, four reserved bytes and
// that many 12-byte entries (offset and length in alignment units, flags, id, two words
// the loader uses), up to a type word of 0.
#include "kernel/ver_internal.h"

namespace zq::kernel {
namespace {

constexpr uint16_t kNeVersionType = 0x8010;  // RT_VERSION as an ordinal
constexpr uint16_t kNeVersionName = 0x8001;  // VS_VERSION_INFO
constexpr uint32_t kNeResourceTableField = 0x24;
constexpr size_t kNeEntrySize = 12;
constexpr int kMaxTypes = 1024;  // a real table has a handful; a loop over garbage stops

}  // namespace

bool ReadNeVersionResource(const FileBytes& file, uint32_t neOffset, std::string& out) {
    uint16_t tableField = 0;
    if (!file.U16(uint64_t{neOffset} + kNeResourceTableField, tableField) || tableField == 0) return false;
    uint64_t at = uint64_t{neOffset} + tableField;
    uint16_t shift = 0;
    if (!file.U16(at, shift) || shift > 16) return false;
    at += 2;
    bool found = false, named = false;
    uint64_t bestOffset = 0, bestLength = 0;
    for (int t = 0; t < kMaxTypes && !named; ++t) {
        uint16_t type = 0, count = 0;
        if (!file.U16(at, type)) return false;
        if (type == 0) break;
        if (!file.U16(at + 2, count)) return false;
        at += 8;
        for (uint16_t i = 0; i < count && !named; ++i, at += kNeEntrySize) {
            if (type != kNeVersionType) continue;
            uint16_t offset = 0, length = 0, id = 0;
            if (!file.U16(at, offset) || !file.U16(at + 2, length) || !file.U16(at + 6, id)) return false;
            named = id == kNeVersionName;
            if (found && !named) continue;  // the first one stands until the one named 1 turns up
            found = true;
            bestOffset = uint64_t{offset} << shift;
            bestLength = uint64_t{length} << shift;
        }
    }
    if (!found || bestLength < 4) return false;
    // The table rounds the length up to its alignment; the block's own length word says
    // how much of it is the resource.
    uint16_t blockLength = 0;
    if (!file.U16(bestOffset, blockLength) || blockLength < 4 || blockLength > bestLength) return false;
    return file.Read(bestOffset, blockLength, out);
}

}  // namespace zq::kernel
