// Ternary raster operations: how BitBlt, StretchBlt and PatBlt combine pattern, source and
// destination pixels.
#pragma once

#include <cstdint>

#include "win/types.h"

namespace zq::gdi {

// The truth table of a ternary ROP is the low byte of its high word: bit (4p + 2s + d)
// is the result for pattern bit p, source bit s and destination bit d.
inline uint8_t RopIndex(DWORD rop) { return static_cast<uint8_t>(rop >> 16); }

// A ROP uses an input when flipping that input's bit changes some entry of the table.
inline bool RopUsesSource(uint8_t index) { return ((index ^ (index >> 2)) & 0x33) != 0; }
inline bool RopUsesPattern(uint8_t index) { return ((index ^ (index >> 4)) & 0x0F) != 0; }

// One pixel through the table, bitwise over the 24 colour bits.
uint32_t Rop3(uint8_t index, uint32_t pattern, uint32_t source, uint32_t dest);

// dest[i] = Rop3(index, pattern[i], source[i], dest[i]) for i < n. `pattern` and `source`
// may be null when the operation does not use them; `source` must not overlap `dest`.
void Rop3Row(uint8_t index, const uint32_t* pattern, const uint32_t* source, uint32_t* dest, int n);

}  // namespace zq::gdi
