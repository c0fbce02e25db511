// "setup.inf" in memory: loading and normalising it, looking up sections and keys, and
// expanding the path macros. Lookups compare names with the Windows ANSI case rules.
#pragma once

#include <windows.h>

// The Windows version that conditional lines compare with: major version in the high
// byte, minor in the low byte (Windows 3.1 is 0x030A).
WORD ScriptWindowsVersion();

// Rewrites a script in place and gives the normalised length; a NUL is written after it.
// `text` must have room for length + 2 bytes: a last line without its CR gains an LF.
// onParseError is called for every malformed condition (it shows the parse-error box
// when the script is loaded; NULL: nothing).
UINT NormaliseScriptText(LPSTR text, UINT length, WORD windowsVersion, void (*onParseError)());

// Reads the file whole, normalises it and keeps it as g_setup.script (replacing any
// script before). FALSE when the file cannot be read or the memory cannot be had; the
// script is then empty and every lookup finds nothing.
BOOL LoadSetupScript(LPCSTR path);
void FreeSetupScript();

// The keys of a section's lines in file order, each ended by a NUL, the list by another
// NUL; a line's key is the text before its first "=", or the whole line. Only whole keys
// are written: when the next one does not fit, writing stops and the result is `size`,
// which callers that check it take for an overflow. A missing section gives 0.
UINT GetSectionKeys(LPCSTR section, LPSTR buffer, UINT size);

// The value after the "=" of the first line of the section whose key is `key`, at most
// `max` characters and a NUL (the buffer holds max + 1). A missing section or key gives
// 0 and leaves the buffer unchanged.
UINT GetScriptValue(LPCSTR section, LPCSTR key, LPSTR buffer, UINT max);

// "yes", "1" or "true", without regard to case.
BOOL IsTrueValue(LPCSTR text);

// Replaces $D, $R, $S and $W by destDir, sourceDir, systemDir and windowsDir in the
// whole script, once destDir is final; nothing happens while destDir has two characters
// or fewer. FALSE when the memory for the longer script cannot be had (the script stays
// as it was).
BOOL ExpandScriptMacros();
