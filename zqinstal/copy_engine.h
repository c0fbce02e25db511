// The copy engine: one row of the file table installed from sourceDir into its
// destination, decompressed when it is stored in gzip form, compared with the installed
// file by version, language, date and time, and put in place; failures are turned into
// messages, prompts and the next action.
#pragma once

#include <windows.h>

#include "setup_state.h"

// What the dispatcher decides and what copying a row returns (the numbers of the buttons
// that produce them).
#define ACTION_INSTALL 1  // done; from the dispatcher: attempt again without the comparison
#define ACTION_CANCEL 2
#define ACTION_RETRY 4
#define ACTION_EXIT 110
#define ACTION_SKIP 119

// The result of one attempt: 0 installed, else a mask. Bit 0 set: the attempt's
// temporary file is still there and must be deleted first.
#define COPY_TEMP_LEFT 0x00000001L
#define COPY_OLDER 0x00000007L          // the installed file is newer
#define COPY_LANGUAGE 0x0000000BL       // the languages differ
#define COPY_INUSE 0x00000080L          // (no step raises it; the dispatcher knows it)
#define COPY_DISKFULL 0x00000100L
#define COPY_SHARING 0x00000400L        // (no step raises it; the dispatcher knows it)
#define COPY_NOTEMP 0x00000800L         // the temporary file cannot be created
#define COPY_NORENAME 0x00002001L       // the new file cannot be put in place
#define COPY_NOMEMORY 0x00008000L
#define COPY_NOSOURCE 0x00010000L       // missing, unreadable, corrupt or empty source

int CopyRow(FileEntry FAR* entry, HWND dialog);
int CopyWildcardRow(FileEntry FAR* entry, HWND dialog);
// Copies a row the way the copy dialog does: wildcard rows by CopyWildcardRow.
int CopyFileRow(FileEntry FAR* entry, HWND dialog);
// tempPath (when given) receives the temporary file's path, for a mask with bit 0.
DWORD AttemptCopy(FileEntry FAR* entry, BOOL force, LPSTR tempPath = nullptr, UINT tempSize = 0);
int DispatchCopyError(DWORD mask, FileEntry FAR* entry, HWND dialog);

// 0, COPY_DISKFULL, COPY_NOTEMP, COPY_NOMEMORY or COPY_NOSOURCE. The target is given the
// source's DOS date and time. *created (when given) tells whether the target was made.
DWORD PlainCopyFile(LPCSTR source, LPCSTR target, BOOL* created = nullptr);

// Opens for reading under the path, else under its compressed name; HFILE_ERROR when
// neither opens.
HFILE OpenWithCompressedName(LPCSTR path);
// The compressed name of a path: "setup.exe" → "setup.exZ", "readme.tx" → "readme.txZ",
// "notes" → "notes.Z". FALSE when it does not fit.
BOOL MakeCompressedName(LPCSTR path, LPSTR out, UINT outSize);

// The installed file's and the new file's facts in the row (the six fields of each).
void ExamineInstalledFile(FileEntry FAR* entry);
void ExamineNewFile(FileEntry FAR* entry, LPCSTR path);
