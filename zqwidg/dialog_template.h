// A dialog template in the documented 16-bit layout, built in memory (for the About box).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace zq::widg {

inline constexpr uint8_t kClassButton = 0x80, kClassStatic = 0x82;

class DialogTemplate {
public:
    DialogTemplate(DWORD style, int x, int y, int cx, int cy, std::string_view caption, int points,
                   std::string_view face);
    void Item(uint8_t classByte, DWORD style, int x, int y, int cx, int cy, int id, std::string_view text);
    // The template in a moveable memory block, for DialogBoxIndirectParam; NULL on failure.
    HGLOBAL ToMemory() const;
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    void Word(uint16_t v);
    void Long(DWORD v);
    void String(std::string_view s);
    std::vector<uint8_t> bytes_;
};

}  // namespace zq::widg
