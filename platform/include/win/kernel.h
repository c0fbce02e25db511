// KERNEL services of the platform layer: memory blocks, resources, profile (INI) files,
// strings, DOS paths and files, temporary files, processes and modules.
#pragma once

#include <cstdarg>

#include "win/types.h"

// ---------------------------------------------------------------------------------------
// Memory blocks
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_NOTIFY 0x4000
#define GMEM_LOWER GMEM_NOT_BANKED
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define GMEM_DISCARDED 0x4000
#define GMEM_LOCKCOUNT 0x00FF

#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_NOCOMPACT 0x0010
#define LMEM_NODISCARD 0x0020
#define LMEM_ZEROINIT 0x0040
#define LMEM_MODIFY 0x0080
#define LMEM_DISCARDABLE 0x0F00
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags);
void FAR* GlobalLock(HGLOBAL mem);
BOOL GlobalUnlock(HGLOBAL mem);
HGLOBAL GlobalFree(HGLOBAL mem);  // NULL on success, the handle on failure
DWORD GlobalSize(HGLOBAL mem);
UINT GlobalFlags(HGLOBAL mem);
HGLOBAL GlobalHandle(const void FAR* pointer);  // the block that a locked pointer belongs to
HLOCAL LocalAlloc(UINT flags, UINT bytes);
HLOCAL LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags);
void NEAR* LocalLock(HLOCAL mem);
BOOL LocalUnlock(HLOCAL mem);
HLOCAL LocalFree(HLOCAL mem);
UINT LocalSize(HLOCAL mem);

// ---------------------------------------------------------------------------------------
// Resources
#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_VERSION MAKEINTRESOURCE(16)

HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
void FAR* LockResource(HGLOBAL resource);
BOOL UnlockResource(HGLOBAL resource);
DWORD SizeofResource(HINSTANCE instance, HRSRC resource);
BOOL FreeResource(HGLOBAL resource);
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax);

// ---------------------------------------------------------------------------------------
// Profile (INI) files
int GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue);
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR out, int outSize);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file);
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR out,
                            int outSize, LPCSTR file);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

// ---------------------------------------------------------------------------------------
// Strings, with the Windows ANSI (Latin-1) character rules
int wsprintf(LPSTR out, LPCSTR format, ...);
int wvsprintf(LPSTR out, LPCSTR format, va_list args);
// Bounded forms: the same output cut to outSize - 1 characters, always terminated.
// The unbounded forms above write at most 1024 characters, as Windows does.
int wsprintfn(LPSTR out, int outSize, LPCSTR format, ...);
int wvsprintfn(LPSTR out, int outSize, LPCSTR format, va_list args);
int lstrlen(LPCSTR s);
LPSTR lstrcpy(LPSTR dst, LPCSTR src);
LPSTR lstrcpyn(LPSTR dst, LPCSTR src, int max);
LPSTR lstrcat(LPSTR dst, LPCSTR src);
int lstrcmp(LPCSTR a, LPCSTR b);
int lstrcmpi(LPCSTR a, LPCSTR b);
LPSTR AnsiUpper(LPSTR s);  // a string, or one character in the low word of the pointer
LPSTR AnsiLower(LPSTR s);
UINT AnsiUpperBuff(LPSTR s, UINT length);
UINT AnsiLowerBuff(LPSTR s, UINT length);
LPSTR AnsiNext(LPCSTR s);
LPSTR AnsiPrev(LPCSTR start, LPCSTR s);
void AnsiToOem(LPCSTR ansi, LPSTR oem);
void OemToAnsi(LPCSTR oem, LPSTR ansi);
BOOL IsCharAlpha(char c);
BOOL IsCharAlphaNumeric(char c);
BOOL IsCharUpper(char c);
BOOL IsCharLower(char c);

// ---------------------------------------------------------------------------------------
// Paths, drives and files. Programs see DOS paths: a drive letter, backslashes (forward
// slashes are accepted), names matched without regard to case.
#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040
#define OF_PARSE 0x0100
#define OF_DELETE 0x0200
#define OF_VERIFY 0x0400
#define OF_CANCEL 0x0800
#define OF_CREATE 0x1000
#define OF_PROMPT 0x2000
#define OF_EXIST 0x4000
#define OF_REOPEN 0x8000

#define READ OF_READ
#define WRITE OF_WRITE
#define READ_WRITE OF_READWRITE

#define OFS_MAXPATHNAME 128
struct OFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    UINT nErrCode;  // a DOS error code when the call fails
    BYTE reserved[4];
    char szPathName[OFS_MAXPATHNAME];
};
typedef OFSTRUCT* LPOFSTRUCT;

HFILE _lopen(LPCSTR path, int mode);
HFILE _lcreat(LPCSTR path, int attributes);
UINT _lread(HFILE file, void FAR* buffer, UINT count);  // HFILE_ERROR as UINT on failure
UINT _lwrite(HFILE file, const void FAR* buffer, UINT count);
long _hread(HFILE file, void FAR* buffer, long count);
long _hwrite(HFILE file, const void FAR* buffer, long count);
LONG _llseek(HFILE file, LONG offset, int origin);  // origin 0, 1, 2; -1 on failure
HFILE _lclose(HFILE file);                           // 0 on success
HFILE OpenFile(LPCSTR path, OFSTRUCT FAR* info, UINT style);

