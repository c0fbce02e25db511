// The two prompts of the copy engine: the disk prompt (a distribution disk, or another
// directory holding its files) and the file-conflict dialog (replace a file that looks
// newer?). Their results are the numbers of the buttons that end them.
#pragma once

#include <windows.h>

#include "setup_state.h"

#define PROMPT_RETRY 4   // disk prompt: OK
#define PROMPT_CANCEL 2  // disk prompt: Cancel
#define PROMPT_INSTALL 1 // file conflict: Install
#define PROMPT_SKIP 119  // file conflict: Skip
#define PROMPT_EXIT 110  // either: Exit Setup, confirmed

// Asks for disk `disk` (its label from [disks]); OK puts the edit's text in sourceDir.
int PromptForDisk(HWND owner, UINT disk);
// Shows the new and the installed file of the row; 1, 119 or 110.
int ConfirmFileConflict(HWND owner, FileEntry FAR* entry);

// Places a window so that its centre is its owner's centre, or the screen's when it has
// no owner; its size and Z order stay.
void CentreOverOwner(HWND hwnd);
