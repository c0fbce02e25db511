// Parser of 16-bit dialog templates (DLGTEMPLATE with its items).
#include "kernel/resformat.h"
#include "kernel/resformat_bytes.h"

namespace zq::kernel {

const char* PredefinedClassName(uint8_t classByte) {
    switch (classByte) {
        case kClassButton: return "BUTTON";
        case kClassEdit: return "EDIT";
        case kClassStatic: return "STATIC";
        case kClassListBox: return "LISTBOX";
        case kClassScrollBar: return "SCROLLBAR";
        case kClassComboBox: return "COMBOBOX";
        default: return "";
    }
}

namespace {

bool ParseItem(ByteReader& r, DialogItem& item) {
    item.x = r.S16();
    item.y = r.S16();
    item.cx = r.S16();
    item.cy = r.S16();
    item.id = r.U16();
    item.style = r.U32();
    if (!r.ok() || !r.left()) return false;
    if (*r.here() & 0x80) {
        item.classByte = r.U8();
        item.className = PredefinedClassName(item.classByte);
        if (item.className.empty()) return false;
    } else if (!r.CString(item.className) || item.className.empty()) {
        return false;
    }
    if (r.left() && *r.here() == 0xFF) {
        r.U8();
        item.textIsOrdinal = true;
        item.textOrdinal = r.U16();
    } else if (!r.CString(item.text)) {
        return false;
    }
    uint8_t extraSize = r.U8();
    return r.Bytes(extraSize, item.extra);
}

}  // namespace

bool ParseDialogTemplate(const uint8_t* data, size_t size, DialogTemplate& dialog) {
    dialog = {};
    ByteReader r(data, size);
    dialog.style = r.U32();
    uint8_t count = r.U8();
    dialog.x = r.S16();
    dialog.y = r.S16();
    dialog.cx = r.S16();
    dialog.cy = r.S16();
    if (!r.ok() || !r.left()) return false;
    // Menu: 0 none, 0xFF and an ordinal, or a name.
    if (*r.here() == 0xFF) {
        r.U8();
        dialog.hasMenu = dialog.menuIsOrdinal = true;
        dialog.menuOrdinal = r.U16();
    } else {
        if (!r.CString(dialog.menuName)) return false;
        dialog.hasMenu = !dialog.menuName.empty();
    }
    if (!r.CString(dialog.className) || !r.CString(dialog.caption)) return false;
    if (dialog.style & kDialogSetFont) {
        dialog.pointSize = r.U16();
        if (!r.CString(dialog.faceName)) return false;
    }
    dialog.items.resize(count);
    for (DialogItem& item : dialog.items)
        if (!ParseItem(r, item)) return dialog = {}, false;
    return r.ok();
}

}  // namespace zq::kernel