// DOS file attributes and find-first / find-next
#define _A_NORMAL 0x00
#define _A_RDONLY 0x01
#define _A_HIDDEN 0x02
#define _A_SYSTEM 0x04
#define _A_VOLID 0x08
#define _A_SUBDIR 0x10
#define _A_ARCH 0x20

// DOS error codes the file services report.
#define DOSERR_FILE_NOT_FOUND 2
#define DOSERR_PATH_NOT_FOUND 3
#define DOSERR_TOO_MANY_OPEN 4
#define DOSERR_ACCESS_DENIED 5
#define DOSERR_INVALID_HANDLE 6
#define DOSERR_INVALID_DRIVE 15
#define DOSERR_NOT_SAME_DEVICE 17
#define DOSERR_NO_MORE_FILES 18
#define DOSERR_WRITE_FAULT 29
#define DOSERR_SHARING_VIOLATION 32
#define DOSERR_FILE_EXISTS 80
#define DOSERR_DISK_FULL 112

// One entry of a directory search. `name` is the 8.3 name (a long name is given a short
// alias, which the path functions resolve back); `longName` is the name on disk.
struct DOSFINDDATA {
    BYTE attrib;
    WORD wr_time;
    WORD wr_date;
    DWORD size;
    char name[13];
    char longName[260];
    void* search;  // the platform's search state; released by DosFindClose or at the end
};

// 0 on success, else a DOS error code (DOSERR_NO_MORE_FILES at the end).
UINT DosFindFirst(LPCSTR pattern, UINT attributes, DOSFINDDATA* found);
UINT DosFindNext(DOSFINDDATA* found);
void DosFindClose(DOSFINDDATA* found);

UINT DosGetFileTime(HFILE file, WORD* dosDate, WORD* dosTime);
UINT DosSetFileTime(HFILE file, WORD dosDate, WORD dosTime);
UINT DosGetFileAttributes(LPCSTR path, UINT* attributes);
UINT DosSetFileAttributes(LPCSTR path, UINT attributes);
UINT DosDeleteFile(LPCSTR path);
UINT DosRenameFile(LPCSTR from, LPCSTR to);
UINT DosCreateDirectory(LPCSTR path);
UINT DosRemoveDirectory(LPCSTR path);

struct DOSDISKFREE {
    WORD totalClusters;
    WORD availableClusters;
    WORD sectorsPerCluster;
    WORD bytesPerSector;
};
// drive: 0 = current, 1 = A, 2 = B, 3 = C ...
UINT DosGetDiskFree(UINT drive, DOSDISKFREE* info);
UINT DosGetBootDrive();  // 1 = A, 3 = C
UINT DosGetCurrentDrive();  // 1 = A
UINT DosSetCurrentDrive(UINT drive);
// The current directory in DOS form ("C:\WINDOWS"); the process's working directory.
// DOSERR_INSUFFICIENT_BUFFER (and "") when it does not fit in outSize.
#define DOSERR_INSUFFICIENT_BUFFER 122
UINT DosGetCurrentDirectory(LPSTR out, UINT outSize);
UINT DosSetCurrentDirectory(LPCSTR path);

#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
UINT GetDriveType(int drive);  // 0 = A; 0 when the drive does not exist

UINT GetWindowsDirectory(LPSTR out, UINT outSize);
UINT GetSystemDirectory(LPSTR out, UINT outSize);

#define TF_FORCEDRIVE 0x80
int GetTempFileName(BYTE drive, LPCSTR prefix, UINT unique, LPSTR tempFileName);
BYTE GetTempDrive(char driveLetter);

#define SEM_FAILCRITICALERRORS 0x0001
#define SEM_NOGPFAULTERRORBOX 0x0002
#define SEM_NOOPENFILEERRORBOX 0x8000
UINT SetErrorMode(UINT mode);

// ---------------------------------------------------------------------------------------
// Version, time
DWORD GetVersion();  // low word: Windows major, minor; high word: DOS minor, major
DWORD GetTickCount();
DWORD GetCurrentTime();

#define WF_PMODE 0x0001
#define WF_CPU386 0x0004
#define WF_CPU486 0x0008
#define WF_ENHANCED 0x0020
DWORD GetWinFlags();

// ---------------------------------------------------------------------------------------
// Processes and modules
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9

// WinExec returns 32 or more on success; below 32: 0 out of memory, 2 file not found,
// 3 path not found, 11 not an executable.
UINT WinExec(LPCSTR commandLine, UINT show);
int GetModuleFileName(HINSTANCE module, LPSTR out, int outSize);
HMODULE GetModuleHandle(LPCSTR moduleName);
int GetModuleUsage(HINSTANCE module);
FARPROC GetProcAddress(HINSTANCE module, LPCSTR procName);
HINSTANCE LoadLibrary(LPCSTR libFileName);  // below 32: an error code
void FreeLibrary(HINSTANCE module);

// Every program of the suite defines this; the platform's entry calls it.
int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int cmdShow);
