// What the file dialogs list: the filters of the type box, the files of the current
// directory that match the pattern, the directory tree down to the current directory with
// its subdirectories, the current directory's text and the drives of the drive table.
#include <algorithm>
#include <cstring>

#include "commdlg/filedlg_internal.h"
#include "kernel/dospath.h"

namespace zq::commdlg {
namespace {

// No filter string of a program comes near this; it only bounds a string that lost its
// terminating empty string.
constexpr size_t kFilterLimit = 0x8000;

bool NoCaseLess(const std::string& a, const std::string& b) { return lstrcmpi(a.c_str(), b.c_str()) < 0; }

void SortUnique(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(), NoCaseLess);
    names.erase(std::unique(names.begin(), names.end(),
                            [](const std::string& a, const std::string& b) { return lstrcmpi(a.c_str(), b.c_str()) == 0; }),
                names.end());
}

// The entries of the current directory that DOS find-first gives for `pattern` with the
// attributes asked for; `keep` decides on each.
template <class Keep>
void Find(const char* pattern, UINT attributes, Keep keep) {
    DOSFINDDATA found{};
    if (DosFindFirst(pattern, attributes, &found) != 0) return;
    do keep(found);
    while (DosFindNext(&found) == 0);
    DosFindClose(&found);
}

std::vector<std::string> MatchingFiles(const FileDialog& d) {
    std::vector<std::string> names;
    for (const std::string& pattern : SplitPatterns(d.pattern)) {
        if (d.form == NameForm::Long) {
            Find("*.*", 0, [&](const DOSFINDDATA& f) {
                if (MatchesLongPattern(pattern, f.longName)) names.emplace_back(f.longName);
            });
        } else {
            Find(pattern.c_str(), 0, [&](const DOSFINDDATA& f) { names.push_back(Lower(f.name)); });
        }
    }
    SortUnique(names);
    return names;
}

std::vector<std::string> Subdirectories(const FileDialog& d) {
    std::vector<std::string> names;
    Find("*.*", _A_SUBDIR, [&](const DOSFINDDATA& f) {
        if (!(f.attrib & _A_SUBDIR) || !std::strcmp(f.name, ".") || !std::strcmp(f.name, "..")) return;
        names.push_back(d.form == NameForm::Long ? std::string(f.longName) : Lower(f.name));
    });
    SortUnique(names);
    return names;
}

// "c: data": the drive letter and, for a fixed or remote drive, a label made of its
// directory's name, as a volume label is shown.
std::string DriveText(int drive) {
    std::string text{static_cast<char>('a' + drive), ':'};
    const kernel::DriveInfo info = kernel::Drive(drive);
    if (info.type == DRIVE_REMOVABLE || info.root.empty()) return text;
    std::string label = info.root.substr(info.root.find_last_of('/') + 1);
    if (label.size() > 11) label.resize(11);
    return label.empty() ? text : text + " " + Lower(label);
}

int AddString(HWND list, UINT message, const std::string& text, DWORD data, UINT setData) {
    const int index = static_cast<int>(SendMessage(list, message, static_cast<WPARAM>(-1),
                                                   reinterpret_cast<LPARAM>(text.c_str())));
    if (index >= 0) SendMessage(list, setData, static_cast<WPARAM>(index), static_cast<LPARAM>(data));
    return index;
}

// A directory too long for its static keeps its drive and as many of its last names as
// fit: "c:\...\sounds\bells".
std::string FitDirectory(HWND label, const std::string& shown) {
    RECT room{};
    GetClientRect(label, &room);
    HDC dc = GetDC(label);
    const HFONT font(static_cast<WORD>(SendMessage(label, WM_GETFONT, 0, 0)));
    const HGDIOBJ old = font ? SelectObject(dc, font) : HGDIOBJ();
    auto fits = [&](const std::string& text) {
        return LOWORD(GetTextExtent(dc, text.c_str(), static_cast<int>(text.size()))) <= room.right;
    };
    std::string text = shown;
    const std::vector<std::string> parts = SplitDirectory(shown);
    if (!fits(text) && parts.size() > 2)
        for (size_t keep = parts.size() - 2; keep >= 1; --keep) {
            text = parts[0] + "...";
            for (size_t i = parts.size() - keep; i < parts.size(); ++i) text = JoinPath(text, parts[i]);
            if (fits(text) || keep == 1) break;
        }
    if (old) SelectObject(dc, old);
    ReleaseDC(label, dc);
    return text;
}

}  // namespace

