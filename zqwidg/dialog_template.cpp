// In-memory dialog templates (dialog_template.h): the header (style, item count,
// rectangle, menu, class, caption, font), then each item (rectangle, ID, style, a
// predefined class byte, text, no creation data).
#include "zqwidg/dialog_template.h"

#include <algorithm>
#include <cstring>

namespace zq::widg {

DialogTemplate::DialogTemplate(DWORD style, int x, int y, int cx, int cy, std::string_view caption, int points,
                               std::string_view face) {
    Long(style | DS_SETFONT);
    bytes_.push_back(0);  // the item count, counted up by Item
    for (int v : {x, y, cx, cy}) Word(static_cast<uint16_t>(v));
    String({});  // no menu
    String({});  // the dialog class
    String(caption);
    Word(static_cast<uint16_t>(points));
    String(face);
}

void DialogTemplate::Item(uint8_t classByte, DWORD style, int x, int y, int cx, int cy, int id,
                          std::string_view text) {
    ++bytes_[4];
    for (int v : {x, y, cx, cy}) Word(static_cast<uint16_t>(v));
    Word(static_cast<uint16_t>(id));
    Long(style | WS_CHILD | WS_VISIBLE);
    bytes_.push_back(classByte);
    String(text);
    bytes_.push_back(0);
}

HGLOBAL DialogTemplate::ToMemory() const {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes_.size()));
    if (!block) return block;
    if (void* p = GlobalLock(block)) {
        std::memcpy(p, bytes_.data(), bytes_.size());
        GlobalUnlock(block);
        return block;
    }
    GlobalFree(block);
    return HGLOBAL();
}

void DialogTemplate::Word(uint16_t v) {
    bytes_.push_back(static_cast<uint8_t>(v));
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
}

void DialogTemplate::Long(DWORD v) {
    Word(static_cast<uint16_t>(v));
    Word(static_cast<uint16_t>(v >> 16));
}

void DialogTemplate::String(std::string_view s) {
    // A string stops at its first NUL; text from outside cannot end a field early.
    const size_t n = std::min(s.find('\0'), s.size());
    bytes_.insert(bytes_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    bytes_.push_back(0);
}

}  // namespace zq::widg
