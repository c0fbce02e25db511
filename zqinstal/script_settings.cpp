// [setup] and [disks] values by their rules.
#include "script_settings.h"

#include "setup_script.h"
#include "setup_state.h"

namespace {

constexpr UINT kDiskSpaceMax = 32;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

BOOL GetSetupValue(LPCSTR key, LPSTR buffer, UINT max) {
    if (!buffer) return FALSE;
    buffer[0] = '\0';
    return GetScriptValue("setup", key, buffer, max) > 0;
}

BOOL GetSetupFlag(LPCSTR key) {
    char value[SETUP_VALUE_MAX + 1];
    return GetSetupValue(key, value, SETUP_VALUE_MAX) && IsTrueValue(value);
}

COLORREF ParseSplashColor(LPCSTR text) {
    UINT parts[3] = {0, 0, 0};
    for (UINT& part : parts) {
        while (*text == ' ') ++text;
        while (IsDigit(*text)) part = part * 10 + static_cast<UINT>(*text++ - '0');
        part &= 0xFF;
    }
    return RGB(parts[0], parts[1], parts[2]);
}

COLORREF GetSplashColor() {
    char value[SETUP_VALUE_MAX + 1];
    return GetSetupValue("SplashColor", value, SETUP_VALUE_MAX) ? ParseSplashColor(value) : RGB(0, 128, 0);
}

DWORD ParseDiskSpace(LPCSTR text) {
    DWORD bytes = 0;
    while (IsDigit(*text)) bytes = bytes * 10 + static_cast<DWORD>(*text++ - '0');  // wraps as 32 bits do
    if (*text == 'k' || *text == 'K') bytes *= 1024;
    else if (*text == 'm' || *text == 'M') bytes *= 1048576;
    return bytes;
}

BOOL GetDiskSpaceRequired(DWORD* bytes) {
    char value[kDiskSpaceMax + 1];
    if (!GetSetupValue("diskspace", value, kDiskSpaceMax)) return FALSE;
    if (bytes) *bytes = ParseDiskSpace(value);
    return TRUE;
}

int GetLanguageRule() {
    char value[SETUP_VALUE_MAX + 1];
    if (!GetSetupValue("language", value, SETUP_VALUE_MAX) || lstrcmpi(value, "skip") == 0) return LANGUAGE_SKIP;
    return lstrcmpi(value, "copy") == 0 ? LANGUAGE_COPY : LANGUAGE_OTHER;
}

int GetRestartKind() {
    char value[SETUP_VALUE_MAX + 1];
    if (!GetSetupValue("restart", value, SETUP_VALUE_MAX)) return RESTART_NONE;
    if (IsTrueValue(value)) return RESTART_REBOOT;
    return lstrcmp(value, "2") == 0 ? RESTART_WINDOWS : RESTART_NONE;
}

BOOL GetExecCommand(int index, LPSTR buffer, UINT max) {
    if (index < 0 || index > 8) return FALSE;
    char key[8] = "exec";
    if (index > 0) key[4] = static_cast<char>('0' + index), key[5] = '\0';
    return GetSetupValue(key, buffer, max);
}

UINT ParseChain(LPCSTR value, LPCSTR* program) {
    if (program) *program = value;
    if (!value) return 0;
    DWORD n = 0;
    LPCSTR p = value;
    while (IsDigit(*p)) {
        n = n * 10 + static_cast<DWORD>(*p++ - '0');
        if (n > 0xFFFF) return 0;
    }
    if (p == value || *p != ':' || n == 0) return 0;
    if (program) *program = p + 1;
    return static_cast<UINT>(n);
}

UINT GetDiskLabel(UINT disk, LPSTR buffer, UINT max) {
    if (!buffer) return 0;
    buffer[0] = '\0';
    char key[12];
    wsprintfn(key, sizeof key, "%u", disk);
    return GetScriptValue("disks", key, buffer, max);
}