std::vector<FileFilter> ReadFilters(const OPENFILENAME& ofn) {
    std::vector<FileFilter> filters;
    if (ofn.lpstrCustomFilter && ofn.nMaxCustFilter > 0) {
        const char* custom = ofn.lpstrCustomFilter;
        const size_t room = ofn.nMaxCustFilter;
        const size_t first = strnlen(custom, room);
        if (first + 1 < room) {
            const std::string patterns(custom + first + 1, strnlen(custom + first + 1, room - first - 1));
            const std::string description(custom, first);
            if (!patterns.empty()) filters.push_back({description.empty() ? patterns : description, patterns, 0});
        }
    }
    if (ofn.lpstrFilter) {
        const char* at = ofn.lpstrFilter;
        const char* const end = at + kFilterLimit;
        for (DWORD index = 1; at < end && *at;) {
            const std::string description(at, strnlen(at, end - at));
            at += description.size() + 1;
            if (at >= end) break;
            const std::string patterns(at, strnlen(at, end - at));
            at += patterns.size() + 1;
            filters.push_back({description, patterns, index++});
        }
    }
    return filters;
}

DWORD FillFilterBox(FileDialog& d, DWORD index) {
    const HWND box = GetDlgItem(d.hwnd, cmb1);
    if (box) SendMessage(box, CB_RESETCONTENT, 0, 0);
    int chosen = -1;
    for (size_t i = 0; i < d.filters.size(); ++i) {
        if (box) AddString(box, CB_INSERTSTRING, d.filters[i].description, d.filters[i].index, CB_SETITEMDATA);
        if (d.filters[i].index == index) chosen = static_cast<int>(i);
    }
    if (chosen < 0) {
        for (size_t i = 0; i < d.filters.size() && chosen < 0; ++i)
            if (d.filters[i].index == 1) chosen = static_cast<int>(i);
        if (chosen < 0 && !d.filters.empty()) chosen = 0;
    }
    if (chosen < 0) return 0;
    if (box) SendMessage(box, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
    return d.filters[static_cast<size_t>(chosen)].index;
}

void FillFileList(FileDialog& d) {
    d.selection.clear();
    const HWND list = GetDlgItem(d.hwnd, lst1);
    if (!list) return;
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& name : MatchingFiles(d)) AddString(list, LB_INSERTSTRING, name, 0, LB_SETITEMDATA);
}

void FillDirectoryList(FileDialog& d) {
    const HWND list = GetDlgItem(d.hwnd, lst2);
    if (!list) return;
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    const std::vector<std::string> parts = SplitDirectory(ShownDirectory(d.form));
    for (size_t i = 0; i < parts.size(); ++i)
        AddString(list, LB_INSERTSTRING, parts[i], FolderData(static_cast<int>(i), FolderKind::Open), LB_SETITEMDATA);
    d.currentFolder = parts.empty() ? 0 : static_cast<int>(parts.size()) - 1;
    for (const std::string& name : Subdirectories(d))
        AddString(list, LB_INSERTSTRING, name, FolderData(static_cast<int>(parts.size()), FolderKind::Closed),
                  LB_SETITEMDATA);
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(d.currentFolder), 0);
}

void FillDirectoryText(FileDialog& d) {
    const HWND label = GetDlgItem(d.hwnd, stc1);
    if (label) SetWindowText(label, FitDirectory(label, ShownDirectory(d.form)).c_str());
}

void FillDriveBox(FileDialog& d) {
    const HWND box = GetDlgItem(d.hwnd, cmb2);
    if (!box) return;
    SendMessage(box, CB_RESETCONTENT, 0, 0);
    const int current = static_cast<int>(DosGetCurrentDrive()) - 1;
    int chosen = -1;
    for (int drive = 0; drive < 26; ++drive) {
        if (GetDriveType(drive) == 0) continue;
        const int index = AddString(box, CB_INSERTSTRING, DriveText(drive), static_cast<DWORD>(drive), CB_SETITEMDATA);
        if (drive == current) chosen = index;
    }
    SendMessage(box, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

void RefreshAll(FileDialog& d) {
    FillDirectoryText(d);
    FillDirectoryList(d);
    FillFileList(d);
    FillDriveBox(d);
}

std::string ListText(HWND list, int index) {
    const LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const LRESULT got = SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

std::string FolderPath(FileDialog& d, int index) {
    const std::string shown = ShownDirectory(d.form);
    if (index > d.currentFolder) return JoinPath(shown, ListText(GetDlgItem(d.hwnd, lst2), index));
    const std::vector<std::string> parts = SplitDirectory(shown);
    std::string path;
    for (int i = 0; i <= index && i < static_cast<int>(parts.size()); ++i) path = JoinPath(path, parts[i]);
    return path;
}

}  // namespace zq::commdlg
