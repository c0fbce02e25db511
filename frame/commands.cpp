// The commands the frame carries out in every applet: Exit, power, About, help, Full Size,
// the preferences, colour, Volume Controls, the library's command and always on top.
#include "frame/frame.h"
#include "frame/settings_text.h"
#include "widgets/zqwidg.h"

namespace zq::frame {
namespace {

void EndApplet(HWND main, EndBy how) {
    switch (how) {
    case EndBy::PostClose: PostMessage(main, WM_CLOSE, 0, 0); break;
    case EndBy::Destroy: DestroyWindow(main); break;
    case EndBy::PostExit: PostMessage(main, WM_COMMAND, IDM_EXIT, 0); break;
    }
}

void Power(HWND main) {
    // Docked, the button only hides the unit: the rack does that.
    if (IsDocked())
        PostMessage(g_frame.host, WM_COMMAND, static_cast<WPARAM>(UnitShowCommand(g_frame.table->slot)), 0);
    else EndApplet(main, g_frame.table->powerBy);
}

void SetFullSize(HWND main, BOOL on) {
    g_frame.fullSize = on;
    ResizeForFullSize(main);
}

void ToggleSaveOnExit() {
    g_frame.saveOnExit = !g_frame.saveOnExit;
    char text[16];
    FormatNumbers(text, sizeof text, "%u", g_frame.saveOnExit ? 1 : 0);
    WritePrivateProfileString(g_frame.title, "SaveOnExit", text, g_frame.settingsFile);
}

void ToggleTopmost(HWND main) {
    g_frame.topmost = !g_frame.topmost;
    SetWindowPos(main, g_frame.topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

}  // namespace

bool FrameCommand(HWND main, UINT command) {
    const AppletTable& t = *g_frame.table;
    const bool fullSize = t.fullSize != FullSizeRule::None;
    switch (command) {
    case IDM_EXIT: EndApplet(main, t.exitBy); return true;
    case IDM_POWER:
        if (!t.hasPower) return false;
        Power(main);
        return true;
    case IDM_ABOUT: WidgAboutBox(main, g_frame.instance, 0, 0, 0); return true;
    case IDM_HELPINDEX: WinHelp(main, g_frame.helpFile, HELP_INDEX, 0); return true;
    case IDM_HELPONHELP: WinHelp(main, g_frame.helpFile, HELP_HELPONHELP, 0); return true;
    case IDM_FULLSIZE:
        if (!fullSize) return false;
        SetFullSize(main, !g_frame.fullSize);
        return true;
    case IDM_FULLSIZE_ON:
    case IDM_FULLSIZE_OFF:
        if (!fullSize) return false;
        SetFullSize(main, command == IDM_FULLSIZE_ON);
        return true;
    case IDM_WIDGCOMMAND: WidgRunCommand(main); return true;
    case IDM_SAVEONEXIT: ToggleSaveOnExit(); return true;
    case IDM_COLOR: ChooseDisplayColor(main); return true;
    case IDM_VOLUMECONTROLS:
        // A failure to start it is not reported.
        if (g_frame.mixerFile[0]) WinExec(g_frame.mixerFile, SW_SHOWNORMAL);
        return true;
    case IDM_SAVEONEXIT_ON:
    case IDM_SAVEONEXIT_OFF: g_frame.saveOnExit = command == IDM_SAVEONEXIT_ON; return true;
    default:
        if (t.topmostKey && command == t.topmostCommand) {
            ToggleTopmost(main);
            return true;
        }
        return false;
    }
}

}  // namespace zq::frame
