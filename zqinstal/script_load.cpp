// Loading "setup.inf": read whole, normalised, kept as the program's script.
#include <cstring>

#include "setup_memory.h"
#include "setup_script.h"
#include "setup_state.h"

namespace {

// Scripts are a few kilobytes; anything near this is not a script.
constexpr LONG kMaxScriptFile = 16L << 20;

void ShowParseError() { MessageBox(HWND(), "setup.inf parse error!", nullptr, MB_OK); }

}  // namespace

WORD ScriptWindowsVersion() {
    const WORD v = LOWORD(GetVersion());  // major in the low byte, minor in the high byte
    return static_cast<WORD>(LOBYTE(v) << 8 | HIBYTE(v));
}

void FreeSetupScript() {
    SetupFree(g_setup.script.text);
    g_setup.script.text = nullptr;
    g_setup.script.length = 0;
}

BOOL LoadSetupScript(LPCSTR path) {
    FreeSetupScript();
    const HFILE file = _lopen(path, OF_READ | OF_SHARE_DENY_WRITE);
    if (file == HFILE_ERROR) return FALSE;
    const LONG size = _llseek(file, 0, 2);
    LPSTR text = nullptr;
    bool read = false;
    if (size >= 0 && size <= kMaxScriptFile && _llseek(file, 0, 0) == 0) {
        // NOTE: two bytes more than the file: a last line without its CR gains an LF, and
        // the NUL follows it.
        text = static_cast<LPSTR>(SetupAlloc(static_cast<DWORD>(size) + 2));
        read = text && _hread(file, text, size) == size;
    }
    _lclose(file);
    if (!read) {
        SetupFree(text);
        return FALSE;
    }
    const UINT length = NormaliseScriptText(text, static_cast<UINT>(size), ScriptWindowsVersion(), ShowParseError);
    // Shrunk to the normalised length when memory allows; the larger block serves otherwise.
    if (LPSTR shrunk = static_cast<LPSTR>(SetupAlloc(length + 1))) {
        std::memcpy(shrunk, text, length + 1);
        SetupFree(text);
        text = shrunk;
    }
    g_setup.script.text = text;
    g_setup.script.length = length;
    return TRUE;
}
