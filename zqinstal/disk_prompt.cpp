// The disk prompt (dialog 4): "Please insert the <label of the disk>." with the source
// directory to edit. Every change of the edit goes to sourceDir at once; OK is enabled
// only while the edit holds text.
#include <cstring>

#include "prompts.h"
#include "setup_ids.h"
#include "setup_message.h"
#include "script_settings.h"
#include "zq/bounded.h"

namespace {

constexpr int kEditLimit = 127;

void ReadEdit(HWND dialog) {
    GetDlgItemText(dialog, IDC_PATH, g_setup.sourceDir, sizeof g_setup.sourceDir);
}

BOOL OnInitDialog(HWND dialog, UINT disk) {
    SetWindowText(dialog, g_setup.title);
    char label[SETUP_VALUE_MAX + 1];
    GetDiskLabel(disk, label, SETUP_VALUE_MAX);
    char format[128], text[256];
    GetDlgItemText(dialog, IDC_MESSAGE, format, sizeof format);
    wsprintfn(text, sizeof text, format, static_cast<LPSTR>(label));
    SetDlgItemText(dialog, IDC_MESSAGE, text);

    const HWND edit = GetDlgItem(dialog, IDC_PATH);
    SendMessage(edit, EM_LIMITTEXT, kEditLimit, 0);
    char start[SETUP_PATH_SIZE];
    zq::CopyString(start, g_setup.sourceDir);  // the edit's change notice rewrites sourceDir
    SetWindowText(edit, start);
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
    EnableWindow(GetDlgItem(dialog, IDOK), start[0] != '\0');
    CentreOverOwner(dialog);
    SetFocus(edit);
    return FALSE;  // the focus is set
}

void OnOk(HWND dialog) {
    ReadEdit(dialog);
    char* dir = g_setup.sourceDir;
    // A drive alone means its root.
    if (std::strlen(dir) == 2 && IsCharAlpha(dir[0]) && dir[1] == ':')
        zq::CopyString(dir + 2, sizeof g_setup.sourceDir - 2, "\\");
    EndDialog(dialog, PROMPT_RETRY);
}

BOOL CALLBACK DiskPromptProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog, static_cast<UINT>(lParam));
    case WM_COMMAND:
        switch (wParam) {
        case IDC_PATH:
            if (HIWORD(lParam) == EN_CHANGE) {
                ReadEdit(dialog);
                EnableWindow(GetDlgItem(dialog, IDOK), g_setup.sourceDir[0] != '\0');
            }
            return TRUE;
        case IDOK: OnOk(dialog); return TRUE;
        case IDCANCEL: EndDialog(dialog, PROMPT_CANCEL); return TRUE;
        case IDC_EXITSETUP:
            if (SetupMessage(MB_ICONQUESTION | MB_YESNO, IDS_CANCELSETUP) == IDYES) EndDialog(dialog, PROMPT_EXIT);
            return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

}  // namespace

int PromptForDisk(HWND owner, UINT disk) {
    return DialogBoxParam(g_setup.instance, MAKEINTRESOURCE(IDD_DISKPROMPT), owner, DiskPromptProc,
                          static_cast<LPARAM>(disk));
}
