// The default destination, the file table of [files] and the directories of [dirs].
#include "install_model.h"

#include <cstring>

#include "setup_ids.h"
#include "setup_message.h"
#include "setup_paths.h"
#include "setup_script.h"
#include "setup_state.h"
#include "zq/bounded.h"

namespace {

constexpr UINT kFileKeysSize = 8000;
constexpr UINT kDirKeysSize = 2048;
constexpr size_t kNameMax = SETUP_NAME_SIZE - 1;
constexpr size_t kDescriptionMax = SETUP_DESC_SIZE - 1;

void StopBox(LPCSTR text, LPCSTR caption) { MessageBox(HWND(), text, caption, MB_TASKMODAL | MB_ICONSTOP); }

// "N:" before a name, N a decimal disk number from 1 to 65535: the disk, and the name
// after the ":". Anything else: disk 1 and the whole key.
LPCSTR SplitDisk(LPCSTR key, WORD& disk) {
    disk = 1;
    DWORD n = 0;
    LPCSTR p = key;
    while (*p >= '0' && *p <= '9') {
        n = n * 10 + static_cast<DWORD>(*p - '0');
        if (n > 0xFFFF) return key;
        ++p;
    }
    if (p == key || *p != ':' || n == 0) return key;
    disk = static_cast<WORD>(n);
    return p + 1;
}

// The destination after the description's ",": "W" or "S" alone, or a path of the row's own.
void SetDestination(FileEntry& e, LPCSTR text) {
    while (*text == ' ') ++text;
    if ((text[0] == 'W' || text[0] == 'w') && text[1] == '\0') {
        e.destination = g_setup.windowsDir;
    } else if ((text[0] == 'S' || text[0] == 's') && text[1] == '\0') {
        e.destination = g_setup.systemDir;
    } else {
        zq::CopyString(e.ownDestination, text);
        AnsiLower(e.ownDestination);
        e.destination = e.ownDestination;
    }
}

}  // namespace

void ChooseDefaultDestination() {
    char value[SETUP_VALUE_MAX + 1] = "";
    if (GetScriptValue("setup", "defdest", value, SETUP_VALUE_MAX) > 0) {
        const char* backslash = std::strchr(g_setup.windowsDir, '\\');
        const size_t drive = backslash ? static_cast<size_t>(backslash - g_setup.windowsDir)
                                       : std::strlen(g_setup.windowsDir);
        char dest[SETUP_PATH_SIZE];
        const size_t kept = zq::CopyString(dest, std::string_view(g_setup.windowsDir, drive));
        zq::CopyString(dest + kept, sizeof dest - kept, value);
        zq::CopyString(g_setup.destDir, dest);
    } else {
        zq::CopyString(g_setup.destDir, g_setup.windowsDir);
    }
    AnsiLower(g_setup.destDir);
}

void ReadFileList() {
    static char keys[kFileKeysSize];
    std::memset(keys, 0, sizeof keys);
    GetSectionKeys("files", keys, sizeof keys);
    for (LPCSTR key = keys; key < keys + sizeof keys && *key; key += std::strlen(key) + 1) {
        if (g_setup.fileCount >= SETUP_MAX_FILES) {
            StopBox("Too many files!", nullptr);
            return;
        }
        char value[SETUP_VALUE_MAX + 1] = "";
        GetScriptValue("files", key, value, SETUP_VALUE_MAX);

        FileEntry& e = g_setup.fileTable[g_setup.fileCount];
        std::memset(&e, 0, sizeof e);
        LPCSTR name = SplitDisk(key, e.disk);
        if (std::strlen(name) > kNameMax) StopBox("Source file path too long", name);
        zq::CopyString(e.name, name);

        const size_t described = std::strcspn(value, ",");
        zq::CopyString(e.description, std::string_view(value, described < kDescriptionMax ? described : kDescriptionMax));
        if (described >= kDescriptionMax) StopBox("Source file description too long", e.description);
        if (value[described] == ',') SetDestination(e, value + described + 1);
        else e.destination = g_setup.destDir;

        // A name that climbs out of its destination would write outside it: refused.
        if (NameClimbsOut(e.name)) {
            SetupMessage(MB_ICONEXCLAMATION | MB_OK, IDS_NAMEOUTSIDE, static_cast<LPSTR>(e.name),
                         static_cast<LPSTR>(e.destination));
            continue;
        }
        ++g_setup.fileCount;
    }
}

BOOL MakeDirList() {
    char keys[kDirKeysSize] = {};
    GetSectionKeys("dirs", keys, sizeof keys);
    for (LPCSTR line = keys; line < keys + sizeof keys && *line; line += std::strlen(line) + 1) {
        char path[SETUP_PATH_SIZE] = "";
        bool fits;
        if (line[0] && line[1] == ':' && line[2] == '\\') fits = zq::CopyString(path, line) == std::strlen(line);
        else fits = JoinPath(path, sizeof path, g_setup.destDir, line) > 0;
        AnsiLower(path);
        // A path too long for DOS is reported, never created cut short.
        if (!fits || !MakeDirectoryChain(path)) {
            SetupMessage(MB_ICONSTOP | MB_OK, IDS_NODIRECTORY, fits ? path : const_cast<LPSTR>(line));
            return FALSE;
        }
    }
    return TRUE;
}
