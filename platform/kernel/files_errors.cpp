// DOS error codes for native failures, and the resolution of a DOS path for the file services.
#include "kernel/files_errors.h"

#include <cerrno>
#include <sys/stat.h>

#include "kernel/dospath.h"

namespace zq::kernel {
namespace {

bool ParentIsDirectory(std::string_view nativePath) {
    size_t slash = nativePath.find_last_of('/');
    if (slash == std::string_view::npos) return true;  // relative to the working directory
    std::string parent = slash == 0 ? std::string("/") : std::string(nativePath.data(), slash);
    struct stat st {};
    return stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

UINT DosErrorFromErrno(int err, std::string_view nativePath) {
    switch (err) {
    case 0: return 0;
    case ENOENT:
        return nativePath.empty() || ParentIsDirectory(nativePath) ? DOSERR_FILE_NOT_FOUND
                                                                   : DOSERR_PATH_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return DOSERR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE: return DOSERR_TOO_MANY_OPEN;
    case EBADF: return DOSERR_INVALID_HANDLE;
    case EXDEV: return DOSERR_NOT_SAME_DEVICE;
    case EEXIST: return DOSERR_FILE_EXISTS;
    case EAGAIN:
    case ETXTBSY: return DOSERR_SHARING_VIOLATION;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return DOSERR_DISK_FULL;
    case EIO: return DOSERR_WRITE_FAULT;
    default: return DOSERR_ACCESS_DENIED;  // EACCES, EPERM, EROFS, EISDIR, ENOTEMPTY, EBUSY ...
    }
}

UINT ResolveDosPath(LPCSTR dosPath, std::string& native) {
    if (dosPath == nullptr || *dosPath == '\0') return DOSERR_PATH_NOT_FOUND;
    // Wildcards belong to the directory search; anywhere else they would name a file
    // literally called "*.*" on Linux.
    if (std::string_view(dosPath).find_first_of("*?") != std::string_view::npos)
        return DOSERR_PATH_NOT_FOUND;
    if (DosToNative(dosPath, native)) return 0;
    std::string_view path(dosPath);
    if (path.size() >= 2 && path[1] == ':') {
        unsigned char letter = static_cast<unsigned char>(path[0]) | 0x20;
        if (letter < 'a' || letter > 'z' || !Drive(letter - 'a').mapped)
            return DOSERR_INVALID_DRIVE;
    }
    return DOSERR_PATH_NOT_FOUND;
}

}  // namespace zq::kernel
