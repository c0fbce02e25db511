// The parts of running a common dialog that the colour and file dialogs share: finding the
// template, the modal loop, the register of open dialogs, idle messages for the owner.
#include <map>

#include "commdlg/commdlg_internal.h"
#include "kernel/module.h"
#include "user/dialog_internal.h"

namespace zq::commdlg {
namespace {

std::map<uint16_t, void*>& OpenDialogs() {
    static std::map<uint16_t, void*> dialogs;
    return dialogs;
}

bool CopyResource(HINSTANCE instance, LPCSTR name, std::vector<uint8_t>& bytes) {
    const HRSRC resource = FindResource(instance, name, RT_DIALOG);
    if (!resource) {
        SetExtendedError(CDERR_FINDRESFAILURE);
        return false;
    }
    const HGLOBAL loaded = LoadResource(instance, resource);
    if (!loaded) {
        SetExtendedError(CDERR_LOADRESFAILURE);
        return false;
    }
    const auto* data = static_cast<const uint8_t*>(LockResource(loaded));
    if (!data) {
        FreeResource(loaded);
        SetExtendedError(CDERR_LOCKRESFAILURE);
        return false;
    }
    bytes.assign(data, data + SizeofResource(instance, resource));
    FreeResource(loaded);
    return true;
}

bool CopyBlock(HGLOBAL block, std::vector<uint8_t>& bytes) {
    const auto* data = static_cast<const uint8_t*>(GlobalLock(block));
    if (!data) {
        SetExtendedError(CDERR_LOCKRESFAILURE);
        return false;
    }
    bytes.assign(data, data + GlobalSize(block));
    GlobalUnlock(block);
    return true;
}

}  // namespace

bool LoadTemplate(const TemplateChoice& choice, const std::vector<uint8_t>& builtIn, std::vector<uint8_t>& bytes,
                  HINSTANCE& dialogInstance) {
    if (choice.flags & choice.enableHandle) {
        if (!choice.instance) {
            SetExtendedError(CDERR_NOHINSTANCE);
            return false;
        }
        dialogInstance = kernel::ProgramInstance();
        return CopyBlock(HGLOBAL(static_cast<WORD>(choice.instance)), bytes);
    }
    if (choice.flags & choice.enableTemplate) {
        if (!choice.instance) {
            SetExtendedError(CDERR_NOHINSTANCE);
            return false;
        }
        if (!choice.templateName) {
            SetExtendedError(CDERR_NOTEMPLATE);
            return false;
        }
        dialogInstance = choice.instance;
        return CopyResource(choice.instance, choice.templateName, bytes);
    }
    dialogInstance = kernel::ProgramInstance();
    bytes = builtIn;
    return true;
}

int RunDialog(const std::vector<uint8_t>& bytes, HINSTANCE instance, HWND owner, DLGPROC proc, LPARAM param) {
    if (owner && !IsWindow(owner)) {
        SetExtendedError(CDERR_DIALOGFAILURE);
        return -1;
    }
    const HWND dialog = user::CreateDialogFromTemplate(instance, bytes.data(), bytes.size(), owner, proc, param, true);
    if (!dialog) {
        SetExtendedError(CDERR_DIALOGFAILURE);
        return -1;
    }
    return user::RunModalDialog(dialog, owner);
}

void ForwardEnterIdle(HWND owner, WPARAM wParam, LPARAM lParam) {
    HWND top = owner;
    while (top && (GetWindowLong(top, GWL_STYLE) & WS_CHILD)) top = GetParent(top);
    if (top) SendMessage(top, WM_ENTERIDLE, wParam, lParam);
}

void AttachDialog(HWND dialog, void* state) { OpenDialogs()[static_cast<uint16_t>(dialog)] = state; }

void* AttachedDialog(HWND dialog) {
    const auto it = OpenDialogs().find(static_cast<uint16_t>(dialog));
    return it == OpenDialogs().end() ? nullptr : it->second;
}

void DetachDialog(HWND dialog) { OpenDialogs().erase(static_cast<uint16_t>(dialog)); }

std::string WindowText(HWND hwnd) {
    const int length = GetWindowTextLength(hwnd);
    std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    const int got = GetWindowText(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

}  // namespace zq::commdlg
