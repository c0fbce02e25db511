// X keys in the window system's terms: the virtual key, the PC scan code (set 1) and the
// character a key event gives, and the keysym for a virtual key (hot-key grabs).
#pragma once

#include <X11/Xlib.h>

#include "windows.h"

namespace zq::x11 {

struct KeyTranslation {
    UINT vk = 0;
    UINT scan = 0;  // 0: the window system takes the key's usual code
    bool extended = false;
    BYTE character = 0;  // in the ANSI code page; 0: none, or the window system's own rule
};

// False for a key the window system has no virtual key for (AltGr among them: it only
// chooses characters, as on Windows it would come as Ctrl+Alt, which the window system
// does not take for typing).
bool TranslateKey(XKeyEvent& e, KeyTranslation& out);

// The keysym of the key that gives a virtual key; NoSymbol for none.
KeySym KeysymForVirtualKey(UINT vk);

// The ANSI character of a keysym (Latin-1, Unicode keysyms, the euro sign); 0 for none.
BYTE AnsiOfKeysym(KeySym sym);

}  // namespace zq::x11
