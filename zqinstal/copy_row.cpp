// Copying a row: the attempts and the dispatcher's answers, and the rows that stand for
// every compressed file of a source folder matching a wildcard.
#include <cstring>
#include <string>
#include <vector>

#include "copy_engine.h"
#include "setup_ids.h"
#include "setup_paths.h"
#include "zq/bounded.h"

namespace {

LPCSTR LastComponent(LPCSTR name) {
    LPCSTR cut = std::strrchr(name, '\\');
    return cut ? cut + 1 : name;
}

bool HasWildcard(LPCSTR name) { return std::strpbrk(name, "*?") != nullptr; }

// The search pattern of a wildcard row: its name in the source folder, its extension in
// the compressed form (third letter "z", else a "z" appended, else ".z"). The row's own
// extension (with its ".", or "") goes to ext.
bool WildcardPattern(LPCSTR name, LPSTR pattern, UINT patternSize, std::string& ext) {
    char compressed[SETUP_NAME_SIZE + 3];
    zq::CopyString(compressed, name);
    LPCSTR last = LastComponent(name);
    LPCSTR dot = std::strrchr(last, '.');
    ext = dot ? dot : "";
    const size_t base = static_cast<size_t>(last - name);
    if (!dot) {
        zq::CopyString(compressed + std::strlen(compressed), sizeof compressed - std::strlen(compressed), ".z");
    } else {
        const size_t at = base + static_cast<size_t>(dot - last);  // the "." in compressed
        const size_t after = std::strlen(dot + 1);
        if (after >= 3) {
            compressed[at + 3] = 'z';
            compressed[at + 4] = '\0';
        } else {
            zq::CopyString(compressed + std::strlen(compressed), sizeof compressed - std::strlen(compressed), "z");
        }
    }
    return JoinPath(pattern, patternSize, g_setup.sourceDir, compressed) > 0;
}

}  // namespace

int CopyRow(FileEntry FAR* e, HWND dialog) {
    char text[SETUP_DESC_SIZE + SETUP_NAME_SIZE + 8];
    wsprintfn(text, sizeof text, "%s (%s)...", static_cast<LPSTR>(e->description),
              const_cast<LPSTR>(LastComponent(e->name)));
    if (dialog) SetDlgItemText(dialog, IDC_COPYFILE, text);
    ExamineInstalledFile(e);
    BOOL force = FALSE;
    for (;;) {
        char temp[SETUP_PATH_SIZE] = "";
        const DWORD mask = AttemptCopy(e, force, temp, sizeof temp);
        if (mask == 0) return ACTION_INSTALL;
        if ((mask & COPY_TEMP_LEFT) && temp[0]) DosDeleteFile(temp);
        const int action = DispatchCopyError(mask, e, dialog);
        if (action == ACTION_INSTALL) force = TRUE;
        else if (action != ACTION_RETRY) return action;
    }
}

int CopyWildcardRow(FileEntry FAR* e, HWND dialog) {
    char pattern[SETUP_PATH_SIZE];
    std::string ext;
    if (!WildcardPattern(e->name, pattern, sizeof pattern, ext)) return ACTION_INSTALL;
    const std::string directory(e->name, static_cast<size_t>(LastComponent(e->name) - e->name));
    // The matches are collected first: the copies that follow may show dialogs, and the disk
    // prompt may even change the source folder.
    std::vector<std::string> matches;
    DOSFINDDATA found{};
    for (UINT err = DosFindFirst(pattern, _A_NORMAL, &found); err == 0; err = DosFindNext(&found))
        matches.emplace_back(found.name);
    DosFindClose(&found);
    for (std::string& match : matches) {
        AnsiLower(match.data());
        const size_t dot = match.rfind('.');
        if (dot != std::string::npos) match.resize(dot);
        const std::string name = directory + match + ext;
        if (name.size() >= sizeof e->name) continue;  // cannot be named in the row
        zq::CopyString(e->name, name);
        const int action = CopyRow(e, dialog);
        if (action != ACTION_INSTALL) return action;
    }
    return ACTION_INSTALL;
}

int CopyFileRow(FileEntry FAR* e, HWND dialog) {
    return HasWildcard(e->name) ? CopyWildcardRow(e, dialog) : CopyRow(e, dialog);
}
