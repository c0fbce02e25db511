// The ternary raster-operation evaluator: one general form for all 256 operations and
// whole-row loops for the ones programs use most.
#include "gdi/rop3.h"

#include <algorithm>

namespace zq::gdi {
namespace {

constexpr uint32_t kColourBits = 0xFFFFFF;

// The table splits into four functions of the destination, one per (pattern, source) pair.
// Each is one of 0, ~d, d, ~0, written as (onSet & d) | (onClear & ~d).
struct RopTable {
    uint32_t onSet[4], onClear[4];  // indexed by 2p + s

    explicit RopTable(uint8_t index) {
        for (int ps = 0; ps < 4; ++ps) {
            unsigned pair = (index >> (2 * ps)) & 3;
            onSet[ps] = pair & 2 ? ~0u : 0u;
            onClear[ps] = pair & 1 ? ~0u : 0u;
        }
    }
    uint32_t operator()(uint32_t p, uint32_t s, uint32_t d) const {
        auto ofDest = [&](int ps) { return (onSet[ps] & d) | (onClear[ps] & ~d); };
        auto mux = [](uint32_t c, uint32_t one, uint32_t zero) { return (c & one) | (~c & zero); };
        uint32_t noPattern = mux(s, ofDest(1), ofDest(0));
        uint32_t withPattern = mux(s, ofDest(3), ofDest(2));
        return mux(p, withPattern, noPattern) & kColourBits;
    }
};

template <class Op>
void ForRow(uint32_t* dest, int n, Op op) {
    for (int i = 0; i < n; ++i) dest[i] = op(i, dest[i]);
}

}  // namespace

uint32_t Rop3(uint8_t index, uint32_t pattern, uint32_t source, uint32_t dest) {
    return RopTable(index)(pattern, source, dest);
}

void Rop3Row(uint8_t index, const uint32_t* p, const uint32_t* s, uint32_t* d, int n) {
    if (n <= 0) return;
    switch (index) {
        case 0x00: std::fill(d, d + n, 0u); return;                                    // BLACKNESS
        case 0xFF: std::fill(d, d + n, kColourBits); return;                           // WHITENESS
        case 0xCC: std::copy(s, s + n, d); return;                                     // SRCCOPY
        case 0xF0: std::copy(p, p + n, d); return;                                     // PATCOPY
        case 0x55: ForRow(d, n, [](int, uint32_t v) { return ~v & kColourBits; }); return;  // DSTINVERT
        case 0x33: ForRow(d, n, [s](int i, uint32_t) { return ~s[i] & kColourBits; }); return;  // NOTSRCCOPY
        case 0xEE: ForRow(d, n, [s](int i, uint32_t v) { return s[i] | v; }); return;  // SRCPAINT
        case 0x88: ForRow(d, n, [s](int i, uint32_t v) { return s[i] & v; }); return;  // SRCAND
        case 0x66: ForRow(d, n, [s](int i, uint32_t v) { return s[i] ^ v; }); return;  // SRCINVERT
        case 0xC0: ForRow(d, n, [p, s](int i, uint32_t) { return p[i] & s[i]; }); return;  // MERGECOPY
        case 0x5A: ForRow(d, n, [p](int i, uint32_t v) { return p[i] ^ v; }); return;  // PATINVERT
        default: break;
    }
    RopTable table(index);
    // Inputs the operation ignores may be absent; any value gives the same result.
    for (int i = 0; i < n; ++i) d[i] = table(p ? p[i] : 0, s ? s[i] : 0, d[i]);
}

}  // namespace zq::gdi
