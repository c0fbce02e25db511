// The fixture of the Open and Save As tests: an OPENFILENAME as the programs fill it, with
// a file buffer of its own, and the dialog's controls by ID.
#pragma once

#include <cstring>

#include "commdlg_fixture.h"

namespace zq::commdlg::test {

constexpr char kFilter[] = "Wave Files\0*.wav\0Text Files\0*.txt\0All Files (*.*)\0*.*\0";

class FileDialogTest : public CommonDialogTest {
protected:
    // The common set-up: the owner, the filters, a buffer of 300 bytes offered as 299.
    OPENFILENAME Ofn(DWORD flags = 0, const char* initial = "") {
        if (!owner_) owner_ = Owner();
        OPENFILENAME ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = owner_;
        ofn.hInstance = Instance();
        ofn.lpstrFilter = kFilter;
        ofn.nFilterIndex = 1;
        std::strcpy(file_, initial);
        ofn.lpstrFile = file_;
        ofn.nMaxFile = sizeof file_ - 1;
        ofn.lpstrFileTitle = title_;
        ofn.nMaxFileTitle = sizeof title_;
        ofn.Flags = flags;
        return ofn;
    }

    static HWND Edit(HWND dlg) { return GetDlgItem(dlg, edt1); }
    static HWND Files(HWND dlg) { return GetDlgItem(dlg, lst1); }
    static HWND Folders(HWND dlg) { return GetDlgItem(dlg, lst2); }
    static HWND Types(HWND dlg) { return GetDlgItem(dlg, cmb1); }
    static HWND Drives(HWND dlg) { return GetDlgItem(dlg, cmb2); }
    static std::string Directory(HWND dlg) { return Text(GetDlgItem(dlg, stc1)); }

    // Enter in the file name field, as the user types a name or a path and presses it.
    void TypeAndEnter(HWND dlg, const std::string& text) {
        Retype(Edit(dlg), text);
        InjectKeyPress(VK_RETURN);
    }

    HWND owner_;
    char file_[300] = "";
    char title_[64] = "";
};

}  // namespace zq::commdlg::test
