// The combo box's layout and look: a sunken field with a square raised button beside it
// (a down arrow over a short bar), the selected item drawn in the field of a drop-down
// list.
#include <algorithm>
#include <string>

#include "user/combobox_internal.h"
#include "user/draw3d.h"

namespace zq::user::combo {
namespace {

void Fill(HDC dc, int left, int top, int right, int bottom, int colour) {
    const RECT r{left, top, right, bottom};
    FillRect(dc, &r, SysColorBrush(colour));
}

// The glyph of the combo button: a small down arrow with a bar under it.
void DrawGlyph(HDC dc, const RECT& face, bool enabled) {
    constexpr int kWidth = 7, kArrowRows = 4, kGap = 1, kBar = 2;
    const int left = face.left + (face.right - face.left - kWidth) / 2;
    const int top = face.top + (face.bottom - face.top - (kArrowRows + kGap + kBar)) / 2;
    auto draw = [&](int offset, int colour) {
        for (int i = 0; i < kArrowRows; ++i)
            Fill(dc, left + i + offset, top + i + offset, left + kWidth - i + offset, top + i + 1 + offset, colour);
        const int bar = top + kArrowRows + kGap + offset;
        Fill(dc, left + offset, bar, left + kWidth + offset, bar + kBar, colour);
    };
    if (enabled) {
        draw(0, COLOR_BTNTEXT);
    } else {
        draw(1, COLOR_BTNHIGHLIGHT);
        draw(0, COLOR_GRAYTEXT);
    }
}

void DrawButton(const Combo& c, HDC dc, bool enabled) {
    RECT face = DrawOutlinedBox(dc, ButtonRect(c), c.buttonPressed);
    // Pressed in, the glyph goes a pixel down and right.
    if (c.buttonPressed) OffsetRect(&face, 1, 1);
    DrawGlyph(dc, face, enabled);
}

// A drop-down list's field: the selected item, highlighted with a focus rectangle while
// the combo has the focus; owner-drawn combos are asked to draw it.
void DrawSelection(const Combo& c, HDC dc, const RECT& field, bool enabled) {
    RECT item = field;
    InflateRect(&item, -1, -1);
    const int selected = c.list ? static_cast<int>(SendMessage(c.list, LB_GETCURSEL, 0, 0)) : -1;
    if (c.ownerDraw()) {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_COMBOBOX;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID(c.hwnd));
        dis.itemID = static_cast<UINT>(selected);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (c.focused ? ODS_SELECTED | ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
        dis.hwndItem = c.hwnd;
        dis.hDC = dc;
        dis.rcItem = item;
        dis.itemData = selected >= 0 ? static_cast<DWORD>(SendMessage(c.list, LB_GETITEMDATA, WPARAM(selected), 0)) : 0;
        // The owner draws with the combo's font, as list boxes hand theirs over.
        const HGDIOBJ oldFont = SelectObject(dc, c.font ? HGDIOBJ(c.font) : GetStockObject(SYSTEM_FONT));
        if (HWND parent = GetParent(c.hwnd)) SendMessage(parent, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
        SelectObject(dc, oldFont);
        return;
    }
    const std::string text = ItemText(c, selected);
    const bool highlight = c.focused && enabled;
    if (highlight) FillRect(dc, &item, SysColorBrush(COLOR_HIGHLIGHT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, !enabled ? GetSysColor(COLOR_GRAYTEXT)
                     : highlight ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                 : GetTextColor(dc));
    HGDIOBJ oldFont = SelectObject(dc, c.font ? HGDIOBJ(c.font) : GetStockObject(SYSTEM_FONT));
    RECT textRect{item.left + 2, item.top, item.right - 1, item.bottom};
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    if (highlight) DrawFocusRect(dc, &item);
}

}  // namespace

int FontHeight(HFONT font) {
    HDC dc = CreateCompatibleDC(HDC());
    HGDIOBJ old = SelectObject(dc, font ? HGDIOBJ(font) : GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    DeleteDC(dc);
    return tm.tmHeight > 0 ? tm.tmHeight : 16;
}

RECT BoxRect(const Combo& c) {
    RECT r{};
    GetClientRect(c.hwnd, &r);
    if (c.simple) r.bottom = std::min<LONG>(r.bottom, c.fieldHeight);
    else r.right = ButtonRect(c).left;
    return r;
}

RECT FieldRect(const Combo& c) {
    RECT r = BoxRect(c);
    InflateRect(&r, -2, -2);
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

RECT ButtonRect(const Combo& c) {
    RECT r{};
    GetClientRect(c.hwnd, &r);
    // As wide as the field is high, beside it; a combo narrower than that is all button.
    r.left = c.simple ? r.right : std::max<LONG>(r.left, r.right - r.bottom);
    return r;
}

void SetButtonPressed(Combo& c, bool pressed) {
    if (c.buttonPressed == pressed) return;
    c.buttonPressed = pressed;
    const RECT button = ButtonRect(c);
    InvalidateRect(c.hwnd, &button, FALSE);
}

void Paint(Combo& c, HDC dc) {
    const HWND hwnd = c.hwnd;
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    DrawSunkenBorder(dc, BoxRect(c));
    const RECT field = FieldRect(c);
    HBRUSH brush = ParentControlBrush(hwnd, dc, CTLCOLOR_EDIT);
    if (Find(hwnd) != &c) return;  // the parent's WM_CTLCOLOR destroyed it
    FillRect(dc, &field, brush);
    // A drop-down combo's edit covers the field and draws itself.
    if (!c.edit) DrawSelection(c, dc, field, enabled);
    if (Find(hwnd) != &c || c.simple) return;
    DrawButton(c, dc, enabled);
}

}  // namespace zq::user::combo
