// What the parameters of a window message are, for messages that cross to another
// program of the suite: a window or menu handle is translated for the receiver, a string
// travels by value, a plain number as it is. The platform knows the system messages; a
// program declares its own protocol messages (both programs of a conversation declare
// them alike).
#pragma once

#include "win/types.h"

// Kinds of the word parameter and of the long parameter.
#define ZQMP_VALUE 0       // a plain number (the default for messages from WM_USER on)
#define ZQMP_HWND 1        // a window handle (the whole word parameter, or the long's low word)
#define ZQMP_HMENU 2       // a menu handle (likewise)
// Long parameter only:
#define ZQMP_HWND_HIGH 3   // a number in the low word, a window in the high word
#define ZQMP_HMENU_HIGH 4  // a number in the low word, a menu in the high word
#define ZQMP_STRING_IN 5   // a NUL-terminated string the receiver reads (WM_SETTEXT)
#define ZQMP_STRING_OUT 6  // a buffer of word-parameter bytes the receiver fills (WM_GETTEXT)
#define ZQMP_LOCAL 7       // a pointer or object of the sender's alone: the message does not cross

// Declares the parameters of a message from WM_USER (0x0400) up, registered messages
// included; FALSE for a system message or a kind that does not fit the parameter.
BOOL ZqRegisterMessageParams(UINT message, UINT wParamKind, UINT lParamKind);
