// Helpers that reach a dialog's controls by ID: texts, numbers, check marks, messages, and
// the directory list of a list box.
#include <cstring>
#include <string>
#include <vector>

#include "user/dialog_internal.h"
#include "user/internal.h"
#include "zq/bounded.h"

namespace zq::user {
namespace {

std::string TextOf(HWND hwnd) {
    std::string text(static_cast<size_t>(GetWindowTextLength(hwnd)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowText(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal digits between optional blanks, a minus sign first only when signed; false when
// anything else is there or the value does not fit an int (signed) or a UINT.
bool ParseDialogNumber(const std::string& text, bool isSigned, UINT& value) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const bool negative = isSigned && i < text.size() && text[i] == '-';
    if (negative) ++i;
    if (i >= text.size() || !IsDigit(text[i])) return false;
    const unsigned long long limit = !isSigned ? 0xFFFFFFFFull : negative ? 0x80000000ull : 0x7FFFFFFFull;
    unsigned long long v = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        v = v * 10 + static_cast<unsigned>(text[i] - '0');
        if (v > limit) return false;
    }
    while (i < text.size() && text[i] == ' ') ++i;
    if (i != text.size()) return false;
    value = static_cast<UINT>(negative ? 0ull - v : v);
    return true;
}

// The directory part of a file specification (through its last '\', '/' or ':') and its
// file part.
void SplitSpec(const std::string& spec, std::string& directory, std::string& file) {
    const size_t cut = spec.find_last_of("\\/:");
    directory = cut == std::string::npos ? std::string() : spec.substr(0, cut + 1);
    file = cut == std::string::npos ? spec : spec.substr(cut + 1);
}

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

bool IsDirectory(const std::string& path) {
    UINT attributes = 0;
    return DosGetFileAttributes(path.c_str(), &attributes) == 0 && (attributes & _A_SUBDIR);
}

// Makes the directory of a specification current (its drive first); false when it does
// not exist.
bool ChangeToDirectory(std::string directory) {
    if (directory.size() >= 2 && directory[1] == ':') {
        const char letter = static_cast<char>(directory[0] & ~0x20);
        if (letter < 'A' || letter > 'Z' || DosSetCurrentDrive(static_cast<UINT>(letter - 'A' + 1)) != 0)
            return false;
        directory.erase(0, 2);
        if (directory.empty()) return true;
    }
    // "C:\WINDOWS\" names the directory; only a root keeps its backslash.
    if (directory.size() > 1 && (directory.back() == '\\' || directory.back() == '/')) directory.pop_back();
    return DosSetCurrentDirectory(directory.c_str()) == 0;
}

std::string LowerCase(std::string s) {
    AnsiLowerBuff(s.data(), static_cast<UINT>(s.size()));
    return s;
}

}  // namespace
}  // namespace zq::user

using namespace zq::user;

int GetDlgItemText(HWND dialog, int id, LPSTR text, int size) {
    if (!text || size <= 0) return 0;
    const HWND control = GetDlgItem(dialog, id);
    if (!control) {
        text[0] = '\0';
        return 0;
    }
    return GetWindowText(control, text, size);
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    if (const HWND control = GetDlgItem(dialog, id)) SetWindowText(control, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL FAR* translated, BOOL isSigned) {
    if (translated) *translated = FALSE;
    const HWND control = GetDlgItem(dialog, id);
    UINT value = 0;
    if (!control || !ParseDialogNumber(TextOf(control), isSigned != FALSE, value)) return 0;
    if (translated) *translated = TRUE;
    return value;
}

void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    const std::string text = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    SetDlgItemText(dialog, id, text.c_str());
}

void CheckDlgButton(HWND dialog, int id, UINT check) {
    SendDlgItemMessage(dialog, id, BM_SETCHECK, static_cast<WPARAM>(check), 0);
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

void CheckRadioButton(HWND dialog, int first, int last, int check) {
    const Window* d = FindWin(dialog);
    if (!d) return;
    std::vector<HWND> controls;
    for (const Window* c : d->children) controls.push_back(HandleOf(c));
    for (HWND c : controls) {
        const int id = GetDlgCtrlID(c);
        if (id >= first && id <= last && IsWindow(c)) SendMessage(c, BM_SETCHECK, id == check ? 1 : 0, 0);
    }
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND control = GetDlgItem(dialog, id);
    return control ? SendMessage(control, message, wParam, lParam) : 0;
}

int DlgDirList(HWND dialog, LPSTR pathSpec, int listBox, int staticPath, UINT fileType) {
    if (!IsWindow(dialog) || !pathSpec) return FALSE;
    const size_t room = std::strlen(pathSpec) + 1;  // the caller's string is what we know to be writable
    std::string spec = pathSpec[0] ? pathSpec : "*.*", directory, file;
    // A specification naming a directory lists everything in it.
    if (!HasWildcard(spec) && IsDirectory(spec)) {
        directory = spec;
        if (directory.back() != '\\' && directory.back() != '/' && directory.back() != ':') directory += '\\';
        file = "*.*";
    } else {
        SplitSpec(spec, directory, file);
        if (file.empty()) file = "*.*";
    }
    if (!directory.empty() && !ChangeToDirectory(directory)) return FALSE;
    zq::CopyString(pathSpec, room, file);

    if (listBox) {
        SendDlgItemMessage(dialog, listBox, LB_RESETCONTENT, 0, 0);
        const WPARAM attributes = static_cast<WPARAM>(fileType & ~static_cast<UINT>(DDL_POSTMSGS));
        SendDlgItemMessage(dialog, listBox, LB_DIR, attributes, reinterpret_cast<LPARAM>(file.c_str()));
    }
    if (staticPath) {
        char current[260];
        if (DosGetCurrentDirectory(current, sizeof current) == 0) SetDlgItemText(dialog, staticPath, LowerCase(current).c_str());
    }
    return TRUE;
}

BOOL DlgDirSelect(HWND dialog, LPSTR path, int listBox) {
    // Names in a directory list are short; the caller's buffer holds a DOS path.
    constexpr size_t kPathRoom = 128;
    if (path) path[0] = '\0';
    const HWND list = GetDlgItem(dialog, listBox);
    if (!list || !path) return FALSE;
    const LRESULT index = SendMessage(list, LB_GETCURSEL, 0, 0);
    if (index < 0) return FALSE;
    const LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) return FALSE;
    std::string item(static_cast<size_t>(length) + 1, '\0');
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item.data()));
    item.resize(std::strlen(item.c_str()));

    BOOL isDirectory = FALSE;
    if (item.size() == 5 && item.compare(0, 2, "[-") == 0 && item.compare(3, 2, "-]") == 0) {
        item = std::string(1, item[2]) + ":";  // a drive, "[-c-]"
        isDirectory = TRUE;
    } else if (item.size() >= 2 && item.front() == '[' && item.back() == ']') {
        item = item.substr(1, item.size() - 2) + "\\";
        isDirectory = TRUE;
    }
    zq::CopyString(path, kPathRoom, item);
    return isDirectory;
}
