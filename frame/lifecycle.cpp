// The end of WM_CREATE and the shutdown at WM_DESTROY, common to every applet.
#include "frame/frame.h"
#include "widgets/zqwidg.h"

namespace zq::frame {
namespace {

// The second popup of the menu bar ("&Option"), where the applets put their additions.
HMENU OptionPopup(HWND main) {
    const HMENU bar = GetMenu(main);
    return bar ? GetSubMenu(bar, 1) : HMENU();
}

void AppendStringItem(HMENU popup, UINT stringId, UINT command, bool separator) {
    char text[64] = "";
    if (!popup || LoadString(g_frame.instance, stringId, text, sizeof text) <= 0) return;
    if (separator) AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenu(popup, MF_STRING, command, text);
}

}  // namespace

void FrameFinishCreate(HWND main) {
    const AppletTable& t = *g_frame.table;
    if (t.fullSize != FullSizeRule::None) ResizeForFullSize(main);
    if (IsDocked()) return;
    if (t.readsMixerFile && t.volumeControlsString && g_frame.mixerFile[0])
        AppendStringItem(OptionPopup(main), t.volumeControlsString, IDM_VOLUMECONTROLS, true);
    if (t.topmostMenuString) {
        AppendStringItem(OptionPopup(main), t.topmostMenuString, t.topmostCommand, false);
        if (g_frame.topmost) SetWindowPos(main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    SetTimer(main, TIMER_TICK, t.standaloneTimerMs, nullptr);
    WidgInstallCommand(main, IDM_WIDGCOMMAND);
}

void FrameShutdown(HWND main) {
    WinHelp(main, g_frame.helpFile, HELP_QUIT, 0);
    WidgReleaseWindow(main);
    if (!IsDocked()) KillTimer(main, TIMER_TICK);
    if (g_frame.saveOnExit) SaveSettings();
    DeleteColorObjects();
    if (g_frame.detachedMenu) {
        DestroyMenu(g_frame.detachedMenu);
        g_frame.detachedMenu = HMENU();
    }
}

}  // namespace zq::frame
