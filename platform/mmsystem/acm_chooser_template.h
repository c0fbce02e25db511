// The format chooser's dialog template, written in memory in the 16-bit DIALOG layout: the
// platform keeps no resource script for its own modules.
#pragma once

#include <cstdint>
#include <vector>

namespace zq::mm {

// Control IDs of the chooser.
inline constexpr int kChooserTagList = 101;     // "Format:" combo box of format tags
inline constexpr int kChooserFormatList = 102;  // "Attributes:" combo box of the tag's formats

// The chooser's caption when the caller gives none.
inline constexpr char kChooserCaption[] = "Sound Selection";

std::vector<uint8_t> ChooserTemplate();

}  // namespace zq::mm
