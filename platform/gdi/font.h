// Realized fonts: a LOGFONT matched to a font file (gdi/font_files.h) and scaled the way
// Windows maps TrueType fonts, with integer advances for measuring and rendered glyphs
// cached per realized size.
#pragma once

#include <array>
#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "win/gdi.h"

namespace zq::gdi {

// Heights and widths beyond this many pixels are clamped: a program (or a file) cannot
// make the rasterizer render glyphs of any size.
inline constexpr int kMaxFontPixels = 512;
// The cell height a LOGFONT of height 0 gets.
inline constexpr int kDefaultCellHeight = 16;

// A rendered character, placed relative to the pen position on the baseline.
struct Glyph {
    int left = 0;  // first column, right of the pen
    int top = 0;   // first row, above the baseline
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;  // width * height, 0 (none) to 255 (full)
};

struct FontFile;  // an opened font file (font.cpp)
struct FontSize;  // the font file scaled for one realized font (font.cpp)

struct FontFace {
    TEXTMETRIC metrics{};
    std::string family;               // of the file used; empty for a null face
    // Rows of the decoration lines, from the top of the cell.
    int underlineTop = 0, underlineHeight = 1;
    int strikeTop = 0, strikeHeight = 1;

    FontFace() {
        for (auto& a : advances) a.store(kUnmeasured, std::memory_order_relaxed);
    }
    // A null face stands in when no font could be found: it measures zero and draws nothing.
    bool null() const { return size == nullptr; }
    // Pixels a character advances (hinted, as it is drawn); measured on first use, without
    // rendering. Safe from any thread.
    int Advance(unsigned char c) const;
    // The character's picture, rendered on first use; an empty glyph for a null face.
    const Glyph& GlyphOf(unsigned char c) const;

    std::shared_ptr<FontSize> size;
    static constexpr int kUnmeasured = INT_MIN;
    mutable std::array<std::atomic<int>, 256> advances;
};

// The realized font for a LOGFONT: its file found by face name, weight and slant, cached
// by the values that change it. Never nullptr; shared, so treated as read-only.
std::shared_ptr<FontFace> RealizeFont(const LOGFONT& font);
// The same from a given file (index: the face inside it); a null face when the file
// cannot be read as a font.
std::shared_ptr<FontFace> RealizeFontFromFile(const LOGFONT& font, const std::string& path, int index);

}  // namespace zq::gdi
