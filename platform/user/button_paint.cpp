// What each kind of button draws: the raised push-button face, the sunken check box with
// its cross, the round radio button, the etched group frame, and WM_DRAWITEM for the
// owner-drawn kind.
#include "user/button_internal.h"
#include "user/draw3d.h"

namespace zq::user::button {
namespace {

constexpr int kCheckBoxSize = 13;
constexpr int kRadioSize = 12;
constexpr int kTextGap = 4;  // between the box and its text

// Where DrawText puts one line of text in `r` with the given alignment (DT_SINGLELINE).
RECT TextBox(HDC dc, const std::string& text, const RECT& r, UINT format) {
    RECT size{0, 0, 0, 0};
    DrawText(dc, text.c_str(), -1, &size, DT_CALCRECT | DT_SINGLELINE);
    const int width = size.right, height = size.bottom;
    int x = r.left;
    if (format & DT_CENTER) x = r.left + (r.right - r.left - width) / 2;
    else if (format & DT_RIGHT) x = r.right - width;
    const int y = (format & DT_VCENTER) ? r.top + (r.bottom - r.top - height) / 2 : r.top;
    return RECT{x, y, x + width, y + height};
}

// A caption: in the DC's text colour, or greyed; `embossed` greys it as on a raised face,
// grey with a white shadow below right.
void DrawCaption(HDC dc, const std::string& text, RECT r, UINT format, bool enabled, bool embossed) {
    SetBkMode(dc, TRANSPARENT);
    if (enabled) {
        DrawText(dc, text.c_str(), -1, &r, format);
        return;
    }
    if (embossed) {
        const COLORREF old = SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        RECT shadow = r;
        OffsetRect(&shadow, 1, 1);
        DrawText(dc, text.c_str(), -1, &shadow, format);
        SetTextColor(dc, old);
    }
    SetTextColor(dc, GetSysColor(embossed ? COLOR_BTNSHADOW : COLOR_GRAYTEXT));
    DrawText(dc, text.c_str(), -1, &r, format);
}

// The focus rectangle around a caption, `dx` and `dy` out from its text, kept inside `limit`.
void DrawCaptionFocus(HDC dc, const RECT& textBox, int dx, int dy, const RECT& limit) {
    RECT f = textBox;
    InflateRect(&f, dx, dy);
    RECT clipped;
    if (IntersectRect(&clipped, &f, &limit)) DrawFocusRect(dc, &clipped);
}

bool Enabled(const Window* w) { return !(w->style & WS_DISABLED); }

// The parent's brush fills the corners the rounded outline leaves out; the face and its
// caption keep the button colours whatever the parent chose.
void PaintPush(Window* w, const ButtonState& st, HDC dc, const RECT& client) {
    const HWND hwnd = HandleOf(w);
    const HBRUSH brush = ParentControlBrush(hwnd, dc, CTLCOLOR_BTN);
    if (FindWin(hwnd) != w) return;
    FillRect(dc, &client, brush);
    const RECT inside = DrawPushButtonFace(dc, client, st.pushed, TypeOf(w) == BS_DEFPUSHBUTTON);
    if (w->text.empty()) return;
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawCaption(dc, w->text, inside, format, Enabled(w), true);
    if (st.focused) DrawCaptionFocus(dc, TextBox(dc, w->text, inside, format), 2, 0, inside);
}

void Pixel(HDC dc, int x, int y, int colorIndex) { SetPixel(dc, x, y, GetSysColor(colorIndex)); }

// The check mark: a cross from corner to corner of the box's inside, as Windows 3.1 draws it.
void PaintCheckBox(HDC dc, int left, int top, UINT check, bool pushed, bool enabled) {
    const RECT box{left, top, left + kCheckBoxSize, top + kCheckBoxSize};
    const RECT inside = DrawSunkenBorder(dc, box);
    const bool grey = pushed || !enabled || check == 2;
    FillRect(dc, &inside, SysColorBrush(grey ? COLOR_BTNFACE : COLOR_WINDOW));
    if (check == 0) return;
    const int colour = check == 2 || !enabled ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT;
    const int size = inside.right - inside.left;
    for (int i = 0; i < size; ++i) {
        Pixel(dc, inside.left + i, inside.top + i, colour);
        Pixel(dc, inside.right - 1 - i, inside.top + i, colour);
    }
}

// The round button: 'o' the outer ring (grey above the diagonal, white below), 'n' the
// inner ring (black above, light grey below), 'i' the inside, 'd' the dot when checked.
constexpr const char* kRadio[] = {
    "....oooo....", "..oonnnnoo..", ".onniiiinno.", ".oniiiiiino.", "oniiiddiiino", "oniiddddiino",
    "oniiddddiino", "oniiiddiiino", ".oniiiiiino.", ".onniiiinno.", "..oonnnnoo..", "....oooo....",
};

void PaintRadio(HDC dc, int left, int top, bool checked, bool pushed, bool enabled) {
    const int inside = pushed || !enabled ? COLOR_BTNFACE : COLOR_WINDOW;
    for (int y = 0; y < kRadioSize; ++y)
        for (int x = 0; x < kRadioSize; ++x) {
            const bool upper = x + y < kRadioSize - 1;
            int colour = -1;
            switch (kRadio[y][x]) {
            case 'o': colour = upper ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT; break;
            case 'n': colour = upper ? COLOR_WINDOWFRAME : COLOR_BTNFACE; break;
            case 'i': colour = inside; break;
            case 'd': colour = !checked ? inside : enabled ? COLOR_WINDOWTEXT : COLOR_BTNSHADOW; break;
            default: break;
            }
            if (colour >= 0) Pixel(dc, left + x, top + y, colour);
        }
}

void PaintCheckOrRadio(Window* w, const ButtonState& st, HDC dc, const RECT& client) {
    const HWND hwnd = HandleOf(w);
    const HBRUSH brush = ParentControlBrush(hwnd, dc, CTLCOLOR_BTN);
    if (FindWin(hwnd) != w) return;
    FillRect(dc, &client, brush);
    const bool radio = KindOf(w) == Kind::Radio;
    const bool leftText = (w->style & BS_LEFTTEXT) != 0;
    const int size = radio ? kRadioSize : kCheckBoxSize;
    const int boxLeft = leftText ? client.right - size : client.left;
    const int boxTop = client.top + (client.bottom - client.top - size) / 2;
    if (radio) PaintRadio(dc, boxLeft, boxTop, st.check != 0, st.pushed, Enabled(w));
    else PaintCheckBox(dc, boxLeft, boxTop, st.check, st.pushed, Enabled(w));

    if (w->text.empty()) return;
    const RECT text = leftText ? RECT{client.left, client.top, boxLeft - kTextGap, client.bottom}
                               : RECT{boxLeft + size + kTextGap, client.top, client.right, client.bottom};
    const UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    DrawCaption(dc, w->text, text, format, Enabled(w), false);
    if (st.focused) DrawCaptionFocus(dc, TextBox(dc, w->text, text, format), 1, 1, client);
}

// An etched frame (a grey line with a white one below right of it) with the text on its
// top edge. The inside is left alone: the controls it groups show through it.
void PaintGroup(Window* w, HDC dc, const RECT& client) {
    const HWND hwnd = HandleOf(w);
    const HBRUSH brush = ParentControlBrush(hwnd, dc, CTLCOLOR_BTN);
    if (FindWin(hwnd) != w) return;
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    const int top = client.top + tm.tmHeight / 2;
    const RECT grey{client.left, top, client.right - 1, client.bottom - 1};
    const RECT white{client.left + 1, top + 1, client.right, client.bottom};
    FrameRect(dc, &white, SysColorBrush(COLOR_BTNHIGHLIGHT));
    FrameRect(dc, &grey, SysColorBrush(COLOR_BTNSHADOW));
    if (w->text.empty()) return;
    const RECT area{client.left + 8, client.top, client.right - 8, client.top + tm.tmHeight};
    RECT text = TextBox(dc, w->text, area, DT_LEFT | DT_SINGLELINE);
    RECT behind{text.left - 2, text.top, text.right + 2, text.bottom};
    IntersectRect(&behind, &behind, &client);
    FillRect(dc, &behind, brush);
    DrawCaption(dc, w->text, area, DT_LEFT | DT_SINGLELINE, Enabled(w), false);
}

void SendDrawItem(Window* w, const ButtonState& st, HDC dc, const RECT& client, UINT action) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = w->id;
    item.itemAction = action;
    item.itemState = (st.pushed ? ODS_SELECTED : 0) | (st.focused ? ODS_FOCUS : 0) | (Enabled(w) ? 0 : ODS_DISABLED);
    item.hwndItem = HandleOf(w);
    item.hDC = dc;
    item.rcItem = client;
    if (const HWND parent = GetParent(HandleOf(w)))
        SendMessage(parent, WM_DRAWITEM, w->id, reinterpret_cast<LPARAM>(&item));
}

}  // namespace

