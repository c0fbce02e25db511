// What OK does in the file dialogs. The focus on the directory list opens its directory;
// otherwise the typed text decides: a pattern becomes the filter (after changing to its
// directory), a directory or drive is opened, and a file name (several, separated by
// blanks, with OFN_ALLOWMULTISELECT) is checked by the flags — it must exist, it may be
// overwritten, it may be created — and written to the caller's buffer before the dialog
// ends. The hook may still refuse it when it hears FILEOKSTRING.
#include <algorithm>
#include <cstring>

#include "commdlg/filedlg_internal.h"
#include "kernel/dospath.h"
#include "zq/bounded.h"

namespace zq::commdlg {
namespace {

std::string Trimmed(std::string text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    size_t at = 0;
    while ((at = text.find_first_not_of(' ', at)) != std::string::npos) {
        const size_t end = std::min(text.find(' ', at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// The edit field again, its text selected, after a message about what was typed.
void BackToEdit(FileDialog& d) {
    const HWND edit = GetDlgItem(d.hwnd, edt1);
    if (!edit) return;
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
}

// Paths in messages look as DOS shows them: upper case, unless names are long.
std::string MessagePath(const FileDialog& d, const std::string& path) {
    return d.form == NameForm::Short ? Upper(path) : path;
}

void Complain(FileDialog& d, const std::string& path, const char* what) {
    FileMessage(d, MessagePath(d, path) + what, MB_OK | MB_ICONEXCLAMATION);
    BackToEdit(d);
}

bool Ask(FileDialog& d, const std::string& path, const char* question) {
    const bool yes = FileMessage(d, MessagePath(d, path) + question, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
    if (!yes) BackToEdit(d);
    return yes;
}

constexpr char kInvalidName[] = "\nThis filename is not valid.";
constexpr char kPathNotFound[] = "\nPath not found.\nPlease verify the correct path was given.";
constexpr char kFileNotFound[] = "\nFile not found.\nPlease verify the correct filename was given.";
constexpr char kCreate[] = "\nThis file does not exist.\nCreate the file?";
constexpr char kReadOnly[] = "\nThis file exists and is read-only.\nUse a different filename.";
constexpr char kReplace[] = " already exists.\nDo you want to replace it?";

bool IsDriveAlone(const std::string& text) { return text.size() == 2 && text[1] == ':'; }

// A name typed without an extension gets the default one; when the file must exist and
// only the name as typed does, the name stays.
std::string WithDefaultExtension(const FileDialog& d, const std::string& full) {
    const LPCSTR ext = d.ofn->lpstrDefExt;
    std::string dir, name;
    SplitLast(full, dir, name);
    if (!ext || !*ext || name.find('.') != std::string::npos) return full;
    const std::string extended = full + "." + std::string(ext, strnlen(ext, 3));
    if ((d.ofn->Flags & OFN_FILEMUSTEXIST) && !IsFile(extended) && IsFile(full)) return full;
    return extended;
}

// Checks one typed name by the flags; its absolute DOS path, or "" when it is refused
// (the user has been told).
std::string CheckName(FileDialog& d, const std::string& typed) {
    const DWORD flags = d.ofn->Flags;
    std::string full;
    std::string dir, name;
    if (!kernel::FullDosPath(typed, full) || (SplitLast(full, dir, name), name.empty())) {
        Complain(d, typed, kInvalidName);
        return {};
    }
    full = WithDefaultExtension(d, full);
    SplitLast(full, dir, name);
    if ((flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !IsDirectory(dir)) {
        Complain(d, full, kPathNotFound);
        return {};
    }
    bool readOnly = false;
    const bool exists = IsFile(full, &readOnly);
    if (!exists && (flags & OFN_FILEMUSTEXIST)) {
        Complain(d, full, kFileNotFound);
        return {};
    }
    if (!exists && d.form == NameForm::Short && !kernel::FitsShortName(name)) {
        Complain(d, full, kInvalidName);
        return {};
    }
    if (!exists && (flags & OFN_CREATEPROMPT) && !Ask(d, full, kCreate)) return {};
    if (exists && readOnly && (flags & OFN_NOREADONLYRETURN)) {
        Complain(d, full, kReadOnly);
        return {};
    }
    if (exists && d.kind == FileDialogKind::Save && (flags & OFN_OVERWRITEPROMPT) && !Ask(d, full, kReplace))
        return {};
    return full;
}

// The chosen files as the caller's buffer takes them: one path, or the directory and the
// names separated by blanks ("c:\sounds bell.wav gong.wav").
struct Result {
    std::string text;
    std::string title;
    UINT fileOffset = 0;
    UINT extensionOffset = 0;
};

Result Compose(const FileDialog& d, const std::vector<std::string>& chosen) {
    Result r;
    std::string dir, name;
    if (chosen.size() == 1) {
        r.text = ShownPath(chosen[0], d.form);
        SplitLast(r.text, dir, name);
        r.title = name;
        r.fileOffset = static_cast<UINT>(r.text.size() - name.size());
        const size_t dot = name.rfind('.');
        if (dot == std::string::npos) r.extensionOffset = static_cast<UINT>(r.text.size());
        else if (dot + 1 == name.size()) r.extensionOffset = 0;
        else r.extensionOffset = r.fileOffset + static_cast<UINT>(dot + 1);
        return r;
    }
    SplitLast(ShownPath(chosen[0], d.form), dir, name);
    r.text = dir;
    r.fileOffset = static_cast<UINT>(dir.size() + 1);
    for (const std::string& full : chosen) {
        std::string fileDir, file;
        SplitLast(ShownPath(full, NameForm::Short), fileDir, file);
        std::string shownDir, shownName;
        SplitLast(ShownPath(full, d.form), shownDir, shownName);
        // A blank separates the names, so a long name holding one is given by its short name.
        r.text += " " + (shownName.find(' ') == std::string::npos ? shownName : file);
        if (r.title.empty()) r.title = shownName;
    }
    return r;
}

bool ExtensionDiffers(const FileDialog& d, const Result& r) {
    const LPCSTR ext = d.ofn->lpstrDefExt;
    if (!ext || !*ext || r.extensionOffset == 0 || r.extensionOffset >= r.text.size()) return ext && *ext;
    return lstrcmpi(r.text.c_str() + r.extensionOffset, std::string(ext, strnlen(ext, 3)).c_str()) != 0;
}

// A pattern the user typed is kept as the custom filter's, after its description.
void KeepCustomFilter(FileDialog& d) {
    OPENFILENAME& ofn = *d.ofn;
    if (!d.patternTyped || !ofn.lpstrCustomFilter || ofn.nMaxCustFilter == 0) return;
    const std::string description(ofn.lpstrCustomFilter, strnlen(ofn.lpstrCustomFilter, ofn.nMaxCustFilter));
    const size_t needed = description.size() + 1 + d.pattern.size() + 1;
    if (needed > ofn.nMaxCustFilter) return;
    char* at = ofn.lpstrCustomFilter + description.size() + 1;
    CopyString(at, ofn.nMaxCustFilter - description.size() - 1, d.pattern);
}

void EndWith(FileDialog& d, const std::vector<std::string>& chosen) {
    OPENFILENAME& ofn = *d.ofn;
    const Result r = Compose(d, chosen);
    if (!ofn.lpstrFile || r.text.size() + 1 > ofn.nMaxFile) {
        // The caller learns how much room the answer needs.
        if (ofn.lpstrFile && ofn.nMaxFile >= 2) {
            const WORD needed = static_cast<WORD>(std::min<size_t>(r.text.size() + 1, 0xFFFF));
            ofn.lpstrFile[0] = static_cast<char>(LOBYTE(needed));
            ofn.lpstrFile[1] = static_cast<char>(HIBYTE(needed));
        }
        d.error = FNERR_BUFFERTOOSMALL;
        EndDialog(d.hwnd, FALSE);
        return;
    }
    CopyString(ofn.lpstrFile, ofn.nMaxFile, r.text);
    ofn.nFileOffset = r.fileOffset;
    ofn.nFileExtension = r.extensionOffset;
    if (ofn.lpstrFileTitle && ofn.nMaxFileTitle > 0) CopyString(ofn.lpstrFileTitle, ofn.nMaxFileTitle, r.title);
    const HWND readOnly = GetDlgItem(d.hwnd, chx1);
    if (readOnly && IsWindowVisible(readOnly)) {
        if (IsDlgButtonChecked(d.hwnd, chx1)) ofn.Flags |= OFN_READONLY;
        else ofn.Flags &= ~static_cast<DWORD>(OFN_READONLY);
    }
    if (chosen.size() == 1 && ExtensionDiffers(d, r)) ofn.Flags |= OFN_EXTENSIONDIFFERENT;
    else ofn.Flags &= ~static_cast<DWORD>(OFN_EXTENSIONDIFFERENT);
    ofn.nFilterIndex = d.filterIndex;
    KeepCustomFilter(d);
    if (d.hook && d.hook(d.hwnd, FileOkMessage(), 0, reinterpret_cast<LPARAM>(d.ofn))) return;
    if (AttachedDialog(d.hwnd) != &d) return;
    EndDialog(d.hwnd, TRUE);
}

void TakePattern(FileDialog& d, const std::string& text) {
    std::string dir, name;
    SplitLast(text, dir, name);
    const std::string before = d.pattern;
    d.pattern = name;
    if (!dir.empty()) {
        if (!ChangeDirectory(d, dir)) {
            d.pattern = before;
            BackToEdit(d);
            return;
        }
    } else {
        FillFileList(d);
    }
    d.patternTyped = true;
    ShowPatternInEdit(d);
}

}  // namespace

bool ChangeDirectory(FileDialog& d, const std::string& path) {
    const UINT failed = IsDriveAlone(path) ? (DriveOf(path) < 0 ? UINT(DOSERR_INVALID_DRIVE)
                                                                : DosSetCurrentDrive(static_cast<UINT>(DriveOf(path) + 1)))
                                           : DosSetCurrentDirectory(path.c_str());
    if (failed) {
        FileMessage(d, MessagePath(d, path) + kPathNotFound, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    RefreshAll(d);
    return true;
}

void ShowPatternInEdit(FileDialog& d) {
    const HWND edit = GetDlgItem(d.hwnd, edt1);
    if (!edit) return;
    SetWindowText(edit, d.pattern.c_str());
    if (GetFocus() == edit) SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
}

void OnFileOk(FileDialog& d) {
    const HWND folders = GetDlgItem(d.hwnd, lst2);
    if (folders && GetFocus() == folders) {
        const int chosen = static_cast<int>(SendMessage(folders, LB_GETCURSEL, 0, 0));
        if (chosen >= 0 && ChangeDirectory(d, FolderPath(d, chosen))) ShowPatternInEdit(d);
        return;
    }
    const HWND edit = GetDlgItem(d.hwnd, edt1);
    const std::string text = edit ? Trimmed(WindowText(edit)) : std::string();
    if (text.empty()) return;
    if (d.multiSelect) {
        const std::vector<std::string> names = Words(text);
        if (names.size() > 1) {
            std::vector<std::string> chosen;
            for (const std::string& name : names) {
                // Names chosen together are names of the current directory.
                if (HasWildcards(name) || name.find_first_of("\\/:") != std::string::npos) {
                    Complain(d, name, kInvalidName);
                    return;
                }
                std::string full = CheckName(d, name);
                if (full.empty()) return;
                chosen.push_back(full);
            }
            EndWith(d, chosen);
            return;
        }
    }
    if (HasWildcards(text)) {
        TakePattern(d, text);
        return;
    }
    std::string full;
    if (IsDriveAlone(text) || (kernel::FullDosPath(text, full) && IsDirectory(full))) {
        if (ChangeDirectory(d, text)) ShowPatternInEdit(d);
        else BackToEdit(d);
        return;
    }
    const std::string chosen = CheckName(d, text);
    if (!chosen.empty()) EndWith(d, {chosen});
}

int FileMessage(FileDialog& d, const std::string& text, UINT type) {
    const std::string caption = WindowText(d.hwnd);
    return MessageBox(d.hwnd, text.c_str(), caption.c_str(), type);
}

}  // namespace zq::commdlg
