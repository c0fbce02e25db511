// The line forms of the script's list sections, split by their rules:
//   [setup] removedrivers   driver keys separated by commas or blanks
//   [groups]                group title=group file (at most 64 characters)
//   [group title]           command line=item title,further item arguments
//   [installable.drivers]   label=file,types,description,vxd
//   [ini.upd] (and .language.xxx, .country.name)   file, section, key, value
//   [backup.copy], [backup.modify]   file[,q]
// [keys], [dos.drivers] and [autoexec.bat] are key=value lines read with GetScriptValue;
// [vxds.to.remove], [vxds.to.insert] and [dirs] lines are names alone (their keys).
#pragma once

#include <windows.h>

#include "setup_state.h"

// The next driver key of a removedrivers value from *cursor on: an item ends at a comma or
// at any character up to and including the space. FALSE at the end of the value; an
// empty item gives an empty key (which names no driver).
BOOL NextDriverItem(LPCSTR* cursor, LPSTR item, UINT itemSize);

#define GROUP_FILE_MAX 64
// The group file of a [groups] title; FALSE when the title has no value.
BOOL GetGroupFile(LPCSTR title, LPSTR file, UINT fileSize);
// The item title of a group line's value: the text before its first ",". FALSE when the
// value holds no comma (the line is not an item).
BOOL GetItemTitle(LPCSTR value, LPSTR title, UINT titleSize);

// The four fields of an [installable.drivers] value. A field may be in double quotes
// (commas and spaces inside); an unquoted one ends at its first blank; one that begins
// with a comma is absent (empty). The file and the vxd lose a disk prefix "N:".
struct InstallableDriver {
    char file[SETUP_PATH_SIZE];
    char types[SETUP_PATH_SIZE];
    char description[SETUP_PATH_SIZE];
    char vxd[SETUP_PATH_SIZE];
};
void ParseInstallableDriver(LPCSTR value, InstallableDriver* driver);
// The next type of a types list (separated by commas) from *cursor on; FALSE at its end.
BOOL NextDriverType(LPCSTR* cursor, LPSTR type, UINT typeSize);

// An [ini.upd] line: the file (spaces dropped, ".ini" added when it has no "."), the
// section and the key (leading spaces dropped, up to the next ","), and the value pattern
// (leading spaces dropped; a text in double quotes without them, else the rest of the
// line). FALSE for a line with fewer than three commas or a quote that is not closed.
struct IniUpdate {
    char file[SETUP_PATH_SIZE];
    char section[SETUP_PATH_SIZE];
    char key[SETUP_PATH_SIZE];
    char value[SETUP_PATH_SIZE];
};
BOOL ParseIniUpdate(LPCSTR line, IniUpdate* update);

// A backup entry: the file name, and whether ",q" (or ",Q") asks for no message.
void ParseBackupEntry(LPCSTR line, LPSTR file, UINT fileSize, BOOL* quiet);
