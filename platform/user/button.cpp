// The "BUTTON" class: push buttons, check boxes, radio buttons, group boxes and owner-drawn
// buttons, their mouse and Space-bar behaviour, check states and notifications.
//
// A button redraws a change of its pushed, focus or check state at once through its own
// DC, as Windows does (an owner-drawn button gets WM_DRAWITEM with ODA_SELECT or
// ODA_FOCUS then); changes of text, font, style and enabling repaint it whole.
#include <vector>

#include "kernel/module.h"
#include "user/builtin_classes.h"
#include "user/draw3d.h"
#include "user/window.h"

namespace zq::user {
namespace {

enum class Kind { Push, Check, Radio, Group, OwnerDraw };

struct ButtonState {
    UINT check = 0;  // 0 unchecked, 1 checked, 2 indeterminate (three-state boxes)
    bool pushed = false;
    bool focused = false;
    bool mouseDown = false;   // the left button was pressed on it: it holds the capture
    bool spaceDown = false;   // the Space bar was pressed on it
    bool takingFocus = false;  // a press is giving it the focus: no selecting on WM_SETFOCUS
    HFONT font;               // NULL: the system font
};

constexpr int kCheckBoxSize = 13;
constexpr int kRadioSize = 12;
constexpr int kTextGap = 4;  // between the box and its text

UINT TypeOf(const Window* w) { return w->style & 0x0F; }

Kind KindOf(const Window* w) {
    switch (TypeOf(w)) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: return Kind::Check;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return Kind::Radio;
    case BS_GROUPBOX: return Kind::Group;
    case BS_OWNERDRAW: return Kind::OwnerDraw;
    default: return Kind::Push;  // BS_PUSHBUTTON, BS_DEFPUSHBUTTON, BS_USERBUTTON
    }
}

bool IsThreeState(const Window* w) { return TypeOf(w) == BS_3STATE || TypeOf(w) == BS_AUTO3STATE; }

ButtonState& StateOf(Window* w) {
    if (!w->controlData) w->controlData = new ButtonState;
    return *static_cast<ButtonState*>(w->controlData);
}

LRESULT DialogCode(const Window* w) {
    switch (KindOf(w)) {
    case Kind::Push:
        return DLGC_BUTTON | (TypeOf(w) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case Kind::Radio: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case Kind::Group: return DLGC_STATIC;
    case Kind::Check:
    case Kind::OwnerDraw: break;
    }
    return DLGC_BUTTON;
}

// ---- drawing

// The brush and text colour the parent gives for this control's DC; DefWindowProc's
// when it gives none.
HBRUSH ParentColours(HWND hwnd, HDC dc, int type) {
    const HWND parent = GetParent(hwnd);
    const LPARAM which = MAKELPARAM(static_cast<WORD>(hwnd), type);
    LRESULT answer = parent ? SendMessage(parent, WM_CTLCOLOR, static_cast<WPARAM>(dc), which) : 0;
    if (!answer && parent) answer = DefWindowProc(parent, WM_CTLCOLOR, static_cast<WPARAM>(dc), which);
    if (answer) return HBRUSH(static_cast<uint16_t>(answer));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    return SysColorBrush(COLOR_WINDOW);
}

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

void PaintPush(Window* w, const ButtonState& st, HDC dc, const RECT& client) {
    const RECT inside = DrawPushButtonFace(dc, client, st.pushed, TypeOf(w) == BS_DEFPUSHBUTTON);
    if (w->text.empty()) return;
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawCaption(dc, w->text, inside, format, !(w->style & WS_DISABLED), true);
    if (st.focused) DrawCaptionFocus(dc, TextBox(dc, w->text, inside, format), 2, 0, inside);
}

void Pixel(HDC dc, int x, int y, int colorIndex) { SetPixel(dc, x, y, GetSysColor(colorIndex)); }

// The check mark of the three-dimensional look, a tick, 7 x 7 in the box's 9 x 9 inside.
constexpr const char* kTick[] = {
    "......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#....",
};

void PaintCheckBox(HDC dc, int left, int top, UINT check, bool pushed, bool enabled) {
    const RECT box{left, top, left + kCheckBoxSize, top + kCheckBoxSize};
    RECT inside = DrawSunkenBorder(dc, box);
    const bool grey = pushed || !enabled || check == 2;
    FillRect(dc, &inside, SysColorBrush(grey ? COLOR_BTNFACE : COLOR_WINDOW));
    if (check == 0) return;
    const int colour = check == 2 || !enabled ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            if (kTick[y][x] == '#') Pixel(dc, inside.left + 1 + x, inside.top + 1 + y, colour);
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
    const HBRUSH brush = ParentColours(hwnd, dc, CTLCOLOR_BTN);
    if (FindWin(hwnd) != w) return;
    FillRect(dc, &client, brush);
    const bool radio = KindOf(w) == Kind::Radio;
    const bool enabled = !(w->style & WS_DISABLED);
    const bool leftText = (w->style & BS_LEFTTEXT) != 0;
    const int size = radio ? kRadioSize : kCheckBoxSize;
    const int boxLeft = leftText ? client.right - size : client.left;
    const int boxTop = client.top + (client.bottom - client.top - size) / 2;
    if (radio) PaintRadio(dc, boxLeft, boxTop, st.check != 0, st.pushed, enabled);
    else PaintCheckBox(dc, boxLeft, boxTop, st.check, st.pushed, enabled);

    if (w->text.empty()) return;
    const RECT text = leftText ? RECT{client.left, client.top, boxLeft - kTextGap, client.bottom}
                               : RECT{boxLeft + size + kTextGap, client.top, client.right, client.bottom};
    const UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    DrawCaption(dc, w->text, text, format, enabled, false);
    if (st.focused) DrawCaptionFocus(dc, TextBox(dc, w->text, text, format), 1, 1, client);
}

// An etched frame (a grey line with a white one below right of it) with the text on its
// top edge. The inside is left alone: the controls it groups show through it.
void PaintGroup(Window* w, HDC dc, const RECT& client) {
    const HWND hwnd = HandleOf(w);
    const HBRUSH brush = ParentColours(hwnd, dc, CTLCOLOR_BTN);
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
    DrawCaption(dc, w->text, area, DT_LEFT | DT_SINGLELINE, !(w->style & WS_DISABLED), false);
}

void SendDrawItem(Window* w, const ButtonState& st, HDC dc, const RECT& client, UINT action) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = w->id;
    item.itemAction = action;
    item.itemState = (st.pushed ? ODS_SELECTED : 0) | (st.focused ? ODS_FOCUS : 0) |
                     ((w->style & WS_DISABLED) ? ODS_DISABLED : 0);
    item.hwndItem = HandleOf(w);
    item.hDC = dc;
    item.rcItem = client;
    if (const HWND parent = GetParent(HandleOf(w)))
        SendMessage(parent, WM_DRAWITEM, w->id, reinterpret_cast<LPARAM>(&item));
}

// Draws the whole button; `action` is what an owner-drawn one is told has changed.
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

// A change of state shown at once.
void DrawNow(Window* w, UINT action) {
    if (!IsShownOnScreen(w)) return;
    const HWND hwnd = HandleOf(w);
    const HDC dc = GetDC(hwnd);
    if (!dc) return;
    Paint(w, dc, action);
    ReleaseDC(hwnd, dc);
}

void Repaint(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
}

// ---- behaviour

void Notify(Window* w, WORD code) {
    const HWND hwnd = HandleOf(w);
    if (const HWND parent = GetParent(hwnd))
        SendMessage(parent, WM_COMMAND, w->id, MAKELPARAM(static_cast<WORD>(hwnd), code));
}

void SetPushed(Window* w, bool pushed) {
    if (KindOf(w) == Kind::Group) return;
    ButtonState& st = StateOf(w);
    if (st.pushed == pushed) return;
    st.pushed = pushed;
    DrawNow(w, ODA_SELECT);
}

void SetCheck(Window* w, UINT check) {
    const Kind kind = KindOf(w);
    if (kind != Kind::Check && kind != Kind::Radio) return;  // the others have no check state
    if (check > 1) check = IsThreeState(w) ? 2 : 1;
    ButtonState& st = StateOf(w);
    if (st.check == check) return;
    st.check = check;
    DrawNow(w, ODA_DRAWENTIRE);
}

// The siblings in the radio button's group: from the nearest WS_GROUP at or before it to
// the one before the next WS_GROUP after it, in z-order (the dialog's tab order).
std::vector<HWND> GroupOf(const Window* w) {
    std::vector<HWND> group;
    const Window* parent = w->parent;
    if (!parent) return group;
    const auto& siblings = parent->children;
    size_t at = 0;
    while (at < siblings.size() && siblings[at] != w) ++at;
    if (at == siblings.size()) return group;
    size_t first = at;
    while (first > 0 && !(siblings[first]->style & WS_GROUP)) --first;
    for (size_t i = first; i < siblings.size(); ++i) {
        if (i > first && (siblings[i]->style & WS_GROUP)) break;
        if (siblings[i] != w) group.push_back(HandleOf(siblings[i]));
    }
    return group;
}

// What a click does before BN_CLICKED: automatic buttons change their own check state; an
// automatic radio button clears every other radio button of its group.
void Click(Window* w) {
    const HWND hwnd = HandleOf(w);
    switch (TypeOf(w)) {
    case BS_AUTOCHECKBOX: SetCheck(w, StateOf(w).check ? 0 : 1); break;
    case BS_AUTO3STATE: SetCheck(w, (StateOf(w).check + 1) % 3); break;
    case BS_AUTORADIOBUTTON:
        for (HWND other : GroupOf(w))
            if (FindWin(other) && (SendMessage(other, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
                SendMessage(other, BM_SETCHECK, 0, 0);
        if (FindWin(hwnd) != w) return;
        SetCheck(w, 1);
        break;
    default: break;
    }
    if (FindWin(hwnd) == w) Notify(w, BN_CLICKED);
}

// Ends a press without a click (focus lost, capture cancelled, disabled).
void CancelPress(Window* w) {
    const HWND hwnd = HandleOf(w);
    ButtonState& st = StateOf(w);
    const bool hadCapture = st.mouseDown;
    st.mouseDown = st.spaceDown = false;
    SetPushed(w, false);
    if (hadCapture && GetCapture() == hwnd) ReleaseCapture();
}

bool InClient(HWND hwnd, LPARAM lParam) {
    RECT client;
    GetClientRect(hwnd, &client);
    const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    return PtInRect(&client, p);
}

void MouseDown(Window* w) {
    const HWND hwnd = HandleOf(w);
    if (KindOf(w) == Kind::Group) return;
    StateOf(w).takingFocus = true;
    SetFocus(hwnd);
    if (FindWin(hwnd) != w) return;
    ButtonState& st = StateOf(w);
    st.takingFocus = false;
    SetCapture(hwnd);
    st.mouseDown = true;
    st.spaceDown = false;
    SetPushed(w, true);
}

void MouseUp(Window* w, LPARAM lParam) {
    ButtonState& st = StateOf(w);
    if (!st.mouseDown) return;
    const HWND hwnd = HandleOf(w);
    st.mouseDown = false;
    SetPushed(w, false);
    if (FindWin(hwnd) != w) return;
    if (GetCapture() == hwnd) ReleaseCapture();
    if (FindWin(hwnd) == w && InClient(hwnd, lParam)) Click(w);
}

void Focus(Window* w, bool focused) {
    const HWND hwnd = HandleOf(w);
    if (!focused && (StateOf(w).mouseDown || StateOf(w).spaceDown)) {
        CancelPress(w);
        if (FindWin(hwnd) != w) return;
    }
    ButtonState& st = StateOf(w);
    st.focused = focused;
    DrawNow(w, ODA_FOCUS);
    // An automatic radio button that the keyboard moves to selects itself.
    if (focused && FindWin(hwnd) == w && TypeOf(w) == BS_AUTORADIOBUTTON && !StateOf(w).takingFocus &&
        StateOf(w).check == 0)
        Click(w);
}

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = FindWin(hwnd);
    if (!w) return 0;
    switch (message) {
    case WM_NCCREATE:
        StateOf(w);
        break;
    case WM_NCDESTROY:
        delete static_cast<ButtonState*>(w->controlData);
        w->controlData = nullptr;
        break;
    case WM_NCHITTEST:
        // A group box lies over the controls it groups: clicks go through to them.
        if (KindOf(w) == Kind::Group) return HTTRANSPARENT;
        break;
    case WM_GETDLGCODE: return DialogCode(w);
    case WM_ERASEBKGND: return 1;  // WM_PAINT draws all a button shows
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(hwnd, &ps)) {
            Paint(w, dc, ODA_DRAWENTIRE);
            EndPaint(hwnd, &ps);
        }
        return 0;
    }
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
        if (FindWin(hwnd) == w) Repaint(hwnd);
        return result;
    }
    case WM_SETFONT:
        StateOf(w).font = HFONT(wParam);
        if (LOWORD(lParam)) Repaint(hwnd);
        return 0;
    case WM_GETFONT: return static_cast<uint16_t>(StateOf(w).font);
    case WM_ENABLE:
        if (!wParam) CancelPress(w);
        if (FindWin(hwnd) == w) Repaint(hwnd);
        return 0;
    case WM_SETFOCUS: Focus(w, true); return 0;
    case WM_KILLFOCUS: Focus(w, false); return 0;
    case WM_CANCELMODE:
        CancelPress(w);
        return 0;
    case WM_LBUTTONDBLCLK:
        // Radio and owner-drawn buttons tell their parent; the others take it as a press.
        if (KindOf(w) == Kind::Radio || KindOf(w) == Kind::OwnerDraw) {
            Notify(w, BN_DOUBLECLICKED);
            return 0;
        }
        MouseDown(w);
        return 0;
    case WM_LBUTTONDOWN: MouseDown(w); return 0;
    case WM_MOUSEMOVE:
        if (StateOf(w).mouseDown) SetPushed(w, InClient(hwnd, lParam));
        return 0;
    case WM_LBUTTONUP: MouseUp(w, lParam); return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && KindOf(w) != Kind::Group && !StateOf(w).mouseDown && !StateOf(w).pushed) {
            StateOf(w).spaceDown = true;
            SetPushed(w, true);
            return 0;
        }
        break;
    case WM_KEYUP:
        if (wParam == VK_SPACE && StateOf(w).spaceDown) {
            ButtonState& st = StateOf(w);
            st.spaceDown = false;
            const bool wasPushed = st.pushed;
            SetPushed(w, false);
            if (wasPushed && FindWin(hwnd) == w) Click(w);
            return 0;
        }
        break;
    case BM_GETCHECK: return StateOf(w).check;
    case BM_SETCHECK: SetCheck(w, wParam); return 0;
    case BM_GETSTATE: {
        const ButtonState& st = StateOf(w);
        return st.check | (st.pushed ? 0x0004 : 0) | (st.focused ? 0x0008 : 0);
    }
    case BM_SETSTATE: SetPushed(w, wParam != 0); return 0;
    case BM_SETSTYLE:
        w->style = (w->style & ~0x0FUL) | (wParam & 0x0F);
        if (LOWORD(lParam)) Repaint(hwnd);
        return 0;
    default: break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterButtonClass() {
    WNDCLASS wc{};
    // Redrawn whole when resized: captions are centred.
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ButtonProc;
    wc.hInstance = kernel::ProgramInstance();
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.lpszClassName = "BUTTON";
    RegisterClass(&wc);
}

}  // namespace zq::user
