// The dialog keyboard: IsDialogMessage with Tab, the arrows, Enter, Escape and mnemonics;
// the tab and group order of controls; the push button that shows as the default.
#include <string>
#include <vector>

#include "kernel/ansi_case.h"
#include "user/dialog_internal.h"
#include "user/internal.h"

namespace zq::user {
namespace {

// What a control asks of the dialog keyboard; `msg` is the keystroke when there is one.
LRESULT DialogCode(HWND control, const MSG* msg = nullptr) {
    return control ? SendMessage(control, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(msg)) : 0;
}

constexpr LRESULT kPushButton = DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON;
constexpr LRESULT kAnyButton = DLGC_BUTTON | kPushButton | DLGC_RADIOBUTTON;

// A control that can take the focus: its own style says shown and enabled (the dialog
// itself may still be hidden, while it is being made).
bool Reachable(const Window* c) {
    return c && !c->destroying && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED);
}

std::vector<HWND> Controls(const Window* dialog) {
    std::vector<HWND> out;
    for (const Window* c : dialog->children) out.push_back(HandleOf(c));
    return out;
}

// The controls of a dialog as they are now; none once the dialog is gone (any message sent
// on the way may have destroyed it).
std::vector<HWND> Controls(HWND dialog) {
    const Window* d = FindWin(dialog);
    return d ? Controls(d) : std::vector<HWND>();
}

int IndexOf(const std::vector<HWND>& controls, HWND control) {
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i] == control) return static_cast<int>(i);
    return -1;
}

int Wrap(int i, int n) { return ((i % n) + n) % n; }

// Presses a button as a click of the mouse does, so that it does what a click does
// (checks a radio button, toggles a check box, notifies its parent).
void Click(HWND button) {
    SendMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 0));
    if (IsWindow(button)) SendMessage(button, WM_LBUTTONUP, 0, MAKELPARAM(0, 0));
}

// The mnemonic of a text: the character after a single '&', upper-cased; 0 for none.
unsigned char Mnemonic(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&') return kernel::AnsiToUpperChar(static_cast<unsigned char>(text[i + 1]));
        ++i;  // "&&" is an ampersand
    }
    return 0;
}

