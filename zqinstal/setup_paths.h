// Paths of the installer: joining a directory and a name, creating a chain of
// directories, and the test that keeps a [files] name inside its destination.
#pragma once

#include <windows.h>

// Writes dir, a "\" unless dir ends with one, and name; gives the length. Writes nothing
// (an empty string when there is room) and gives 0 when either input is missing or empty,
// or when the result does not fit in outSize bytes with its NUL.
UINT JoinPath(LPSTR out, UINT outSize, LPCSTR dir, LPCSTR name);

// Creates every directory of the path that does not exist yet, from the first one after
// the drive on. FALSE when one of them can neither be created nor be found as a directory.
BOOL MakeDirectoryChain(LPCSTR path);

// Whether a relative name leads out of the directory it is taken in: a ".." component
// with no component of its own before it to undo ("..\x", "a\..\..\x").
BOOL NameClimbsOut(LPCSTR name);
