// The "BUTTON" class: push buttons, check boxes, radio buttons, group boxes and owner-drawn
// buttons, their mouse and Space-bar behaviour, check states and notifications (what each
// kind draws is in button_paint.cpp).
//
// A button redraws a change of its pushed, focus or check state at once through its own
// DC, as Windows does (an owner-drawn button gets WM_DRAWITEM with ODA_SELECT or
// ODA_FOCUS then); changes of text, font, style and enabling repaint it whole.
#include <vector>

#include "kernel/module.h"
#include "user/builtin_classes.h"
#include "user/button_internal.h"

namespace zq::user::button {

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

ButtonState& StateOf(Window* w) {
    if (!w->controlData) w->controlData = new ButtonState;
    return *static_cast<ButtonState*>(w->controlData);
}

namespace {

bool IsThreeState(const Window* w) { return TypeOf(w) == BS_3STATE || TypeOf(w) == BS_AUTO3STATE; }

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
        if (FindWin(hwnd) == w) RepaintWhole(w);
        return result;
    }
    case WM_SETFONT:
        StateOf(w).font = HFONT(wParam);
        if (LOWORD(lParam)) RepaintWhole(w);
        return 0;
    case WM_GETFONT: return static_cast<uint16_t>(StateOf(w).font);
    case WM_ENABLE:
        if (!wParam) CancelPress(w);
        if (FindWin(hwnd) == w) RepaintWhole(w);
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
        // The word parameter is the button's style, the window styles above it stay.
        w->style = (w->style & 0xFFFF0000UL) | wParam;
        if (LOWORD(lParam)) RepaintWhole(w);
        return 0;
    default: break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace
}  // namespace zq::user::button

namespace zq::user {

void RegisterButtonClass() {
    WNDCLASS wc{};
    // Redrawn whole when resized: captions are centred.
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = button::ButtonProc;
    wc.hInstance = kernel::ProgramInstance();
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.lpszClassName = "BUTTON";
    RegisterClass(&wc);
}

}  // namespace zq::user
