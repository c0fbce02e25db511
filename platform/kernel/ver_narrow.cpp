// The 32-bit version block tree of PE files in the 16-bit layout. A 32-bit block is a u16
// total length, a u16 value length (characters for a text value, bytes otherwise), a u16
// type (1 text, 0 binary) and a UTF-16 key; key, value and children are padded to 4 bytes
// from the start of the resource. The 16-bit block has no type word and 8-bit keys and
// texts, a text's value length counting its bytes and terminator.
#include "kernel/ansi_codepage.h"
#include "kernel/resformat_bytes.h"
#include "kernel/ver_internal.h"

namespace zq::kernel {
namespace {

constexpr int kMaxDepth = 8;
constexpr uint16_t kTextType = 1;

size_t Align4(size_t at) { return (at + 3) & ~size_t{3}; }

uint16_t U16At(const uint8_t* data, size_t at) {
    return static_cast<uint16_t>(data[at] | data[at + 1] << 8);
}

// UTF-16 code units from `at` up to a terminator (or `end`) in the ANSI code page;
// `terminated` tells whether a terminator was found, `next` is the unit after it.
std::string NarrowText(const uint8_t* data, size_t at, size_t end, bool& terminated, size_t& next) {
    std::string text;
    terminated = false;
    while (at + 2 <= end) {
        char32_t unit = U16At(data, at);
        at += 2;
        if (unit == 0) {
            terminated = true;
            break;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF && at + 2 <= end) {
            char32_t low = U16At(data, at);
            if (low >= 0xDC00 && low <= 0xDFFF) at += 2;  // a pair stands for one character
            text.push_back('?');
            continue;
        }
        unsigned char c = 0;
        text.push_back(UnicodeToAnsi(unit, c) ? static_cast<char>(c) : '?');
    }
    next = at;
    return text;
}

bool Narrow(const uint8_t* data, size_t limit, size_t start, int depth, std::string& out) {
    if (depth > kMaxDepth || start > limit || limit - start < 6) return false;
    const uint16_t length = U16At(data, start);
    const uint16_t valueLength = U16At(data, start + 2);
    const uint16_t type = U16At(data, start + 4);
    if (length < 6 || length > limit - start) return false;
    const size_t end = start + length;

    bool terminated = false;
    size_t at = 0;
    const std::string key = NarrowText(data, start + 6, end, terminated, at);
    if (!terminated) return false;
    at = Align4(at);
    if (at > end) at = end;  // a block with neither value nor children may stop unpadded

    const size_t outStart = out.size();
    PutU16(out, 0);
    PutU16(out, 0);
    PutCString(out, key);
    PadTo(out, 4);
    size_t valueBytes = type == kTextType ? size_t{valueLength} * 2 : valueLength;
    if (valueBytes > end - at) {
        if (type != kTextType) return false;
        valueBytes = end - at;  // some writers count a text's bytes, not its characters
    }
    size_t narrowValue = 0;
    if (type == kTextType && valueBytes > 0) {
        size_t ignored = 0;
        std::string text = NarrowText(data, at, at + valueBytes, terminated, ignored);
        PutCString(out, text);
        narrowValue = text.size() + 1;
    } else {
        out.append(reinterpret_cast<const char*>(data + at), valueBytes);
        narrowValue = valueBytes;
    }
    at += valueBytes;

    for (at = Align4(at); at + 6 <= end; at = Align4(at)) {
        const uint16_t childLength = U16At(data, at);
        if (childLength == 0) break;  // padding to the end of the block
        PadTo(out, 4);
        if (!Narrow(data, end, at, depth + 1, out)) return false;
        at += childLength;
    }
    const size_t total = out.size() - outStart;
    if (total > 0xFFFF || narrowValue > 0xFFFF) return false;
    SetU16At(out, outStart, static_cast<uint32_t>(total));
    SetU16At(out, outStart + 2, static_cast<uint32_t>(narrowValue));
    return true;
}

}  // namespace

bool NarrowVersionBlock(const uint8_t* data, size_t size, std::string& out) {
    out.clear();
    return data && Narrow(data, size, 0, 0, out);
}

}  // namespace zq::kernel
