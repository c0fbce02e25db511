// The path macros of the script: $D, $R, $S and $W (upper case only), replaced in one pass
// over the whole text once the destination is final.
#include <cstring>

#include "setup_memory.h"
#include "setup_script.h"
#include "setup_state.h"

namespace {

LPCSTR MacroValue(char letter) {
    switch (letter) {
    case 'D': return g_setup.destDir;
    case 'R': return g_setup.sourceDir;
    case 'S': return g_setup.systemDir;
    case 'W': return g_setup.windowsDir;
    default: return nullptr;
    }
}

}  // namespace

BOOL ExpandScriptMacros() {
    LPSTR text = g_setup.script.text;
    if (!text || std::strlen(g_setup.destDir) <= 2) return TRUE;
    const UINT length = g_setup.script.length;
    DWORD expanded = 0;
    for (UINT i = 0; i < length; ++i) {
        LPCSTR value = text[i] == '$' && i + 1 < length ? MacroValue(text[i + 1]) : nullptr;
        if (value) {
            expanded += static_cast<DWORD>(std::strlen(value));
            ++i;
        } else {
            ++expanded;
        }
    }
    LPSTR out = static_cast<LPSTR>(SetupAlloc(expanded + 1));
    if (!out) return FALSE;
    DWORD w = 0;
    for (UINT i = 0; i < length; ++i) {
        LPCSTR value = text[i] == '$' && i + 1 < length ? MacroValue(text[i + 1]) : nullptr;
        if (value) {
            const size_t n = std::strlen(value);
            std::memcpy(out + w, value, n);
            w += static_cast<DWORD>(n);
            ++i;
        } else {
            out[w++] = text[i];
        }
    }
    out[w] = '\0';
    SetupFree(text);
    g_setup.script.text = out;
    g_setup.script.length = w;
    return TRUE;
}
