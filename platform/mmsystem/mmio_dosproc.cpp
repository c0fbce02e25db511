// The DOS I/O procedure: files opened through the kernel's file table (so that DOS paths,
// sharing modes and HFILE values behave as everywhere else in the platform), and the
// names mmio takes — DOS paths, or native paths beginning with '/'.
#include <sys/stat.h>

#include "kernel/dospath.h"
#include "kernel/files_errors.h"
#include "kernel/files_open.h"
#include "mmio_file.h"

namespace zq::mm {
namespace {

bool IsNative(const char* name) { return name[0] == '/'; }

UINT MmioErrorFromDos(UINT dosError) {
    switch (dosError) {
    case 0: return 0;
    case DOSERR_FILE_NOT_FOUND:
    case DOSERR_PATH_NOT_FOUND:
    case DOSERR_INVALID_DRIVE: return MMIOERR_FILENOTFOUND;
    default: return MMIOERR_CANNOTOPEN;
    }
}

// The DOS form the kernel's delete and rename take; a native name becomes its drive form.
std::string DosFormOf(const char* name) {
    return IsNative(name) ? kernel::NativeToDos(name) : std::string(name);
}

LRESULT Open(MMIOINFO& info, const char* name) {
    if (!name) {
        // No name: adwInfo[0] is a DOS file the caller opened already.
        const LONG at = _llseek(static_cast<HFILE>(info.adwInfo[0]), 0, SEEK_CUR);
        if (at < 0) return MMIOERR_CANNOTOPEN;
        info.lDiskOffset = at;
        return 0;
    }
    std::string native;
    if (UINT err = ResolveMmioName(name, native)) return err;
    kernel::OpenRequest request;
    request.access = static_cast<int>(info.dwFlags & MMIO_RWMODE);
    request.share = static_cast<int>(info.dwFlags & MMIO_SHAREMODE);
    request.create = (info.dwFlags & MMIO_CREATE) ? kernel::CreateMode::CreateOrTruncate
                                                  : kernel::CreateMode::OpenExisting;
    HFILE file = HFILE_ERROR;
    if (UINT err = kernel::OpenNativeFile(native, request, file)) return MmioErrorFromDos(err);
    info.adwInfo[0] = static_cast<DWORD>(file);
    info.lDiskOffset = 0;
    return 0;
}

LRESULT Transfer(MMIOINFO& info, UINT message, char* data, LONG count) {
    const HFILE file = static_cast<HFILE>(info.adwInfo[0]);
    const long n = message == MMIOM_READ ? _hread(file, data, count) : _hwrite(file, data, count);
    if (n < 0) return -1;
    info.lDiskOffset += static_cast<LONG>(n);
    return n;
}

LRESULT Seek(MMIOINFO& info, LONG offset, int origin) {
    const LONG at = _llseek(static_cast<HFILE>(info.adwInfo[0]), offset, origin);
    if (at < 0) return -1;
    info.lDiskOffset = at;
    return at;
}

LRESULT Rename(const char* from, const char* to) {
    if (!from || !to || !*from || !*to) return MMIOERR_FILENOTFOUND;
    const UINT err = DosRenameFile(DosFormOf(from).c_str(), DosFormOf(to).c_str());
    if (err == 0) return 0;
    return err == DOSERR_FILE_NOT_FOUND || err == DOSERR_PATH_NOT_FOUND || err == DOSERR_INVALID_DRIVE
               ? MMIOERR_FILENOTFOUND
               : MMIOERR_CANNOTWRITE;
}

}  // namespace

LRESULT CALLBACK DosIOProc(LPSTR infoBytes, UINT message, LPARAM lParam1, LPARAM lParam2) {
    MMIOINFO& info = *reinterpret_cast<MMIOINFO*>(infoBytes);
    switch (message) {
    case MMIOM_OPEN: return Open(info, reinterpret_cast<const char*>(lParam1));
    case MMIOM_CLOSE:
        if (lParam1 & MMIO_FHOPEN) return 0;
        return _lclose(static_cast<HFILE>(info.adwInfo[0])) == 0 ? 0 : MMIOERR_CANNOTCLOSE;
    case MMIOM_READ:
    case MMIOM_WRITE:
    case MMIOM_WRITEFLUSH:
        return Transfer(info, message == MMIOM_READ ? MMIOM_READ : MMIOM_WRITE, reinterpret_cast<char*>(lParam1),
                        static_cast<LONG>(lParam2));
    case MMIOM_SEEK: return Seek(info, static_cast<LONG>(lParam1), static_cast<int>(lParam2));
    case MMIOM_RENAME:
        return Rename(reinterpret_cast<const char*>(lParam1), reinterpret_cast<const char*>(lParam2));
    default: return 0;
    }
}

UINT ResolveMmioName(const char* name, std::string& native) {
    if (!name || !*name) return MMIOERR_FILENOTFOUND;
    if (IsNative(name)) {
        native = name;
        return 0;
    }
    return MmioErrorFromDos(kernel::ResolveDosPath(name, native));
}

bool FullMmioName(const char* name, std::string& dos) {
    if (!name || !*name) return false;
    if (IsNative(name)) {
        dos = kernel::NativeToDos(name);
        return true;
    }
    return kernel::FullDosPath(name, dos);
}

UINT DeleteMmioFile(const char* name) {
    if (!name || !*name) return MMIOERR_FILENOTFOUND;
    return MmioErrorFromDos(DosDeleteFile(DosFormOf(name).c_str()));
}

bool MmioFileExists(const char* name) {
    std::string native;
    struct stat st {};
    return ResolveMmioName(name, native) == 0 && stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace zq::mm
