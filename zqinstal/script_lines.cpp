// Splitting the line forms of the script's list sections.
#include "script_lines.h"

#include <cstring>

#include "setup_script.h"
#include "zq/bounded.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Appends a character to a bounded field; what does not fit is dropped.
void Put(LPSTR out, UINT size, UINT& used, char c) {
    if (used + 1 < size) out[used++] = c;
    out[used] = '\0';
}

// "N:" before a file name is the disk it comes from.
void DropDiskPrefix(LPSTR name) {
    LPSTR p = name;
    while (IsDigit(*p)) ++p;
    if (p != name && *p == ':') std::memmove(name, p + 1, std::strlen(p + 1) + 1);
}

// One field of an [installable.drivers] value, from *p on; *p ends after its comma.
void DriverField(LPCSTR& p, LPSTR out, UINT size) {
    UINT used = 0;
    out[0] = '\0';
    while (IsBlank(*p)) ++p;
    if (*p == ',') {
        ++p;
        return;  // absent
    }
    if (*p == '"') {
        for (++p; *p && *p != '"'; ++p) Put(out, size, used, *p);
        if (*p == '"') ++p;
    } else {
        for (; *p && *p != ',' && !IsBlank(*p); ++p) Put(out, size, used, *p);
    }
    while (*p && *p != ',') ++p;  // whatever stands after the field up to its comma
    if (*p == ',') ++p;
}

// Text up to the next comma (not included), after leading spaces; false without a comma.
bool UpToComma(LPCSTR& p, LPSTR out, UINT size) {
    while (*p == ' ') ++p;
    LPCSTR comma = std::strchr(p, ',');
    if (!comma) return false;
    zq::CopyString(out, size, std::string_view(p, static_cast<size_t>(comma - p)));
    p = comma + 1;
    return true;
}

}  // namespace

BOOL NextDriverItem(LPCSTR* cursor, LPSTR item, UINT itemSize) {
    if (!cursor || !*cursor || !item || itemSize == 0) return FALSE;
    LPCSTR p = *cursor;
    item[0] = '\0';
    if (*p == '\0') return FALSE;
    UINT used = 0;
    while (*p && *p != ',' && static_cast<unsigned char>(*p) > ' ') Put(item, itemSize, used, *p++);
    if (*p) ++p;  // the comma or blank that ended the item
    *cursor = p;
    return TRUE;
}

BOOL GetGroupFile(LPCSTR title, LPSTR file, UINT fileSize) {
    if (!file || fileSize == 0) return FALSE;
    file[0] = '\0';
    char value[GROUP_FILE_MAX + 1] = "";
    if (GetScriptValue("groups", title, value, GROUP_FILE_MAX) == 0) return FALSE;
    zq::CopyString(file, fileSize, value);
    return TRUE;
}

BOOL GetItemTitle(LPCSTR value, LPSTR title, UINT titleSize) {
    if (!value || !title || titleSize == 0) return FALSE;
    title[0] = '\0';
    LPCSTR comma = std::strchr(value, ',');
    if (!comma) return FALSE;
    zq::CopyString(title, titleSize, std::string_view(value, static_cast<size_t>(comma - value)));
    return TRUE;
}

void ParseInstallableDriver(LPCSTR value, InstallableDriver* d) {
    if (!d) return;
    *d = InstallableDriver{};
    if (!value) return;
    LPCSTR p = value;
    DriverField(p, d->file, sizeof d->file);
    DriverField(p, d->types, sizeof d->types);
    DriverField(p, d->description, sizeof d->description);
    DriverField(p, d->vxd, sizeof d->vxd);
    DropDiskPrefix(d->file);
    DropDiskPrefix(d->vxd);
}

BOOL NextDriverType(LPCSTR* cursor, LPSTR type, UINT typeSize) {
    if (!cursor || !*cursor || !type || typeSize == 0) return FALSE;
    LPCSTR p = *cursor;
    type[0] = '\0';
    if (*p == '\0') return FALSE;
    UINT used = 0;
    while (*p && *p != ',') Put(type, typeSize, used, *p++);
    if (*p == ',') ++p;
    *cursor = p;
    return TRUE;
}

BOOL ParseIniUpdate(LPCSTR line, IniUpdate* u) {
    if (!line || !u) return FALSE;
    *u = IniUpdate{};
    LPCSTR p = line;
    LPCSTR comma = std::strchr(p, ',');
    if (!comma) return FALSE;
    UINT used = 0;
    for (; p < comma; ++p)
        if (*p != ' ') Put(u->file, sizeof u->file, used, *p);
    if (!std::strchr(u->file, '.')) zq::CopyString(u->file + used, sizeof u->file - used, ".ini");
    p = comma + 1;
    if (!UpToComma(p, u->section, sizeof u->section) || !UpToComma(p, u->key, sizeof u->key)) return FALSE;
    while (*p == ' ') ++p;
    if (*p == '"') {
        LPCSTR close = std::strchr(p + 1, '"');
        if (!close) return FALSE;  // not read past its line for a closing quote
        zq::CopyString(u->value, std::string_view(p + 1, static_cast<size_t>(close - p - 1)));
    } else {
        zq::CopyString(u->value, p);
    }
    return TRUE;
}

void ParseBackupEntry(LPCSTR line, LPSTR file, UINT fileSize, BOOL* quiet) {
    if (quiet) *quiet = FALSE;
    if (!file || fileSize == 0) return;
    file[0] = '\0';
    if (!line) return;
    LPCSTR comma = std::strchr(line, ',');
    if (!comma) {
        zq::CopyString(file, fileSize, line);
        return;
    }
    zq::CopyString(file, fileSize, std::string_view(line, static_cast<size_t>(comma - line)));
    if (quiet) *quiet = comma[1] == 'q' || comma[1] == 'Q';
}