std::string TextOf(HWND hwnd) {
    std::string text(static_cast<size_t>(GetWindowTextLength(hwnd)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowText(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

bool IsNoPrefixStatic(HWND hwnd) {
    char name[16];
    GetClassName(hwnd, name, sizeof name);
    return kernel::AnsiEqualNoCase(name, "STATIC") && (GetWindowLong(hwnd, GWL_STYLE) & SS_NOPREFIX);
}

// The control whose mnemonic is the key, searched from the one after the focus onwards,
// so that pressing it again goes on to the next control with the same mnemonic.
HWND FindMnemonic(HWND dialog, HWND from, unsigned char key) {
    const std::vector<HWND> controls = Controls(dialog);
    const int n = static_cast<int>(controls.size());
    const int start = IndexOf(controls, from);
    for (int step = 1; step <= n; ++step) {
        const HWND c = controls[static_cast<size_t>(Wrap(start + step, n))];
        if (!Reachable(FindWin(c)) || IsNoPrefixStatic(c)) continue;
        if (Mnemonic(TextOf(c)) == key) return c;
    }
    return HWND();
}

// A label's mnemonic belongs to the control that follows it.
HWND ControlAfterLabel(HWND dialog, HWND label) {
    const std::vector<HWND> controls = Controls(dialog);
    const int n = static_cast<int>(controls.size());
    const int start = IndexOf(controls, label);
    for (int step = 1; step < n; ++step) {
        const HWND c = controls[static_cast<size_t>(Wrap(start + step, n))];
        if (Reachable(FindWin(c)) && !(DialogCode(c) & DLGC_STATIC)) return c;
    }
    return HWND();
}

bool HandleMnemonic(HWND dialog, HWND focusChild, BYTE character) {
    const unsigned char key = kernel::AnsiToUpperChar(character);
    if (key <= ' ') return false;
    HWND target = FindMnemonic(dialog, focusChild, key);
    if (!target) return false;
    LRESULT code = DialogCode(target);
    if (code & DLGC_STATIC) {
        target = ControlAfterLabel(dialog, target);
        if (target) SetDialogFocus(dialog, target);
        return true;
    }
    SetDialogFocus(dialog, target);
    if ((code & kAnyButton) && IsWindow(target)) Click(target);
    return true;
}

// Enter: the focused push button, else the default button (IDOK when there is none).
void PressDefault(HWND dialog, HWND focusChild) {
    WORD id = IDOK;
    if (focusChild && (DialogCode(focusChild) & DLGC_DEFPUSHBUTTON)) {
        id = static_cast<WORD>(GetDlgCtrlID(focusChild));
    } else {
        const LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
        if (HIWORD(def) == DC_HASDEFID) id = LOWORD(def);
    }
    const HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, id, MAKELPARAM(button, BN_CLICKED));
}

void PressCancel(HWND dialog) {
    const HWND button = GetDlgItem(dialog, IDCANCEL);
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(button, BN_CLICKED));
}

void MoveInGroup(HWND dialog, HWND focusChild, bool previous) {
    const HWND next = GetNextDlgGroupItem(dialog, focusChild, previous);
    if (!next || next == focusChild) return;
    SetDialogFocus(dialog, next);
    // An automatic radio button may have checked itself as the keyboard focused it.
    if (IsWindow(next) && (DialogCode(next) & DLGC_RADIOBUTTON) && !SendMessage(next, BM_GETCHECK, 0, 0))
        Click(next);
}

// The first control of the group a control belongs to.
HWND GroupStart(HWND dialog, HWND control) {
    const std::vector<HWND> controls = Controls(dialog);
    for (int i = IndexOf(controls, control); i >= 0; --i) {
        const Window* w = FindWin(controls[static_cast<size_t>(i)]);
        if (i == 0 || (w && (w->style & WS_GROUP))) return controls[static_cast<size_t>(i)];
    }
    return HWND();
}

// The next tab stop, a group of radio buttons counting as one: from a radio button the
// others of its group are passed over even when they are tab stops themselves.
HWND NextTabStop(HWND dialog, HWND from, bool back) {
    HWND next = GetNextDlgTabItem(dialog, from, back ? TRUE : FALSE);
    if (!from || !(DialogCode(from) & DLGC_RADIOBUTTON)) return next;
    const HWND group = GroupStart(dialog, from);
    const size_t count = Controls(dialog).size();
    for (size_t guard = 0; next && next != from && guard < count; ++guard) {
        if (!(DialogCode(next) & DLGC_RADIOBUTTON) || GroupStart(dialog, next) != group) return next;
        next = GetNextDlgTabItem(dialog, next, back ? TRUE : FALSE);
    }
    return next;
}

// Tabbing into a group of radio buttons lands on the one that is checked, so that the
// choice is not changed by merely passing through.
HWND CheckedInGroup(HWND dialog, HWND control) {
    if (!(DialogCode(control) & DLGC_RADIOBUTTON) || SendMessage(control, BM_GETCHECK, 0, 0)) return control;
    for (HWND c = GetNextDlgGroupItem(dialog, control, FALSE); c && c != control;
         c = GetNextDlgGroupItem(dialog, c, FALSE))
        if ((DialogCode(c) & DLGC_RADIOBUTTON) && SendMessage(c, BM_GETCHECK, 0, 0)) return c;
    return control;
}

// The keys the dialog takes for itself; false leaves the message to its window.
bool HandleKey(HWND dialog, const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_CHAR && msg.message != WM_SYSCHAR) return false;
    // The window the key was sent to says whether it wants it; the moves start from where the
    // focus is now (keys already queued may have been sent before it moved).
    const LRESULT code = DialogCode(msg.hwnd, &msg);
    if (code & DLGC_WANTMESSAGE) return false;
    HWND focusChild = DirectChildOf(dialog, GetFocus());
    if (!focusChild) focusChild = DirectChildOf(dialog, msg.hwnd);
    switch (msg.message) {
    case WM_KEYDOWN:
        switch (msg.wParam) {
        case VK_TAB: {
            if (code & DLGC_WANTTAB) return false;
            const bool back = GetKeyState(VK_SHIFT) < 0;
            if (HWND next = NextTabStop(dialog, focusChild, back)) SetDialogFocus(dialog, CheckedInGroup(dialog, next));
            return true;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (code & DLGC_WANTARROWS) return false;
            if (focusChild) MoveInGroup(dialog, focusChild, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
            return true;
        case VK_RETURN: PressDefault(dialog, focusChild); return true;
        case VK_ESCAPE: PressCancel(dialog); return true;
        default: return false;
        }
    case WM_CHAR:
        if (code & DLGC_WANTCHARS) return false;
        return HandleMnemonic(dialog, focusChild, static_cast<BYTE>(msg.wParam));
    case WM_SYSCHAR: return HandleMnemonic(dialog, focusChild, static_cast<BYTE>(msg.wParam));
    default: return false;
    }
}

}  // namespace

HWND DirectChildOf(HWND dialog, HWND hwnd) {
    const Window* d = FindWin(dialog);
    for (Window* w = FindWin(hwnd); w && d; w = w->parent)
        if (w->parent == d) return HandleOf(w);
    return HWND();
}

void UpdateDefaultButton(HWND dialog, HWND focus) {
    const Window* d = FindWin(dialog);
    if (!d) return;
    const DialogState* s = DialogStateOf(dialog);
    const HWND focusChild = DirectChildOf(dialog, focus);
    HWND wanted = (DialogCode(focusChild) & kPushButton) ? focusChild : HWND();
    if (!wanted && s && s->defaultId) wanted = GetDlgItem(dialog, s->defaultId);
    for (HWND c : Controls(d)) {
        if (!IsWindow(c)) continue;
        const LRESULT code = DialogCode(c);
        const DWORD rest = static_cast<DWORD>(GetWindowLong(c, GWL_STYLE)) & 0xFFF0;
        if (c == wanted && (code & DLGC_UNDEFPUSHBUTTON))
            SendMessage(c, BM_SETSTYLE, static_cast<WPARAM>(rest | BS_DEFPUSHBUTTON), TRUE);
        else if (c != wanted && (code & DLGC_DEFPUSHBUTTON))
            SendMessage(c, BM_SETSTYLE, static_cast<WPARAM>(rest | BS_PUSHBUTTON), TRUE);
    }
}

void SetDialogFocus(HWND dialog, HWND control) {
    if (!IsChild(dialog, control)) return;
    if (DialogCode(control) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, -1));
    if (!IsWindow(control)) return;
    // A dialog still hidden keeps the control for when it is first activated, rather than
    // being activated while nobody can see it.
    const Window* d = FindWin(dialog);
    if (d->child() || IsWindowVisible(dialog) || GetActiveWindow() == dialog) {
        SetFocus(control);
    } else if (DialogState* s = DialogStateOf(dialog)) {
        s->savedFocus = control;
    }
    UpdateDefaultButton(dialog, control);
}

}  // namespace zq::user

