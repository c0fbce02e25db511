// GetOpenFileName and GetSaveFileName: the caller's structure checked, the template found,
// the dialog run, and the current directory put back with OFN_NOCHANGEDIR.
#include <cstring>

#include "commdlg/filedlg_internal.h"

namespace zq::commdlg {
namespace {

bool Acceptable(const OPENFILENAME* ofn) {
    if (!ofn) {
        SetExtendedError(CDERR_INITIALIZATION);
        return false;
    }
    if (ofn->lStructSize != sizeof(OPENFILENAME) && ofn->lStructSize != OPENFILENAME_SIZE16) {
        SetExtendedError(CDERR_STRUCTSIZE);
        return false;
    }
    if ((ofn->Flags & OFN_ENABLEHOOK) && !ofn->lpfnHook) {
        SetExtendedError(CDERR_NOHOOK);
        return false;
    }
    // An initial name holding what no DOS name may hold is refused before the dialog shows.
    if (ofn->lpstrFile && ofn->nMaxFile > 0) {
        const size_t length = strnlen(ofn->lpstrFile, ofn->nMaxFile);
        if (std::string_view(ofn->lpstrFile, length).find_first_of("<>|\"") != std::string_view::npos) {
            SetExtendedError(FNERR_INVALIDFILENAME);
            return false;
        }
    }
    return true;
}

BOOL RunFileDialog(OPENFILENAME* ofn, FileDialogKind kind) {
    SetExtendedError(0);
    if (!Acceptable(ofn)) return FALSE;
    FileDialog d;
    d.ofn = ofn;
    d.kind = kind;
    d.hook = (ofn->Flags & OFN_ENABLEHOOK) ? ofn->lpfnHook : nullptr;
    d.form = (ofn->Flags & OFN_LONGNAMES) ? NameForm::Long : NameForm::Short;

    std::vector<uint8_t> bytes;
    HINSTANCE instance;
    const TemplateChoice choice{ofn->Flags, OFN_ENABLETEMPLATE, OFN_ENABLETEMPLATEHANDLE, ofn->hInstance,
                                ofn->lpTemplateName};
    if (!LoadTemplate(choice, BuiltInFileTemplate(kind, (ofn->Flags & OFN_ALLOWMULTISELECT) != 0), bytes, instance))
        return FALSE;

    char startDir[1024] = "";
    const bool haveStart = DosGetCurrentDirectory(startDir, sizeof startDir) == 0;
    const int result = RunDialog(bytes, instance, ofn->hwndOwner, FileDialogProc, reinterpret_cast<LPARAM>(&d));
    if ((ofn->Flags & OFN_NOCHANGEDIR) && haveStart) DosSetCurrentDirectory(startDir);
    if (result == -1) return FALSE;
    if (d.error) {
        SetExtendedError(d.error);
        return FALSE;
    }
    // A hook that ends the dialog itself ends it with IDOK or IDCANCEL.
    return result == IDOK ? TRUE : FALSE;
}

}  // namespace
}  // namespace zq::commdlg

BOOL GetOpenFileName(OPENFILENAME FAR* ofn) {
    return zq::commdlg::RunFileDialog(ofn, zq::commdlg::FileDialogKind::Open);
}

BOOL GetSaveFileName(OPENFILENAME FAR* ofn) {
    return zq::commdlg::RunFileDialog(ofn, zq::commdlg::FileDialogKind::Save);
}