void Paint(Window* w, HDC dc, UINT action) {
    const ButtonState st = StateOf(w);  // a copy: the parent's answers may destroy the button
    RECT client;
    GetClientRect(HandleOf(w), &client);
    const HGDIOBJ oldFont = SelectObject(dc, st.font ? HGDIOBJ(st.font) : GetStockObject(SYSTEM_FONT));
    switch (KindOf(w)) {
    case Kind::Push: PaintPush(w, st, dc, client); break;
    case Kind::Check:
    case Kind::Radio: PaintCheckOrRadio(w, st, dc, client); break;
    case Kind::Group: PaintGroup(w, dc, client); break;
    case Kind::OwnerDraw: SendDrawItem(w, st, dc, client, action); break;
    }
    if (oldFont) SelectObject(dc, oldFont);
}

void DrawNow(Window* w, UINT action) {
    if (!IsShownOnScreen(w)) return;
    const HWND hwnd = HandleOf(w);
    const HDC dc = GetDC(hwnd);
    if (!dc) return;
    Paint(w, dc, action);
    ReleaseDC(hwnd, dc);
}

void RepaintWhole(Window* w) {
    const HWND hwnd = HandleOf(w);
    const HWND parent = GetParent(hwnd);
    if (KindOf(w) == Kind::Group && parent) {
        // The old caption (or the frame's top line, in another font) lies where the group
        // box draws nothing now: the parent erases the box's area, then all in it repaints.
        RECT area;
        GetWindowRect(hwnd, &area);
        MapWindowPoints(HWND(), parent, reinterpret_cast<POINT*>(&area), 2);
        InvalidateRect(parent, &area, TRUE);
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateWindow(parent);
        return;
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
}

}  // namespace zq::user::button
