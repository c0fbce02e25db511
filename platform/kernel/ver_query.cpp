// Finding a value in a 16-bit version block tree by its path of keys. Each block is a u16
// total length, a u16 value length and a NUL-terminated key, then the value and the
// children, each padded to 4 bytes from the start of the tree; every block must lie inside
// its parent.
#include "kernel/ansi_case.h"
#include "kernel/ver_internal.h"

namespace zq::kernel {
namespace {

constexpr int kMaxDepth = 16;

struct Block {
    size_t end = 0;
    size_t valueOffset = 0;
    size_t valueLength = 0;
    size_t childrenStart = 0;
    std::string_view key;
};

size_t Align4(size_t at) { return (at + 3) & ~size_t{3}; }

bool ReadBlock(const uint8_t* data, size_t limit, size_t start, Block& b) {
    if (start > limit || limit - start < 4) return false;
    const size_t length = static_cast<size_t>(data[start] | data[start + 1] << 8);
    const size_t valueLength = static_cast<size_t>(data[start + 2] | data[start + 3] << 8);
    if (length < 4 || length > limit - start) return false;
    b.end = start + length;
    size_t at = start + 4;
    while (at < b.end && data[at] != 0) ++at;
    if (at >= b.end) return false;  // the key has no terminator inside the block
    b.key = std::string_view(reinterpret_cast<const char*>(data + start + 4), at - start - 4);
    at = Align4(at + 1);
    if (at > b.end) at = b.end;  // a block that stops inside the key's padding has no value
    if (valueLength > b.end - at) return false;
    b.valueOffset = at;
    b.valueLength = valueLength;
    b.childrenStart = Align4(at + valueLength);
    return true;
}

}  // namespace

bool FindVersionValue(const uint8_t* block, size_t size, std::string_view path, size_t& valueOffset,
                      size_t& valueLength) {
    if (!block) return false;
    Block current;
    if (!ReadBlock(block, size, 0, current)) return false;
    int depth = 0;
    while (!path.empty()) {
        while (!path.empty() && path.front() == '\\') path.remove_prefix(1);
        if (path.empty()) break;
        const size_t cut = path.find('\\');
        const std::string_view wanted = path.substr(0, cut);
        path = cut == std::string_view::npos ? std::string_view() : path.substr(cut);
        if (++depth > kMaxDepth) return false;
        bool found = false;
        for (size_t at = current.childrenStart; at + 4 <= current.end;) {
            Block child;
            if (!ReadBlock(block, current.end, at, child)) return false;
            if (AnsiEqualNoCase(child.key, wanted)) {
                current = child;
                found = true;
                break;
            }
            at = Align4(child.end);
        }
        if (!found) return false;
    }
    valueOffset = current.valueOffset;
    valueLength = current.valueLength;
    return true;
}

}  // namespace zq::kernel
