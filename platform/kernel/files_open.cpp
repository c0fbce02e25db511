// Opening and creating files for _lopen, _lcreat and OpenFile.
#include "kernel/files_open.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel/files_attributes.h"
#include "kernel/files_errors.h"
#include "kernel/files_share.h"
#include "kernel/files_table.h"

namespace zq::kernel {
namespace {

constexpr int kAccessMask = 0x0003;
constexpr int kShareMask = 0x0070;

// Opens without following the program into a pipe that would block the open.
int OpenDescriptor(const std::string& native, int flags, mode_t perms) {
    int fd;
    do {
        fd = open(native.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, perms);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

struct Opened {
    int fd = -1;
    bool readable = false;
    bool created = false;
    int err = 0;
};

Opened OpenForRequest(const std::string& native, const OpenRequest& request) {
    Opened o;
    if (request.create == CreateMode::CreateOrTruncate) {
        mode_t perms = request.readOnlyAttribute ? 0444 : 0666;
        o.fd = OpenDescriptor(native, O_RDWR | O_CREAT | O_EXCL, perms);
        if (o.fd >= 0) {
            o.readable = o.created = true;
            return o;
        }
        if (errno != EEXIST) {
            o.err = errno;
            return o;
        }
    }
    bool wantsWrite = request.access != OF_READ || request.create == CreateMode::CreateOrTruncate;
    if (!wantsWrite) {
        o.fd = OpenDescriptor(native, O_RDONLY, 0);
        o.readable = o.fd >= 0;
    } else {
        // A write-only file is opened read-write where we may, so that it can carry sharing marks.
        o.fd = OpenDescriptor(native, O_RDWR, 0);
        o.readable = o.fd >= 0;
        if (o.fd < 0 && errno == EACCES && request.access == OF_WRITE)
            o.fd = OpenDescriptor(native, O_WRONLY, 0);
    }
    if (o.fd < 0) o.err = errno;
    return o;
}

}  // namespace

bool RequestFromOpenMode(int mode, OpenRequest& request) {
    int access = mode & kAccessMask;
    int share = mode & kShareMask;
    if (access > OF_READWRITE || !IsValidShareMode(share)) return false;
    request.access = access;
    request.share = share;
    return true;
}

UINT OpenNativeFile(const std::string& native, const OpenRequest& request, HFILE& opened) {
    opened = HFILE_ERROR;
    if (request.access > OF_READWRITE || request.access < 0 || !IsValidShareMode(request.share))
        return DOSERR_ACCESS_DENIED;
    Opened o = OpenForRequest(native, request);
    if (o.fd < 0) return DosErrorFromErrno(o.err, native);

    auto entry = std::make_shared<OpenFileEntry>();
    entry->fd = o.fd;  // from here the entry closes it
    entry->nativePath = native;
    bool truncate = request.create == CreateMode::CreateOrTruncate && !o.created;
    entry->canWrite = request.access != OF_READ || request.create == CreateMode::CreateOrTruncate;
    entry->canRead = request.access != OF_WRITE || request.create == CreateMode::CreateOrTruncate;

    struct stat st {};
    if (fstat(o.fd, &st) != 0) return DosErrorFromErrno(errno, native);
    if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode)) return DOSERR_ACCESS_DENIED;
    if (S_ISREG(st.st_mode) && !o.created && (entry->canWrite || truncate) && IsDosReadOnly(st))
        return DOSERR_ACCESS_DENIED;
    int flags = fcntl(o.fd, F_GETFL);
    if (flags >= 0) fcntl(o.fd, F_SETFL, flags & ~O_NONBLOCK);

    if (S_ISREG(st.st_mode)) {
        UINT shared = AcquireSharing(o.fd, entry->canRead, entry->canWrite, o.readable, request.share);
        if (shared != 0) return shared;
        if (truncate && ftruncate(o.fd, 0) != 0) return DosErrorFromErrno(errno, native);
    }
    opened = AddOpenFile(std::move(entry));
    return opened == HFILE_ERROR ? DOSERR_TOO_MANY_OPEN : 0;
}

}  // namespace zq::kernel
