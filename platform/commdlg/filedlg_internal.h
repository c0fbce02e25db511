// The Open and Save As dialogs: their state, and what their files share (the template,
// the lists, the owner-drawn items, the OK rules, the dialog procedure).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "commdlg/commdlg_internal.h"
#include "commdlg/filedlg_paths.h"

namespace zq::commdlg {

enum class FileDialogKind { Open, Save };

// One entry of the "List Files of Type" box: a description and its patterns; `index` is
// the filter's number for nFilterIndex (0 the custom filter, 1 the first of lpstrFilter).
struct FileFilter {
    std::string description;
    std::string patterns;
    DWORD index = 0;
};

// An entry of the directory list: its depth and whether it is the current directory or
// one above it (an open folder) or one below (a closed folder). Kept as the item's data.
enum class FolderKind : WORD { Open = 0, Closed = 1 };
inline DWORD FolderData(int depth, FolderKind kind) {
    return static_cast<DWORD>(MAKELONG(depth, static_cast<WORD>(kind)));
}

struct FileDialog {
    OPENFILENAME* ofn = nullptr;
    FileDialogKind kind = FileDialogKind::Open;
    HWND hwnd;
    LPOFNHOOKPROC hook = nullptr;  // only with OFN_ENABLEHOOK
    NameForm form = NameForm::Short;
    bool multiSelect = false;
    std::vector<FileFilter> filters;
    std::string pattern;        // what the file list shows ("*.wav;*.wpl")
    bool patternTyped = false;  // typed by the user: kept in the custom filter
    DWORD filterIndex = 1;      // the chosen filter's number
    int currentFolder = 0;      // the directory list's entry of the current directory
    std::vector<int> selection;  // the file list's selected entries as the hook last heard of them
    DWORD error = 0;             // the extended error the dialog ended with
};

// ---- filedlg_template.cpp
// The built-in dialog: the 3.1 layout of the Open or Save As dialog in dialog units.
std::vector<uint8_t> BuiltInFileTemplate(FileDialogKind kind, bool multiSelect);

// ---- filedlg_lists.cpp
// The filters of lpstrFilter and lpstrCustomFilter, in the order the type box lists them.
std::vector<FileFilter> ReadFilters(const OPENFILENAME& ofn);
// Fills the type box and selects the filter numbered `index` (the first when there is
// none); returns the number chosen.
DWORD FillFilterBox(FileDialog& d, DWORD index);
// The file list, the directory list, the directory text and the drive box, anew for the
// current directory and pattern.
void FillFileList(FileDialog& d);
void FillDirectoryList(FileDialog& d);
void FillDirectoryText(FileDialog& d);
void FillDriveBox(FileDialog& d);
void RefreshAll(FileDialog& d);
// The text of a list entry.
std::string ListText(HWND list, int index);
// The DOS path of the directory list's entry.
std::string FolderPath(FileDialog& d, int index);

// ---- filedlg_draw.cpp
// Owner-drawn entries of the directory list (folders) and the drive box (drives).
void MeasureFileDialogItem(HWND dialog, MEASUREITEMSTRUCT& mis);
bool DrawFileDialogItem(const DRAWITEMSTRUCT& dis);

// ---- filedlg_ok.cpp
// What OK does with the typed text: opens a directory or drive, takes a pattern as the
// filter, or checks the file(s) named and ends the dialog with them.
void OnFileOk(FileDialog& d);
// Changes to a directory (a DOS path, relative or absolute, or a drive "d:"); false with
// the message shown when it cannot.
bool ChangeDirectory(FileDialog& d, const std::string& path);
// Puts the pattern in the edit field as the dialog shows it after a change.
void ShowPatternInEdit(FileDialog& d);

// ---- filedlg_proc.cpp
BOOL CALLBACK FileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The caption of a message box about the dialog's file: the dialog's own caption.
int FileMessage(FileDialog& d, const std::string& text, UINT type);

}  // namespace zq::commdlg
