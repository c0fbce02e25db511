// The dialog class "#32770" and DefDlgProc: the dialog procedure first, then the defaults
// of a dialog window (the grey face, control colours, the default button, focus kept
// across deactivation).
#include "kernel/module.h"
#include "user/builtin_classes.h"
#include "user/dialog_internal.h"
#include "user/draw3d.h"

namespace zq::user {

DialogState* DialogStateOf(HWND dialog, bool create) {
    Window* w = FindWin(dialog);
    if (!w || !w->windowClass || w->windowClass->windowExtraBytes < DLGWINDOWEXTRA) return nullptr;
    if (!w->controlData && create && !w->destroying) w->controlData = new DialogState;
    return static_cast<DialogState*>(w->controlData);
}

int ScaleRounded(int a, int b, int c) {
    if (c == 0) return 0;
    long long product = static_cast<long long>(a) * b, divisor = c;
    if (divisor < 0) product = -product, divisor = -divisor;
    return static_cast<int>((product >= 0 ? product + divisor / 2 : product - divisor / 2) / divisor);
}

SIZE FontBaseUnits(HFONT font) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    HDC dc = GetDC(HWND());
    HGDIOBJ old = font ? SelectObject(dc, font) : HGDIOBJ();
    const int width = LOWORD(GetTextExtent(dc, kLetters, 52));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    if (old) SelectObject(dc, old);
    ReleaseDC(HWND(), dc);
    return {(width + 26) / 52, tm.tmHeight};
}

namespace {

// Messages whose answer is the dialog procedure's return value itself rather than
// DWL_MSGRESULT.
bool ReturnsValueDirectly(UINT message) {
    switch (message) {
    case WM_CTLCOLOR:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG: return true;
    default: return false;
    }
}

bool Usable(HWND dialog, HWND control) {
    const Window* c = FindWin(control);
    return c && !c->destroying && IsChild(dialog, control) && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED);
}

// Back to the control that had the focus, else the first tab stop; the dialog keeps the
// focus itself when it has no control to give it to. A procedure that sets the focus in
// WM_INITDIALOG activates the dialog on the way: the control it chose gets the focus next.
void RestoreFocus(HWND dialog, DialogState* s) {
    if (Usable(dialog, s->savedFocus)) {
        SetFocus(s->savedFocus);
        UpdateDefaultButton(dialog, s->savedFocus);
        return;
    }
    if (s->initializing) return;
    if (HWND first = GetNextDlgTabItem(dialog, HWND(), FALSE)) SetDialogFocus(dialog, first);
}

void SaveFocus(HWND dialog, DialogState* s) {
    const HWND focus = GetFocus();
    if (focus && IsChild(dialog, focus)) s->savedFocus = focus;
}

LRESULT EraseFace(HWND dialog, HDC dc) {
    auto brush = HBRUSH(static_cast<WORD>(
        SendMessage(dialog, WM_CTLCOLOR, static_cast<WPARAM>(dc), MAKELPARAM(dialog, CTLCOLOR_DLG))));
    if (!brush) brush = SysColorBrush(COLOR_BTNFACE);
    RECT box{};
    GetClipBox(dc, &box);
    FillRect(dc, &box, brush);
    return TRUE;
}

// The three-dimensional look: dialog faces, statics and buttons sit on the button face;
// edit fields and list boxes keep the window colours.
LRESULT ControlColour(HWND dialog, WPARAM wParam, LPARAM lParam) {
    switch (HIWORD(lParam)) {
    case CTLCOLOR_DLG:
    case CTLCOLOR_STATIC:
    case CTLCOLOR_BTN:
    case CTLCOLOR_MSGBOX: {
        const HDC dc(wParam);
        SetBkMode(dc, TRANSPARENT);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        return static_cast<LRESULT>(static_cast<WORD>(SysColorBrush(COLOR_BTNFACE)));
    }
    default: return DefWindowProc(dialog, WM_CTLCOLOR, wParam, lParam);
    }
}

// WM_CLOSE is the Cancel button's command, unless that button is there and disabled.
void Close(HWND dialog) {
    const HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
}

void NextControl(HWND dialog, WPARAM wParam, LPARAM lParam) {
    HWND target;
    if (LOWORD(lParam)) {
        target = HWND(wParam);
        if (!IsChild(dialog, target)) return;
    } else {
        target = GetNextDlgTabItem(dialog, DirectChildOf(dialog, GetFocus()), wParam != 0);
    }
    if (target) SetDialogFocus(dialog, target);
}

void FreeState(Window* w) {
    auto* s = static_cast<DialogState*>(w->controlData);
    w->controlData = nullptr;
    // A font the program set later with WM_SETFONT stays the program's.
    if (s->templateFont) DeleteObject(s->templateFont);
    delete s;
}

LRESULT Defaults(Window* w, DialogState* s, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND hwnd = HandleOf(w);
    switch (message) {
    case WM_ERASEBKGND: return EraseFace(hwnd, HDC(wParam));
    case WM_CTLCOLOR: return ControlColour(hwnd, wParam, lParam);
    case WM_CLOSE: Close(hwnd); return 0;
    case DM_GETDEFID: return s->defaultId ? MAKELRESULT(s->defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        s->defaultId = wParam;
        UpdateDefaultButton(hwnd, GetFocus());
        return TRUE;
    case WM_NEXTDLGCTL: NextControl(hwnd, wParam, lParam); return 0;
    case WM_ACTIVATE:
        if (wParam == WA_INACTIVE) SaveFocus(hwnd, s);
        else if (!(w->style & WS_MINIMIZE)) RestoreFocus(hwnd, s);
        return 0;
    case WM_SETFOCUS:
        if (!w->destroying) RestoreFocus(hwnd, s);
        return 0;
    case WM_SHOWWINDOW:
        if (!wParam) SaveFocus(hwnd, s);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SETFONT: s->font = HFONT(wParam); return 0;
    case WM_GETFONT: return static_cast<LRESULT>(static_cast<WORD>(s->font));
    case WM_INITDIALOG: return FALSE;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void RegisterDialogClass() {
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS | CS_SAVEBITS | CS_DBLCLKS;
    wc.lpfnWndProc = DefDlgProc;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hInstance = kernel::ProgramInstance();
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.lpszClassName = "#32770";
    RegisterClass(&wc);
}

}  // namespace zq::user

using namespace zq::user;

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = FindWin(dialog);
    DialogState* s = DialogStateOf(dialog, message != WM_NCDESTROY);
    if (!s) return DefWindowProc(dialog, message, wParam, lParam);

    if (s->proc) {
        SetWindowLong(dialog, DWL_MSGRESULT, 0);
        const BOOL handled = s->proc(dialog, message, wParam, lParam);
        if (FindWin(dialog) != w) return ReturnsValueDirectly(message) ? handled : 0;
        if (message == WM_NCDESTROY) {
            FreeState(w);
            return DefWindowProc(dialog, message, wParam, lParam);
        }
        if (ReturnsValueDirectly(message)) {
            if (handled) return handled;
        } else if (handled) {
            return GetWindowLong(dialog, DWL_MSGRESULT);
        }
        s = DialogStateOf(dialog);
        if (!s) return DefWindowProc(dialog, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        FreeState(w);
        return DefWindowProc(dialog, message, wParam, lParam);
    }
    return Defaults(w, s, message, wParam, lParam);
}
