// The installer's messages: a string of its table, formatted with the arguments, in a
// task-modal box captioned with the title, after a beep of the box's icon.
#pragma once

#include <windows.h>

// Returns the button chosen. A string number without a string shows "Invalid string id."
// formatted with the same arguments.
int SetupMessage(UINT style, UINT stringId, ...);

// A string of Setup's table formatted with the arguments into out (bounded); "" when
// there is no such string.
int FormatSetupString(LPSTR out, int outSize, UINT stringId, ...);
