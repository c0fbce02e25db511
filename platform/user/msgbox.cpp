// MessageBox: a modal dialog made in memory with the icon, the word-wrapped text and the
// buttons of the box's type, laid out in pixels when it starts.
#include <algorithm>
#include <string>
#include <vector>

#include "user/dialog_internal.h"

namespace zq::user {
namespace {

constexpr int kIconId = 20;
constexpr int kTextId = 0xFFFF;

struct ButtonSpec {
    int id;
    const char* caption;
};

std::vector<ButtonSpec> ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
    }
}

LPCSTR IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
    }
}

// What the box's procedure needs when it lays itself out.
struct BoxSpec {
    const char* text;
    const char* caption;
    UINT type;
    std::vector<ButtonSpec> buttons;
    HICON icon;
};

SIZE TextExtent(HDC dc, const char* text) {
    SIZE size{};
    GetTextExtentPoint(dc, text, lstrlen(text), &size);
    return size;
}

void Place(HWND dialog, int id, int x, int y, int cx, int cy) {
    if (const HWND control = GetDlgItem(dialog, id)) MoveWindow(control, x, y, cx, cy, FALSE);
}

// The box in the system font: a margin of two character widths, the icon at the top left,
// the text beside it (centred on the icon when shorter), the buttons in a row centred
// below; the text wraps at about two thirds of the screen's width.
void Layout(HWND dialog, const BoxSpec& spec) {
    const DWORD units = GetDialogBaseUnits();
    const int charWidth = LOWORD(units), charHeight = HIWORD(units);
    const int margin = 2 * charWidth;
    const int iconSize = GetSystemMetrics(SM_CXICON);
    const int iconSpace = spec.icon ? iconSize + margin : 0;

    HDC dc = GetDC(dialog);
    const int widest = GetSystemMetrics(SM_CXSCREEN) * 2 / 3 - 2 * margin - iconSpace;
    RECT text{0, 0, std::max(widest, charWidth * 8), 0};
    DrawText(dc, spec.text, -1, &text, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    int buttonWidth = 10 * charWidth;
    for (const ButtonSpec& b : spec.buttons) buttonWidth = std::max(buttonWidth, TextExtent(dc, b.caption).cx + 4 * charWidth);
    const int captionWidth = TextExtent(dc, spec.caption).cx + GetSystemMetrics(SM_CXSIZE) + 2 * margin;
    ReleaseDC(dialog, dc);

    const int buttonHeight = charHeight + charHeight / 2 + 2;
    const int gap = charWidth * 2;
    const int count = static_cast<int>(spec.buttons.size());
    const int rowWidth = count * buttonWidth + (count - 1) * gap;
    const int textHeight = std::max<int>(text.bottom, charHeight);
    const int contentHeight = spec.icon ? std::max(textHeight, iconSize) : textHeight;
    const int clientWidth = std::max({iconSpace + text.right, rowWidth, captionWidth}) + 2 * margin;
    const int clientHeight = margin + contentHeight + margin + buttonHeight + margin * 3 / 4;

    if (spec.icon) Place(dialog, kIconId, margin, margin + (contentHeight - iconSize) / 2, iconSize, iconSize);
    Place(dialog, kTextId, margin + iconSpace, margin + (contentHeight - textHeight) / 2, text.right, textHeight);
    const int rowTop = margin + contentHeight + margin;
    int x = (clientWidth - rowWidth) / 2;
    for (const ButtonSpec& b : spec.buttons) {
        Place(dialog, b.id, x, rowTop, buttonWidth, buttonHeight);
        x += buttonWidth + gap;
    }

    // Centred on the screen.
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLong(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLong(dialog, GWL_EXSTYLE)));
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    MoveWindow(dialog, (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
               width, height, FALSE);
}

BOOL MessageBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        const auto& spec = *reinterpret_cast<const BoxSpec*>(lParam);
        if (spec.icon) SendDlgItemMessage(dialog, kIconId, STM_SETICON, static_cast<WPARAM>(spec.icon), 0);
        Layout(dialog, spec);
        MessageBeep(spec.type & MB_ICONMASK);
        const size_t which = std::min<size_t>((spec.type & MB_DEFMASK) >> 8, spec.buttons.size() - 1);
        SetDialogFocus(dialog, GetDlgItem(dialog, spec.buttons[which].id));
        return FALSE;
    }
    case WM_COMMAND: {
        const int id = wParam;
        if (id == IDCANCEL && !GetDlgItem(dialog, IDCANCEL)) {
            // Without a Cancel button Escape does nothing, except in a box with only OK.
            if (GetDlgItem(dialog, IDOK)) EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (id >= IDOK && id <= IDNO && GetDlgItem(dialog, id)) EndDialog(dialog, id);
        return TRUE;
    }
    default: return FALSE;
    }
}

std::vector<uint8_t> BoxTemplate(const BoxSpec& spec) {
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    if ((spec.type & MB_MODEMASK) == MB_SYSTEMMODAL) style |= DS_SYSMODAL;
    DialogTemplateWriter t(style, 0, 0, 0, 0, spec.caption);
    if (spec.icon) t.Item(0x82, WS_CHILD | WS_VISIBLE | SS_ICON, 0, 0, 0, 0, kIconId, "");
    t.Item(0x82, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, kTextId, spec.text);
    const size_t defaultButton = std::min<size_t>((spec.type & MB_DEFMASK) >> 8, spec.buttons.size() - 1);
    for (size_t i = 0; i < spec.buttons.size(); ++i) {
        DWORD buttonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        if (i == 0) buttonStyle |= WS_GROUP;
        t.Item(0x80, buttonStyle, 0, 0, 0, 0, spec.buttons[i].id, spec.buttons[i].caption);
    }
    return t.Bytes();
}

}  // namespace
}  // namespace zq::user

using namespace zq::user;

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    if (owner && !IsWindow(owner)) owner = HWND();
    BoxSpec spec{text ? text : "", caption ? caption : "Error", type, ButtonsOf(type), HICON()};
    if (LPCSTR icon = IconOf(type)) spec.icon = LoadIcon(HINSTANCE(), icon);
    const std::vector<uint8_t> bytes = BoxTemplate(spec);
    const HWND box = CreateDialogFromTemplate(HINSTANCE(), bytes.data(), bytes.size(), owner, MessageBoxProc,
                                              reinterpret_cast<LPARAM>(&spec), true);
    if (!box) return 0;
    const bool taskModal = !owner && (type & MB_MODEMASK) == MB_TASKMODAL;
    return RunModalDialog(box, owner, taskModal);
}
