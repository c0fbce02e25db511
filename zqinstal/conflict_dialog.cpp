// The file-conflict dialog (dialog 5): the new and the installed file's version (or size)
// and date and time, with Install, Skip and Exit Setup.
#include "dos_format.h"
#include "prompts.h"
#include "setup_ids.h"
#include "setup_message.h"

namespace {

void ShowVersionOrSize(HWND dialog, int id, bool versions, DWORD ms, DWORD ls, DWORD size) {
    char text[64];
    if (versions) FormatSetupString(text, sizeof text, IDS_VERSION, HIWORD(ms), LOWORD(ms), LOWORD(ls));
    else FormatSetupString(text, sizeof text, IDS_BYTES, static_cast<LONG>(size));
    SetDlgItemText(dialog, id, text);
}

void ShowStamp(HWND dialog, int id, WORD date, WORD time) {
    char text[96];
    int n = FormatDosDate(date, text, sizeof text);
    n += wsprintfn(text + n, sizeof text - n, "  ");
    FormatDosTime(time, text + n, sizeof text - n);
    SetDlgItemText(dialog, id, text);
}

BOOL OnInitDialog(HWND dialog, const FileEntry& e) {
    char caption[128];
    FormatSetupString(caption, sizeof caption, IDS_CONFIRMINSTALL, static_cast<LPCSTR>(e.name));
    SetWindowText(dialog, caption);
    const bool versions = e.newVersionMs != 0 || e.oldVersionMs != 0;
    ShowVersionOrSize(dialog, IDC_NEWVERSION, versions, e.newVersionMs, e.newVersionLs, e.newSize);
    ShowVersionOrSize(dialog, IDC_OLDVERSION, versions, e.oldVersionMs, e.oldVersionLs, e.oldSize);
    ShowStamp(dialog, IDC_NEWSTAMP, e.newDate, e.newTime);
    ShowStamp(dialog, IDC_OLDSTAMP, e.oldDate, e.oldTime);
    return TRUE;
}

BOOL CALLBACK ConflictProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog, *reinterpret_cast<const FileEntry*>(lParam));
    case WM_COMMAND:
        switch (wParam) {
        case IDOK: EndDialog(dialog, PROMPT_INSTALL); return TRUE;
        case IDC_SKIP: EndDialog(dialog, PROMPT_SKIP); return TRUE;
        case IDC_EXITSETUP:
            if (SetupMessage(MB_ICONQUESTION | MB_YESNO, IDS_CANCELSETUP) == IDYES) EndDialog(dialog, PROMPT_EXIT);
            return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

}  // namespace

int ConfirmFileConflict(HWND owner, FileEntry FAR* entry) {
    if (!entry) return PROMPT_SKIP;
    return DialogBoxParam(g_setup.instance, MAKEINTRESOURCE(IDD_CONFLICT), owner, ConflictProc,
                          reinterpret_cast<LPARAM>(entry));
}
