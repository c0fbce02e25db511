// File and directory management: attributes, delete, rename, create and remove directories.
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <windows.h>

#include "kernel/ansi_case.h"
#include "kernel/files_attributes.h"
#include "kernel/files_errors.h"

namespace zq::kernel {
namespace {

std::string_view LastComponent(std::string_view path) {
    size_t cut = path.find_last_of("\\/:");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// Renames without replacing an existing target. Where the file system cannot promise that,
// the check before the rename is the best left.
int RenameNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    struct stat st {};
    if (lstat(to.c_str(), &st) == 0) return EEXIST;
    return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace
}  // namespace zq::kernel

using namespace zq::kernel;

UINT DosGetFileAttributes(LPCSTR path, UINT* attributes) {
    if (attributes == nullptr) return DOSERR_ACCESS_DENIED;
    std::string native;
    if (UINT err = ResolveDosPath(path, native)) return err;
    struct stat st {};
    if (stat(native.c_str(), &st) != 0) return DosErrorFromErrno(errno, native);
    *attributes = DosAttributesOf(st, LastComponent(native));
    return 0;
}

// Only the read-only bit changes anything: it clears every write permission, and clearing
// it gives the owner write permission back. Hidden follows the name on Linux and the system
// and archive bits have nowhere to live, so they are accepted and ignored. The directory
// and volume bits cannot be set, as on DOS.
UINT DosSetFileAttributes(LPCSTR path, UINT attributes) {
    if (attributes & (_A_SUBDIR | _A_VOLID)) return DOSERR_ACCESS_DENIED;
    std::string native;
    if (UINT err = ResolveDosPath(path, native)) return err;
    struct stat st {};
    if (stat(native.c_str(), &st) != 0) return DosErrorFromErrno(errno, native);
    if (S_ISDIR(st.st_mode)) return 0;
    mode_t mode = st.st_mode & 07777;
    mode_t wanted = (attributes & _A_RDONLY) ? mode & ~mode_t(0222) : mode | S_IWUSR;
    if (wanted != mode && chmod(native.c_str(), wanted) != 0) return DosErrorFromErrno(errno, native);
    return 0;
}

// DOS deletes neither directories nor read-only files.
UINT DosDeleteFile(LPCSTR path) {
    std::string native;
    if (UINT err = ResolveDosPath(path, native)) return err;
    struct stat st {};
    if (lstat(native.c_str(), &st) != 0) return DosErrorFromErrno(errno, native);
    if (S_ISDIR(st.st_mode)) return DOSERR_ACCESS_DENIED;
    if (S_ISREG(st.st_mode) && IsDosReadOnly(st)) return DOSERR_ACCESS_DENIED;
    return unlink(native.c_str()) == 0 ? 0 : DosErrorFromErrno(errno, native);
}

// An existing target is refused (access denied, as DOS answers). Naming the same file
// again with other letter case renames it to the new spelling.
UINT DosRenameFile(LPCSTR from, LPCSTR to) {
    std::string nativeFrom, nativeTo;
    if (UINT err = ResolveDosPath(from, nativeFrom)) return err;
    if (UINT err = ResolveDosPath(to, nativeTo)) return err;
    struct stat st {};
    if (lstat(nativeFrom.c_str(), &st) != 0) return DosErrorFromErrno(errno, nativeFrom);
    if (nativeFrom == nativeTo) {
        std::string_view written = LastComponent(to);
        while (!written.empty() && (written.back() == '.' || written.back() == ' '))
            written.remove_suffix(1);  // DOS drops them; the path functions did too
        std::string_view onDisk = LastComponent(nativeTo);
        if (written == onDisk || !AnsiEqualNoCase(written, onDisk)) return DOSERR_ACCESS_DENIED;
        std::string respelled = nativeTo.substr(0, nativeTo.size() - onDisk.size());
        respelled += written;
        return rename(nativeFrom.c_str(), respelled.c_str()) == 0 ? 0
                                                                   : DosErrorFromErrno(errno, respelled);
    }
    int err = RenameNoReplace(nativeFrom, nativeTo);
    if (err == 0) return 0;
    if (err == EEXIST || err == ENOTEMPTY) return DOSERR_ACCESS_DENIED;
    return DosErrorFromErrno(err, nativeTo);
}

// An existing name is refused with access denied, as DOS does.
UINT DosCreateDirectory(LPCSTR path) {
    std::string native;
    if (UINT err = ResolveDosPath(path, native)) return err;
    if (mkdir(native.c_str(), 0777) == 0) return 0;
    if (errno == EEXIST) return DOSERR_ACCESS_DENIED;
    return errno == ENOENT ? DOSERR_PATH_NOT_FOUND : DosErrorFromErrno(errno, native);
}

// A missing directory is "path not found"; one that is not empty is access denied.
UINT DosRemoveDirectory(LPCSTR path) {
    std::string native;
    if (UINT err = ResolveDosPath(path, native)) return err;
    if (rmdir(native.c_str()) == 0) return 0;
    return errno == ENOENT ? DOSERR_PATH_NOT_FOUND : DosErrorFromErrno(errno, native);
}
