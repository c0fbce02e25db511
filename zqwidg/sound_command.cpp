// WidgInstallCommand, WidgRunCommand and WidgReleaseWindow: the library's extra command
// (630) is "Sound Se&ttings...", which starts the desktop's sound settings program
// (pavucontrol, or whichever of the list below is on $PATH), without a shell.
#include "zqwidg/sound_command.h"

#include <map>

#include "kernel/native_spawn.h"
#include "widgets/zqwidg.h"
#include "zqwidg/internal.h"

namespace zq::widg {
namespace {

constexpr const char* kItemText = "Sound Se&ttings...";

// In order of preference: the PulseAudio and PipeWire volume control, then the desktops'.
const std::vector<std::vector<std::string>>& Candidates() {
    static const std::vector<std::vector<std::string>> list = {
        {"pavucontrol"},
        {"pavucontrol-qt"},
        {"gnome-control-center", "sound"},
        {"mate-volume-control"},
        {"xfce4-mixer"},
    };
    return list;
}

struct Installed {
    HMENU popup;
    UINT command;
    bool addedSeparator;
};
// The windows whose menu carries the command, by window handle.
std::map<WORD, Installed>& InstalledItems() {
    static std::map<WORD, Installed> items;
    return items;
}

void RemoveItem(const Installed& item) {
    if (!IsMenu(item.popup)) return;
    const int before = GetMenuItemCount(item.popup);
    for (int i = 0; i < before; ++i) {
        if (GetMenuItemID(item.popup, i) != item.command) continue;
        DeleteMenu(item.popup, i, MF_BYPOSITION);
        // The separator put in front of it goes with it.
        if (item.addedSeparator && i > 0 && GetMenuItemID(item.popup, i - 1) == 0)
            DeleteMenu(item.popup, i - 1, MF_BYPOSITION);
        break;
    }
}

}  // namespace

std::vector<std::string> FindSoundSettingsProgram() {
    for (const std::vector<std::string>& argv : Candidates())
        if (!kernel::FindOnPath(argv[0]).empty()) return argv;
    return {};
}

}  // namespace zq::widg

BOOL WidgInstallCommand(HWND hwnd, UINT command) {
    using namespace zq::widg;
    const HMENU bar = IsWindow(hwnd) ? GetMenu(hwnd) : HMENU();
    if (!bar) return FALSE;
    const int popups = GetMenuItemCount(bar);
    HMENU popup = popups >= 2 ? GetSubMenu(bar, 1) : HMENU();
    if (!popup && popups >= 1) popup = GetSubMenu(bar, 0);
    if (!popup) return FALSE;
    // Already there (a menu bar that was set again keeps its items).
    if (GetMenuState(popup, command, MF_BYCOMMAND) != static_cast<UINT>(-1)) return TRUE;
    const bool separator = GetMenuItemCount(popup) > 0;
    if (separator) AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
    if (!AppendMenu(popup, MF_STRING, command, kItemText)) return FALSE;
    InstalledItems()[static_cast<WORD>(hwnd)] = Installed{popup, command, separator};
    return TRUE;
}

void WidgRunCommand(HWND hwnd) {
    const std::vector<std::string> program = zq::widg::FindSoundSettingsProgram();
    if (!program.empty() && zq::kernel::SpawnDetached(program)) return;
    char title[64];
    zq::widg::ProgramTitle(hwnd, HINSTANCE(), title, sizeof title);
    MessageBox(hwnd,
               "No sound settings program was found.\n\nInstall pavucontrol (PulseAudio Volume Control)\n"
               "to set the sound devices and their levels from here.",
               title, MB_OK | MB_ICONINFORMATION);
}

void WidgReleaseWindow(HWND hwnd) {
    auto& items = zq::widg::InstalledItems();
    const auto it = items.find(static_cast<WORD>(hwnd));
    if (it == items.end()) return;
    zq::widg::RemoveItem(it->second);
    items.erase(it);
}
