// The built-in Open and Save As dialog: the Windows 3.1 layout in dialog units, the
// controls under the IDs that programs' own templates use as well.
#include "commdlg/filedlg_internal.h"
#include "user/dialog_internal.h"

namespace zq::commdlg {
namespace {

constexpr uint8_t kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kListBox = 0x83, kComboBox = 0x85;
constexpr DWORD kVisible = WS_CHILD | WS_VISIBLE;

}  // namespace

std::vector<uint8_t> BuiltInFileTemplate(FileDialogKind kind, bool multiSelect) {
    const bool save = kind == FileDialogKind::Save;
    user::DialogTemplateWriter t(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 36, 24, 264, 134,
                                 save ? "Save As" : "Open", {}, 8, "MS Sans Serif");
    const DWORD list = kVisible | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP;
    const DWORD combo = kVisible | CBS_DROPDOWNLIST | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP;
    t.Item(kStatic, kVisible | SS_LEFT, 6, 6, 76, 9, stc3, "File &Name:");
    t.Item(kEdit, kVisible | ES_AUTOHSCROLL | ES_OEMCONVERT | WS_BORDER | WS_TABSTOP | WS_GROUP, 6, 16, 90, 12, edt1,
           "");
    t.Item(kListBox, list | LBS_SORT | (multiSelect ? LBS_EXTENDEDSEL : 0), 6, 32, 90, 68, lst1, "");
    t.Item(kStatic, kVisible | SS_LEFT, 110, 6, 92, 9, -1, "&Directories:");
    t.Item(kStatic, kVisible | SS_LEFT | SS_NOPREFIX, 110, 18, 92, 9, stc1, "");
    t.Item(kListBox, list | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 110, 32, 92, 68, lst2, "");
    t.Item(kStatic, kVisible | SS_LEFT, 6, 104, 90, 9, stc2, save ? "Save File as &Type:" : "List Files of &Type:");
    t.Item(kComboBox, combo | CBS_AUTOHSCROLL, 6, 114, 90, 36, cmb1, "");
    t.Item(kStatic, kVisible | SS_LEFT, 110, 104, 92, 9, stc4, "Dri&ves:");
    t.Item(kComboBox, combo | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 110, 114, 92, 68, cmb2, "");
    t.Item(kButton, kVisible | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 208, 6, 50, 14, IDOK, "OK");
    t.Item(kButton, kVisible | BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 208, 24, 50, 14, IDCANCEL, "Cancel");
    t.Item(kButton, kVisible | BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 208, 46, 50, 14, pshHelp, "&Help");
    t.Item(kButton, kVisible | BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 208, 68, 50, 12, chx1, "&Read Only");
    return t.Bytes();
}

}  // namespace zq::commdlg
