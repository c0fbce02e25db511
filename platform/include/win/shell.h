// Files dropped on a window (the SHELL library's drag-and-drop functions). A window that
// accepts files (the extended style WS_EX_ACCEPTFILES, or DragAcceptFiles) gets
// WM_DROPFILES with an HDROP in wParam when files are dropped on it; the program reads the
// names and the point from it and frees it with DragFinish. Names are DOS paths. Our own
// definitions; numeric values are the documented ones.
#pragma once

#include "win/types.h"

// Sets or clears WS_EX_ACCEPTFILES of a window.
void WINAPI DragAcceptFiles(HWND hwnd, BOOL accept);
// With index 0xFFFF: the number of files. With a NULL buffer: the length of that name
// (without the terminating zero). Else copies the name, cut to fit `size` bytes with its
// terminating zero, and gives the number of characters copied; 0 for an index beyond the
// last file or an invalid handle.
UINT WINAPI DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size);
// The point of the drop in the client coordinates of the window that got it; TRUE when it
// lies in the client area.
BOOL WINAPI DragQueryPoint(HDROP drop, POINT FAR* point);
// Frees the handle; it is invalid afterwards.
void WINAPI DragFinish(HDROP drop);
