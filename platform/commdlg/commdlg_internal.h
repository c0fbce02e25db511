// What the colour and file dialogs share: the extended error, the registered messages,
// where a dialog's template comes from, the modal run, and the rule that a hook sees each
// message first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "commdlg.h"

namespace zq::commdlg {

// ---- commdlg_errors.cpp
// What CommDlgExtendedError reports until the next call of a dialog function.
void SetExtendedError(DWORD code);

// ---- commdlg_messages.cpp
// The registered messages, registered on first use.
UINT HelpMessage();
UINT FileOkMessage();
UINT SelChangeMessage();
UINT ColorOkMessage();
UINT SetRgbMessage();

// ---- commdlg_run.cpp
// Where a dialog's template comes from: the caller's resource (`enableTemplate` among the
// flags: lpTemplateName in hInstance), the caller's memory block (`enableHandle`: hInstance
// holds the block's handle), or the dialog's own built-in template.
struct TemplateChoice {
    DWORD flags = 0;
    DWORD enableTemplate = 0;
    DWORD enableHandle = 0;
    HINSTANCE instance;
    LPCSTR templateName = nullptr;
};

// The template bytes and the instance its controls belong to; false with the extended
// error set when the caller's template cannot be had.
bool LoadTemplate(const TemplateChoice& choice, const std::vector<uint8_t>& builtIn, std::vector<uint8_t>& bytes,
                  HINSTANCE& dialogInstance);

// Makes the dialog and runs its modal loop over `owner`; EndDialog's result, or -1 with
// CDERR_DIALOGFAILURE set when the dialog cannot be made.
int RunDialog(const std::vector<uint8_t>& bytes, HINSTANCE instance, HWND owner, DLGPROC proc, LPARAM param);

// A modal box or dialog over a common dialog sends WM_ENTERIDLE to the common dialog; it
// is passed on to the common dialog's owner, whose program waits in that loop too.
void ForwardEnterIdle(HWND owner, WPARAM wParam, LPARAM lParam);

// ---- the dialogs a process has open, by window (a hook may open another one)
void AttachDialog(HWND dialog, void* state);
void* AttachedDialog(HWND dialog);
void DetachDialog(HWND dialog);

// The text of a window, whole.
std::string WindowText(HWND hwnd);

}  // namespace zq::commdlg
