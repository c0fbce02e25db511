// The installer's one program-wide record, the rows of its file table and the script
// held in memory. Every fixed-size field is filled through zq::CopyString or a bounded
// wsprintf.
#pragma once

#include <windows.h>

#define SETUP_PATH_SIZE 128    // a path holds at most 127 characters
#define SETUP_NAME_SIZE 33     // a [files] name: up to 32 characters
#define SETUP_DESC_SIZE 33     // a [files] description: up to 32 characters
#define SETUP_TEXT_SIZE 65     // title and product name: 64 characters
#define SETUP_VALUE_MAX 128    // the longest script value Setup reads
#define SETUP_MAX_FILES 200    // rows of the file table

#define FILE_OLD_HAS_VERSION 0x01  // the installed file has version information

struct FileEntry {
    char name[SETUP_NAME_SIZE];         // relative to sourceDir and to the destination
    char description[SETUP_DESC_SIZE];  // shown while the file is copied
    LPSTR destination;                  // destDir, windowsDir, systemDir or ownDestination
    WORD disk;                          // 1 or more
    BYTE flags;
    DWORD newVersionMs, newVersionLs;
    WORD newTime, newDate;
    DWORD newSize;
    DWORD newLanguage;
    DWORD oldVersionMs, oldVersionLs;
    WORD oldTime, oldDate;
    DWORD oldSize;
    DWORD oldLanguage;
    char ownDestination[SETUP_PATH_SIZE];  // a destination of the row's own
};

// The normalised "setup.inf": lines each ended by one LF, then a NUL. No text at all
// when the script could not be loaded.
struct SetupScript {
    LPSTR text;
    UINT length;  // without the NUL
};

struct SetupState {
    HINSTANCE instance;
    char sourceDir[SETUP_PATH_SIZE];
    char destDir[SETUP_PATH_SIZE];
    char windowsDir[SETUP_PATH_SIZE];
    char systemDir[SETUP_PATH_SIZE];
    FileEntry fileTable[SETUP_MAX_FILES];
    UINT fileCount;
    char title[SETUP_TEXT_SIZE];
    char productName[SETUP_TEXT_SIZE];
    HICON icon;
    BOOL destinationGiven;
    BOOL removeOldDrivers;
    char helpPath[SETUP_PATH_SIZE];
    UINT exitRequest;  // 0, EW_RESTARTWINDOWS (0x42) or EW_REBOOTSYSTEM (0x43)
    SetupScript script;
};

extern SetupState g_setup;

// Frees the script and clears the whole record (program start, and between tests).
void ResetSetupState();
