// Parser of 16-bit version resources: a tree of blocks, each a u16 total length, a u16
// value length, a key string and the value, keys and values padded to 4 bytes from the
// start of the resource.
#include <algorithm>

#include "kernel/ansi_case.h"
#include "kernel/resformat.h"
#include "kernel/resformat_bytes.h"

namespace zq::kernel {
namespace {

constexpr int kMaxVersionDepth = 8;

struct Block {
    std::string key;
    std::string value;
    std::vector<Block> children;
};

bool ParseBlock(const uint8_t* data, size_t limit, size_t start, int depth, Block& block) {
    if (depth > kMaxVersionDepth) return false;
    ByteReader r(data, limit);
    if (!r.Seek(start)) return false;
    uint16_t length = r.U16();
    uint16_t valueLength = r.U16();
    if (!r.ok() || length < 4 || length > limit - start) return false;
    size_t end = start + length;
    ByteReader in(data, end);  // the block's own bytes only
    in.Seek(r.pos());
    if (!in.CString(block.key) || !in.Align(4) || !in.Bytes(valueLength, block.value)) return false;
    for (;;) {
        size_t at = (in.pos() + 3) & ~size_t{3};
        if (at >= end) return true;
        Block child;
        if (!ParseBlock(data, end, at, depth + 1, child)) return false;
        ByteReader lengthOf(data + at, 2);
        in.Seek(at + lengthOf.U16());
        block.children.push_back(std::move(child));
    }
}

uint32_t DwordAt(const std::string& s, size_t at) {
    ByteReader r(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    r.Skip(at);
    return r.U32();
}

}  // namespace

bool ParseVersionInfo(const uint8_t* data, size_t size, VersionInfo& info) {
    info = {};
    Block root;
    if (!data || !ParseBlock(data, size, 0, 0, root) || root.key != "VS_VERSION_INFO") return false;
    if (root.value.size() >= 52) {
        VersionFixedInfo& f = info.fixed;
        uint32_t* fields[] = {&f.signature,      &f.strucVersion,  &f.fileVersionMS, &f.fileVersionLS,
                              &f.productVersionMS, &f.productVersionLS, &f.fileFlagsMask, &f.fileFlags,
                              &f.fileOS,         &f.fileType,      &f.fileSubtype,   &f.fileDateMS,
                              &f.fileDateLS};
        for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = DwordAt(root.value, 4 * i);
        if (f.signature != kVersionSignature) return info = {}, false;
        info.hasFixed = true;
    }
    for (const Block& part : root.children) {
        if (AnsiEqualNoCase(part.key, "StringFileInfo")) {
            for (const Block& table : part.children)
                for (const Block& s : table.children) {
                    std::string value = s.value;
                    // The stored value ends with its terminator; take the text before it.
                    value.resize(std::min(value.size(), value.find('\0')));
                    info.strings.push_back({table.key, s.key, std::move(value)});
                }
        } else if (AnsiEqualNoCase(part.key, "VarFileInfo")) {
            for (const Block& var : part.children)
                if (AnsiEqualNoCase(var.key, "Translation"))
                    for (size_t i = 0; i + 4 <= var.value.size(); i += 4) info.translations.push_back(DwordAt(var.value, i));
        }
    }
    return true;
}

const std::string* FindVersionString(const VersionInfo& info, const std::string& key) {
    for (const VersionString& s : info.strings)
        if (AnsiEqualNoCase(s.key, key)) return &s.value;
    return nullptr;
}

}  // namespace zq::kernel
