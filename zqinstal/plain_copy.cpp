// Copying a file that is not in gzip form, 2048 bytes at a time.
#include "copy_engine.h"
#include "setup_memory.h"

namespace {
constexpr UINT kBlock = 2048;
}

DWORD PlainCopyFile(LPCSTR source, LPCSTR target, BOOL* created) {
    if (created) *created = FALSE;
    const HFILE in = _lopen(source, OF_READ | OF_SHARE_DENY_WRITE);
    if (in == HFILE_ERROR) return COPY_NOSOURCE;
    const HFILE out = _lcreat(target, 0);
    if (out == HFILE_ERROR) {
        _lclose(in);
        return COPY_NOTEMP;
    }
    if (created) *created = TRUE;
    BYTE FAR* buffer = static_cast<BYTE FAR*>(SetupAlloc(kBlock));
    DWORD mask = buffer ? 0 : COPY_NOMEMORY;
    while (mask == 0) {
        const UINT got = _lread(in, buffer, kBlock);
        if (got == static_cast<UINT>(HFILE_ERROR)) mask = COPY_NOSOURCE;
        else if (got == 0) break;
        else if (_lwrite(out, buffer, got) != got) mask = COPY_DISKFULL;
    }
    if (mask == 0) {
        WORD date = 0, time = 0;
        if (DosGetFileTime(in, &date, &time) == 0) DosSetFileTime(out, date, time);
    }
    SetupFree(buffer);
    _lclose(out);
    _lclose(in);
    return mask;
}
