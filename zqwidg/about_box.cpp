// WidgAboutBox: a small modal box with the calling program's icon, title, version and
// copyright (from its version resource), and the library's own version.
#include "zqwidg/about_box.h"

#include "kernel/resformat.h"
#include "widgets/zqwidg.h"
#include "zq/bounded.h"
#include "zqwidg/dialog_template.h"
#include "zqwidg/internal.h"

namespace zq::widg {
namespace {

bool ReadVersion(HINSTANCE instance, kernel::VersionInfo& info) {
    const HRSRC found = FindResource(instance, MAKEINTRESOURCE(1), RT_VERSION);
    if (!found) return false;
    const HGLOBAL data = LoadResource(instance, found);
    const auto* bytes = static_cast<const uint8_t*>(LockResource(data));
    const bool ok = bytes && kernel::ParseVersionInfo(bytes, SizeofResource(instance, found), info);
    if (data) FreeResource(data);
    return ok;
}

std::string VersionLine(const kernel::VersionInfo& info) {
    if (const std::string* text = kernel::FindVersionString(info, "FileVersion"); text && !text->empty())
        return "Version " + *text;
    if (!info.hasFixed) return {};
    char line[48];
    wsprintfn(line, sizeof line, "Version %u.%02u", static_cast<unsigned>(info.fixed.fileVersionMS >> 16),
              static_cast<unsigned>(info.fixed.fileVersionMS & 0xFFFF));
    return line;
}

BOOL CALLBACK AboutProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        const auto* content = reinterpret_cast<const AboutContent*>(lParam);
        SendDlgItemMessage(box, kAboutIcon, STM_SETICON, static_cast<WPARAM>(content->icon), 0);
        return TRUE;
    }
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            EndDialog(box, IDOK);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

}  // namespace

void ProgramTitle(HWND hwnd, HINSTANCE instance, char* out, int outSize) {
    if (outSize <= 0) return;
    out[0] = '\0';
    if (IsWindow(hwnd)) GetWindowText(hwnd, out, outSize);
    if (out[0]) return;
    kernel::VersionInfo info;
    if (instance && ReadVersion(instance, info))
        for (const char* key : {"ProductName", "FileDescription"})
            if (const std::string* text = kernel::FindVersionString(info, key); text && !text->empty()) {
                CopyString(out, static_cast<size_t>(outSize), *text);
                return;
            }
    CopyString(out, static_cast<size_t>(outSize), "Tunestack");
}

AboutContent ReadAboutContent(HWND hwnd, HINSTANCE instance) {
    AboutContent c;
    char title[128];
    ProgramTitle(hwnd, instance, title, sizeof title);
    c.title = title;
    kernel::VersionInfo info;
    if (ReadVersion(instance, info)) {
        c.version = VersionLine(info);
        if (const std::string* text = kernel::FindVersionString(info, "LegalCopyright")) c.copyright = *text;
    }
    c.icon = LoadIcon(instance, MAKEINTRESOURCE(1));
    if (!c.icon && IsWindow(hwnd)) c.icon = HICON(GetClassWord(hwnd, GCW_HICON));
    if (!c.icon) c.icon = LoadIcon(HINSTANCE(), IDI_APPLICATION);
    return c;
}

}  // namespace zq::widg

int WidgAboutBox(HWND hwnd, HINSTANCE instance, LPARAM, LPARAM, LPARAM) {
    using namespace zq::widg;
    AboutContent content = ReadAboutContent(hwnd, instance);
    char libraryLine[64];
    wsprintfn(libraryLine, sizeof libraryLine, "Tunestack controls %u.%02u", ZQWIDG_VERSION >> 8,
              ZQWIDG_VERSION & 0xFF);
    DialogTemplate t(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 20, 20, 190, 84,
                     "About " + content.title, 8, "MS Sans Serif");
    t.Item(kClassStatic, SS_ICON, 10, 10, 20, 20, kAboutIcon, "");
    t.Item(kClassStatic, SS_LEFT | SS_NOPREFIX, 40, 10, 140, 8, kAboutTitle, content.title);
    t.Item(kClassStatic, SS_LEFT | SS_NOPREFIX, 40, 22, 140, 8, kAboutVersion, content.version);
    t.Item(kClassStatic, SS_LEFT | SS_NOPREFIX, 40, 34, 140, 8, kAboutCopyright, content.copyright);
    t.Item(kClassStatic, SS_LEFT | SS_NOPREFIX, 40, 46, 140, 8, kAboutLibrary, libraryLine);
    t.Item(kClassButton, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 70, 62, 50, 14, IDOK, "OK");
    const HGLOBAL block = t.ToMemory();
    if (!block) return -1;
    const int result = DialogBoxIndirectParam(instance, block, hwnd, AboutProc,
                                              reinterpret_cast<LPARAM>(&content));
    GlobalFree(block);
    return result;
}