using namespace zq::user;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    const Window* d = FindWin(dialog);
    if (!d || d->children.empty()) return HWND();
    const std::vector<HWND> controls = Controls(d);
    const int n = static_cast<int>(controls.size());
    const HWND from = DirectChildOf(dialog, control);
    // Without a control the search starts before the first (or after the last).
    const int start = from ? IndexOf(controls, from) : (previous ? n : -1);
    for (int step = 1; step <= n; ++step) {
        const HWND c = controls[static_cast<size_t>(Wrap(previous ? start - step : start + step, n))];
        const Window* w = FindWin(c);
        if (Reachable(w) && (w->style & WS_TABSTOP)) return c;
    }
    return from;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    const Window* d = FindWin(dialog);
    const HWND from = DirectChildOf(dialog, control);
    if (!d || !from) return HWND();
    const std::vector<HWND> controls = Controls(d);
    const int at = IndexOf(controls, from);
    // The group runs from the control with WS_GROUP at or before this one to the control
    // before the next WS_GROUP.
    auto startsGroup = [&](int i) {
        const Window* w = FindWin(controls[static_cast<size_t>(i)]);
        return w && (w->style & WS_GROUP);
    };
    int first = at;
    while (first > 0 && !startsGroup(first)) --first;
    int end = at + 1;
    while (end < static_cast<int>(controls.size()) && !startsGroup(end)) ++end;
    const int size = end - first;
    for (int step = 1; step < size; ++step) {
        const int offset = Wrap(at - first + (previous ? -step : step), size);
        const HWND c = controls[static_cast<size_t>(first + offset)];
        if (Reachable(FindWin(c))) return c;
    }
    return from;
}

BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
    if (!msg || !FindWin(dialog)) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    const HWND before = GetFocus();
    if (!HandleKey(dialog, *msg)) {
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    // A click, or the procedure acting on a command (SetFocus to a field it found wrong),
    // may have moved the focus onto a push button or off one.
    const HWND after = GetFocus();
    if (after != before && IsWindow(dialog) && IsChild(dialog, after)) UpdateDefaultButton(dialog, after);
    return TRUE;
}
