// The install model built from the script: the default destination, the file table of
// [files] and the directories of [dirs].
#pragma once

#include <windows.h>

// destDir from [setup] defdest on the Windows directory's drive, else the Windows
// directory itself; in lower case.
void ChooseDefaultDestination();

// Builds g_setup.fileTable from [files]: "[N:]name=description[,destination]".
void ReadFileList();

// Creates the directories of [dirs] (full paths, or relative to destDir); FALSE after the
// first one that cannot be created, which has been reported.
BOOL MakeDirList();
