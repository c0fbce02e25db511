// GunzipFile: GunzipStream between two DOS files. Whatever happens, the output (when it was
// made) gets the compressed file's DOS date and time, both files are closed and the
// buffers are freed.
#include "copy_engine.h"
#include "gunzip.h"

namespace {

struct FilePair {
    HFILE source;
    LPCSTR targetPath;
    HFILE target;
};

UINT ReadSource(void* context, BYTE FAR* buffer, UINT count) {
    const UINT n = _lread(static_cast<FilePair*>(context)->source, buffer, count);
    return n == static_cast<UINT>(HFILE_ERROR) ? 0 : n;
}

BOOL CreateTarget(void* context) {
    auto* files = static_cast<FilePair*>(context);
    files->target = _lcreat(files->targetPath, 0);
    return files->target != HFILE_ERROR;
}

UINT WriteTarget(void* context, const BYTE FAR* data, UINT count) {
    const UINT n = _lwrite(static_cast<FilePair*>(context)->target, data, count);
    return n == static_cast<UINT>(HFILE_ERROR) ? 0 : n;
}

}  // namespace

int GunzipFile(LPCSTR source, LPCSTR target, BOOL* created) {
    if (created) *created = FALSE;
    GunzipBuffers buffers{};
    if (!TakeGunzipBuffers(&buffers)) return GUNZIP_NOMEMORY;
    FilePair files{OpenWithCompressedName(source), target, HFILE_ERROR};
    if (files.source == HFILE_ERROR) {
        FreeGunzipBuffers(&buffers);
        return GUNZIP_NOSOURCE;
    }
    const int result = GunzipStream(GunzipSource{&files, ReadSource}, GunzipTarget{&files, CreateTarget, WriteTarget},
                                    buffers);
    if (files.target != HFILE_ERROR) {
        WORD date = 0, time = 0;
        if (DosGetFileTime(files.source, &date, &time) == 0) DosSetFileTime(files.target, date, time);
        _lclose(files.target);
        if (created) *created = TRUE;
    }
    _lclose(files.source);
    FreeGunzipBuffers(&buffers);
    return result;
}
