// ChooseColor: the caller's structure checked, the template found, the dialog run.
#include "commdlg/colordlg_internal.h"

namespace zq::commdlg {
namespace {

bool Acceptable(const CHOOSECOLOR* cc) {
    if (!cc) {
        SetExtendedError(CDERR_INITIALIZATION);
        return false;
    }
    if (cc->lStructSize != sizeof(CHOOSECOLOR) && cc->lStructSize != CHOOSECOLOR_SIZE16) {
        SetExtendedError(CDERR_STRUCTSIZE);
        return false;
    }
    if ((cc->Flags & CC_ENABLEHOOK) && !cc->lpfnHook) {
        SetExtendedError(CDERR_NOHOOK);
        return false;
    }
    return true;
}

}  // namespace
}  // namespace zq::commdlg

BOOL ChooseColor(CHOOSECOLOR FAR* cc) {
    using namespace zq::commdlg;
    SetExtendedError(0);
    if (!Acceptable(cc)) return FALSE;
    ColorDialog d;
    d.cc = cc;
    d.hook = (cc->Flags & CC_ENABLEHOOK) ? cc->lpfnHook : nullptr;
    std::vector<uint8_t> bytes;
    HINSTANCE instance;
    const TemplateChoice choice{cc->Flags, CC_ENABLETEMPLATE, CC_ENABLETEMPLATEHANDLE, cc->hInstance,
                                cc->lpTemplateName};
    if (!LoadTemplate(choice, BuiltInColorTemplate(), bytes, instance)) return FALSE;
    const int result = RunDialog(bytes, instance, cc->hwndOwner, ColorDialogProc, reinterpret_cast<LPARAM>(&d));
    return result == IDOK ? TRUE : FALSE;
}
