// The dialog procedure of the Open and Save As dialogs. The hook, when there is one, sees
// every message first and a nonzero answer keeps the dialog out of it; WM_INITDIALOG goes
// to the hook once the dialog has set itself up, with the caller's OPENFILENAME.
#include <algorithm>
#include <cstring>

#include "commdlg/filedlg_internal.h"
#include "kernel/dospath.h"

namespace zq::commdlg {
namespace {

bool IsMultipleList(HWND list) {
    return (GetWindowLong(list, GWL_STYLE) & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) != 0;
}

std::vector<int> SelectedFiles(HWND list) {
    std::vector<int> selected;
    if (!IsMultipleList(list)) {
        const int index = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
        if (index >= 0) selected.push_back(index);
        return selected;
    }
    const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) selected.push_back(i);
    return selected;
}

// The hook hears of each change of the file list's selection: in a list of several, each
// entry that left or joined it, or that none is left.
void TellHookOfSelection(FileDialog& d, HWND list, const std::vector<int>& now) {
    const std::vector<int> before = d.selection;
    d.selection = now;
    if (!d.hook) return;
    auto tell = [&](int index, int how) {
        return AttachedDialog(d.hwnd) == &d &&
               (d.hook(d.hwnd, SelChangeMessage(), lst1, MAKELPARAM(index, static_cast<WORD>(how))), true);
    };
    if (!IsMultipleList(list)) {
        tell(now.empty() ? 0 : now[0], now.empty() ? CD_LBSELNOITEMS : CD_LBSELCHANGE);
        return;
    }
    if (now.empty()) {
        tell(0, CD_LBSELNOITEMS);
        return;
    }
    for (int index : before)
        if (!std::binary_search(now.begin(), now.end(), index) && !tell(index, CD_LBSELSUB)) return;
    for (int index : now)
        if (!std::binary_search(before.begin(), before.end(), index) && !tell(index, CD_LBSELADD)) return;
}

// A click or key in the file list puts the chosen name (the names, when several may be
// chosen) in the edit field.
void OnFileSelection(FileDialog& d) {
    const HWND list = GetDlgItem(d.hwnd, lst1);
    const std::vector<int> now = SelectedFiles(list);
    std::string text;
    if (d.multiSelect) {
        // Blanks separate the names, so a long name holding one goes by its short name.
        for (int index : now) {
            std::string name = ListText(list, index);
            if (name.find(' ') != std::string::npos) name = ShortNameHere(name);
            text += (text.empty() ? "" : " ") + name;
        }
    } else {
        const int caret = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
        if (caret >= 0) text = ListText(list, caret);
    }
    if (!text.empty()) SetDlgItemText(d.hwnd, edt1, text.c_str());
    TellHookOfSelection(d, list, now);
}

void OnFilterChosen(FileDialog& d) {
    const HWND box = GetDlgItem(d.hwnd, cmb1);
    const int chosen = static_cast<int>(SendMessage(box, CB_GETCURSEL, 0, 0));
    if (chosen < 0) return;
    const DWORD index = static_cast<DWORD>(SendMessage(box, CB_GETITEMDATA, static_cast<WPARAM>(chosen), 0));
    for (const FileFilter& f : d.filters)
        if (f.index == index) {
            d.filterIndex = index;
            d.pattern = f.patterns;
            d.patternTyped = false;
            FillFileList(d);
            ShowPatternInEdit(d);
            return;
        }
}

void OnDriveChosen(FileDialog& d) {
    const HWND box = GetDlgItem(d.hwnd, cmb2);
    const int chosen = static_cast<int>(SendMessage(box, CB_GETCURSEL, 0, 0));
    if (chosen < 0) return;
    const int drive = static_cast<int>(SendMessage(box, CB_GETITEMDATA, static_cast<WPARAM>(chosen), 0));
    if (drive == static_cast<int>(DosGetCurrentDrive()) - 1) return;
    const std::string path{static_cast<char>('a' + drive), ':'};
    if (ChangeDirectory(d, path)) ShowPatternInEdit(d);
    else FillDriveBox(d);  // back to the drive the dialog is on
}

void OnOk(FileDialog& d) {
    const HWND focus = GetFocus();
    auto within = [&](int id) {
        const HWND control = GetDlgItem(d.hwnd, id);
        return control && (focus == control || IsChild(control, focus));
    };
    if (within(cmb2)) OnDriveChosen(d);
    else if (within(cmb1)) OnFilterChosen(d);
    else OnFileOk(d);
}

BOOL OnCommand(FileDialog& d, int id, WORD code) {
    switch (id) {
    case IDOK: OnOk(d); return TRUE;
    case IDCANCEL:
        EndDialog(d.hwnd, FALSE);
        return TRUE;
    case pshHelp:
        if (code == BN_CLICKED && d.ofn->hwndOwner)
            SendMessage(d.ofn->hwndOwner, HelpMessage(), 0, reinterpret_cast<LPARAM>(d.ofn));
        return TRUE;
    case lst1:
        if (code == LBN_SELCHANGE) OnFileSelection(d);
        else if (code == LBN_DBLCLK) OnFileOk(d);
        return TRUE;
    case lst2:
        if (code == LBN_DBLCLK) OnFileOk(d);
        return TRUE;
    case cmb1:
        if (code == CBN_SELCHANGE) OnFilterChosen(d);
        return TRUE;
    case cmb2:
        // Moving through the dropped list only looks; the drive changes when it closes.
        if ((code == CBN_SELCHANGE && !SendDlgItemMessage(d.hwnd, cmb2, CB_GETDROPPEDSTATE, 0, 0)) ||
            code == CBN_CLOSEUP)
            OnDriveChosen(d);
        return TRUE;
    default: return FALSE;
    }
}

std::string InitialText(const OPENFILENAME& ofn) {
    if (!ofn.lpstrFile || ofn.nMaxFile == 0) return {};
    return std::string(ofn.lpstrFile, strnlen(ofn.lpstrFile, ofn.nMaxFile));
}

// The caller's title, directory, filters, initial name or pattern, and the optional
// buttons; then the lists.
void InitFileDialog(FileDialog& d) {
    const OPENFILENAME& ofn = *d.ofn;
    if (ofn.lpstrTitle) SetWindowText(d.hwnd, ofn.lpstrTitle);
    if (ofn.lpstrInitialDir && *ofn.lpstrInitialDir) DosSetCurrentDirectory(ofn.lpstrInitialDir);
    const HWND files = GetDlgItem(d.hwnd, lst1);
    d.multiSelect = (ofn.Flags & OFN_ALLOWMULTISELECT) && files && IsMultipleList(files);
    d.filters = ReadFilters(ofn);
    d.filterIndex = FillFilterBox(d, ofn.nFilterIndex);
    d.pattern = "*.*";
    for (const FileFilter& f : d.filters)
        if (f.index == d.filterIndex) d.pattern = f.patterns;

    const std::string initial = InitialText(ofn);
    std::string shown = initial;
    std::string full;
    if (HasWildcards(initial)) {
        std::string dir, name;
        SplitLast(initial, dir, name);
        if (dir.empty() || DosSetCurrentDirectory(dir.c_str()) == 0) d.pattern = name;
        shown = d.pattern;
    } else if (!initial.empty() && kernel::FullDosPath(initial, full) && IsDirectory(full)) {
        DosSetCurrentDirectory(full.c_str());
        shown = d.pattern;
    } else if (initial.empty()) {
        shown = d.pattern;
    }

    if (const HWND readOnly = GetDlgItem(d.hwnd, chx1)) {
        if (ofn.Flags & OFN_HIDEREADONLY) ShowWindow(readOnly, SW_HIDE);
        CheckDlgButton(d.hwnd, chx1, (ofn.Flags & OFN_READONLY) ? 1 : 0);
    }
    if (const HWND help = GetDlgItem(d.hwnd, pshHelp); help && !(ofn.Flags & OFN_SHOWHELP)) {
        ShowWindow(help, SW_HIDE);
        EnableWindow(help, FALSE);
    }
    if (const HWND edit = GetDlgItem(d.hwnd, edt1))
        SendMessage(edit, EM_LIMITTEXT, d.form == NameForm::Long ? 259 : 127, 0);
    RefreshAll(d);
    SetDlgItemText(d.hwnd, edt1, shown.c_str());
}

BOOL Handle(FileDialog& d, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: return OnCommand(d, wParam, HIWORD(lParam));
    case WM_MEASUREITEM: MeasureFileDialogItem(d.hwnd, *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)); return TRUE;
    case WM_DRAWITEM: return DrawFileDialogItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)) ? TRUE : FALSE;
    case WM_ENTERIDLE: ForwardEnterIdle(d.ofn->hwndOwner, wParam, lParam); return TRUE;
    default: return FALSE;
    }
}

}  // namespace

BOOL CALLBACK FileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* d = reinterpret_cast<FileDialog*>(lParam);
        d->hwnd = dialog;
        AttachDialog(dialog, d);
        InitFileDialog(*d);
        if (!d->hook || AttachedDialog(dialog) != d) return TRUE;
        return d->hook(dialog, message, wParam, reinterpret_cast<LPARAM>(d->ofn)) ? TRUE : FALSE;
    }
    auto* d = static_cast<FileDialog*>(AttachedDialog(dialog));
    if (!d) {
        // The owner-drawn controls measure their entries while the dialog is being made.
        if (message == WM_MEASUREITEM) {
            MeasureFileDialogItem(dialog, *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
            return TRUE;
        }
        return FALSE;
    }
    if (message == WM_NCDESTROY) DetachDialog(dialog);
    if (d->hook && d->hook(dialog, message, wParam, lParam)) return TRUE;
    if (message == WM_NCDESTROY || AttachedDialog(dialog) != d) return FALSE;
    return Handle(*d, message, wParam, lParam);
}

}  // namespace zq::commdlg
