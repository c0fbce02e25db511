// The format chooser's dialog template, in the documented 16-bit layout: the dialog
// header (style, item count, rectangle in dialog units, menu, class, caption, font),
// then each item (rectangle, ID, style, a predefined class byte, text, no creation data).
#include "acm_chooser_template.h"

#include <string_view>

#include "windows.h"

namespace zq::mm {
namespace {

constexpr uint8_t kButton = 0x80, kStatic = 0x82, kComboBox = 0x85;

class TemplateWriter {
public:
    TemplateWriter(DWORD style, int x, int y, int cx, int cy, std::string_view caption, int points,
                   std::string_view face) {
        Long(style | DS_SETFONT);
        bytes_.push_back(0);  // the item count, counted up by Item
        Rect(x, y, cx, cy);
        String({});  // no menu
        String({});  // the dialog class
        String(caption);
        Word(static_cast<uint16_t>(points));
        String(face);
    }
    void Item(uint8_t classByte, DWORD style, int x, int y, int cx, int cy, int id, std::string_view text) {
        ++bytes_[4];
        Rect(x, y, cx, cy);
        Word(static_cast<uint16_t>(id));
        Long(style | WS_CHILD | WS_VISIBLE);
        bytes_.push_back(classByte);
        String(text);
        bytes_.push_back(0);
    }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    void Word(uint16_t v) {
        bytes_.push_back(static_cast<uint8_t>(v));
        bytes_.push_back(static_cast<uint8_t>(v >> 8));
    }
    void Long(DWORD v) {
        Word(static_cast<uint16_t>(v));
        Word(static_cast<uint16_t>(v >> 16));
    }
    void Rect(int x, int y, int cx, int cy) {
        for (int v : {x, y, cx, cy}) Word(static_cast<uint16_t>(v));
    }
    void String(std::string_view s) {
        bytes_.insert(bytes_.end(), s.begin(), s.end());
        bytes_.push_back(0);
    }
    std::vector<uint8_t> bytes_;
};

}  // namespace

std::vector<uint8_t> ChooserTemplate() {
    TemplateWriter t(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 20, 20, 230, 66, kChooserCaption, 8,
                     "MS Sans Serif");
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    t.Item(kStatic, SS_LEFT, 7, 9, 40, 8, -1, "&Format:");
    t.Item(kComboBox, list | WS_GROUP, 50, 7, 120, 80, kChooserTagList, "");
    t.Item(kStatic, SS_LEFT, 7, 27, 40, 8, -1, "&Attributes:");
    t.Item(kComboBox, list | WS_GROUP, 50, 25, 173, 90, kChooserFormatList, "");
    t.Item(kButton, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 121, 45, 48, 14, IDOK, "OK");
    t.Item(kButton, BS_PUSHBUTTON | WS_TABSTOP, 175, 45, 48, 14, IDCANCEL, "Cancel");
    return t.Take();
}

}  // namespace zq::mm
