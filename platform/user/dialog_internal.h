// What the dialog manager's files (dialog.cpp, dialog_create.cpp, dialog_nav.cpp,
// dialog_items.cpp, msgbox.cpp) share: the state of a dialog window, the modal loop, the
// focus rules, and a writer of dialog templates in the 16-bit layout.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "user/window.h"

namespace zq::user {

// Where a modal loop learns that EndDialog was called; it outlives the dialog window, which
// anyone may destroy while the loop runs.
struct ModalRun {
    bool ended = false;
    int result = 0;
};

// The dialog manager's record of a dialog window, kept in the window's `controlData`.
struct DialogState {
    DLGPROC proc = nullptr;
    HFONT font;              // WM_GETFONT's answer; NULL: the system font
    HFONT templateFont;      // made from the template, deleted with the dialog
    SIZE baseUnits{0, 0};    // horizontal and vertical dialog base units, in pixels
    HWND savedFocus;         // the control that had the focus when the dialog was deactivated
    WORD defaultId = 0;      // DM_SETDEFID's button; 0 when the dialog has none
    bool initializing = false;  // WM_INITDIALOG is under way
    bool ended = false;      // EndDialog was called
    int result = 0;
    ModalRun* run = nullptr;  // the modal loop running the dialog, if any
};

// ---- dialog.cpp
// A window is run by the dialog manager when its class leaves room for the dialog's extra
// bytes (DLGWINDOWEXTRA), as "#32770" and a program's own dialog classes do. The state is
// made on first use, and freed on WM_NCDESTROY by DefDlgProc.
DialogState* DialogStateOf(HWND dialog, bool create = false);

// The base units of a font (the system font for NULL): the average width of the letters
// A-Z and a-z, rounded, and the cell height.
SIZE FontBaseUnits(HFONT font);
// a * b / c rounded half away from zero, as the dialog unit conversions use it.
int ScaleRounded(int a, int b, int c);

// ---- dialog_create.cpp
// Makes a dialog of a template in the 16-bit layout (the DIALOG resource): the window, its
// font and controls, then WM_INITDIALOG and its focus rule. A modeless dialog is shown when
// its template says WS_VISIBLE; a modal one is left for RunModalDialog to show. NULL when
// the template is malformed or the window or any control cannot be created.
HWND CreateDialogFromTemplate(HINSTANCE instance, const uint8_t* data, size_t size, HWND owner, DLGPROC proc,
                              LPARAM param, bool modal);
// The modal loop of a dialog made by CreateDialogFromTemplate: the owner disabled while it
// runs, the dialog shown, messages through IsDialogMessage until EndDialog; then the owner
// enabled again and the dialog destroyed. Returns EndDialog's result. `disableTask` disables
// every other top-level window of the program as well (a task-modal message box), as
// DS_SYSMODAL does.
int RunModalDialog(HWND dialog, HWND owner, bool disableTask = false);

// ---- dialog_nav.cpp
// Gives the focus to a control the way the dialog manager does: an edit field gets all its
// text selected, and a push button becomes the default while it has the focus.
void SetDialogFocus(HWND dialog, HWND control);
// Makes the button that should show as the default do so, the focus being on `focus`: the
// focused push button, else the dialog's default button.
void UpdateDefaultButton(HWND dialog, HWND focus);
// The child of the dialog that is or contains `hwnd` (a combo box for its edit field);
// NULL when `hwnd` is not inside the dialog.
HWND DirectChildOf(HWND dialog, HWND hwnd);

// ---- a dialog template in the 16-bit layout, for in-memory dialogs (msgbox.cpp, tests)
class DialogTemplateWriter {
public:
    // `className` "" is the dialog class; `faceName` "" leaves the font out (no DS_SETFONT).
    DialogTemplateWriter(DWORD style, int x, int y, int cx, int cy, std::string_view caption,
                         std::string_view className = {}, int pointSize = 0, std::string_view faceName = {});
    // A control of a predefined class (its class byte 0x80-0x85) or of a named class.
    DialogTemplateWriter& Item(uint8_t classByte, DWORD style, int x, int y, int cx, int cy, int id,
                               std::string_view text);
    DialogTemplateWriter& Item(std::string_view className, DWORD style, int x, int y, int cx, int cy, int id,
                               std::string_view text);
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    void Word(uint16_t v);
    void Long(uint32_t v);
    void String(std::string_view s);
    void ItemHeader(DWORD style, int x, int y, int cx, int cy, int id);
    std::vector<uint8_t> bytes_;
};

}  // namespace zq::user
