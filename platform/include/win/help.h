// Help for the programs: WinHelp opens a program's help page in the desktop's viewer.
// The help files of the programs are not Windows help files: for "NAME.HLP" the page
// "name.html" is shown (see platform/user/winhelp.cpp for where pages are found).
#pragma once

#include "win/types.h"

#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_CONTENTS 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_SETINDEX 0x0005
#define HELP_SETCONTENTS 0x0005
#define HELP_CONTEXTPOPUP 0x0008
#define HELP_FORCEFILE 0x0009
#define HELP_KEY 0x0101
#define HELP_COMMAND 0x0102
#define HELP_PARTIALKEY 0x0105
#define HELP_MULTIKEY 0x0201
#define HELP_SETWINPOS 0x0203

// TRUE when the page was handed to the viewer, and for the commands that show nothing
// (HELP_QUIT closes nothing: the viewer is the desktop's, not ours).
BOOL WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, DWORD data);
