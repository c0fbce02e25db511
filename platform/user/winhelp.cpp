// WinHelp: the programs' help files are HTML pages shown by the desktop's viewer.
//
// "C:\SOMEWHERE\NAME.HLP" (or a bare "NAME.HLP") is the page "name.html": looked for in
// $ZQ_HELP_DIR, then in the platform settings' [help] Pages directory, then in "help"
// beside the running program. HELP_HELPONHELP shows "helponhelp.html" from the same places.
// The viewer is $ZQ_HELP_VIEWER, else [help] Viewer, else xdg-open; it gets the page's
// absolute path as its one argument and is started without a shell. Commands that only
// steer a Windows help window (HELP_QUIT, HELP_SETINDEX, HELP_SETWINPOS) show nothing.
#include <windows.h>

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "kernel/dospath.h"
#include "kernel/module.h"
#include "kernel/native_spawn.h"

namespace {

bool IsRegularFile(const std::string& path) {
    struct stat st{};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// "C:\DIR\SAMPDECK.HLP" -> "sampdeck.html"; "" when the name has no base.
std::string PageName(const std::string& helpFile) {
    std::string base = helpFile.substr(helpFile.find_last_of("\\/:") + 1);
    if (const size_t dot = base.rfind('.'); dot != std::string::npos) base.resize(dot);
    std::string page;
    for (char c : base) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Only plain name characters: a page name never climbs out of its directory.
        if (!(std::isalnum(u) || c == '_' || c == '-')) return {};
        page.push_back(static_cast<char>(std::tolower(u)));
    }
    return page.empty() ? page : page + ".html";
}

std::vector<std::string> PageDirectories() {
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("ZQ_HELP_DIR"); env && *env) dirs.emplace_back(env);
    if (std::string set = zq::kernel::PlatformSetting("help", "Pages", ""); !set.empty()) dirs.push_back(set);
    std::string program = zq::kernel::ModuleNativePath(zq::kernel::ProgramInstance());
    if (const size_t slash = program.rfind('/'); slash != std::string::npos)
        dirs.push_back(program.substr(0, slash) + "/help");
    return dirs;
}

std::string Viewer() {
    if (const char* env = std::getenv("ZQ_HELP_VIEWER"); env && *env) return env;
    if (std::string set = zq::kernel::PlatformSetting("help", "Viewer", ""); !set.empty()) return set;
    return "xdg-open";
}

}  // namespace

BOOL WinHelp(HWND, LPCSTR helpFile, UINT command, DWORD) {
    std::string page;
    switch (command) {
    case HELP_QUIT:
    case HELP_SETINDEX:
    case HELP_SETWINPOS: return TRUE;
    case HELP_HELPONHELP: page = "helponhelp.html"; break;
    default:
        if (!helpFile) return FALSE;
        page = PageName(helpFile);
        break;
    }
    if (page.empty()) return FALSE;
    for (const std::string& dir : PageDirectories()) {
        if (dir.empty() || dir[0] != '/') continue;
        const std::string path = dir + "/" + page;
        if (IsRegularFile(path)) return zq::kernel::SpawnDetached({Viewer(), path}) ? TRUE : FALSE;
    }
    return FALSE;
}
