// The keys of [setup] and [disks], each read by its rule. Values read before the macros
// are expanded (the splash keys, defdest, diskspace, the first reading of removedrivers)
// stand as they are written.
#pragma once

#include <windows.h>

// [setup] key into buffer (cleared first), at most max characters; TRUE when it has a
// value (an empty one is none).
BOOL GetSetupValue(LPCSTR key, LPSTR buffer, UINT max);
// A true value ("yes", "1", "true") of [setup] key: SplashSolid, SplashCenter,
// SplashOpaque, disclaim.
BOOL GetSetupFlag(LPCSTR key);

// SplashColor: up to three decimal numbers, red, green and blue, separated by spaces; a
// missing one is 0, each keeps its low 8 bits. Without a value, RGB(0, 128, 0).
COLORREF GetSplashColor();
COLORREF ParseSplashColor(LPCSTR text);

// diskspace (at most 32 characters): the leading decimal digits in 32-bit arithmetic,
// times 1024 after "k"/"K", times 1048576 after "m"/"M". FALSE without a value (no check).
BOOL GetDiskSpaceRequired(DWORD* bytes);
DWORD ParseDiskSpace(LPCSTR text);

// language: what to do with a file whose language differs from the installed one's.
#define LANGUAGE_SKIP 0   // no value, or "skip"
#define LANGUAGE_COPY 1   // "copy"
#define LANGUAGE_OTHER 2  // anything else
int GetLanguageRule();

// restart: a true value offers to reboot, "2" to restart Windows, anything else (or no
// value) reports success.
#define RESTART_NONE 0
#define RESTART_REBOOT 1
#define RESTART_WINDOWS 2
int GetRestartKind();

// exec (index 0), exec1 ... exec8 (index 1 to 8): a command line run at the end.
BOOL GetExecCommand(int index, LPSTR buffer, UINT max);

// chain: "N:program" (N a decimal number other than 0) asks for disk N first; *program
// points into the value, after the ":". Anything else: disk 0 and the whole value.
UINT ParseChain(LPCSTR value, LPCSTR* program);

// [disks] N=label: the label of disk N (at most max characters); "" when there is none.
UINT GetDiskLabel(UINT disk, LPSTR buffer, UINT max);
