// _lopen, _lcreat, _lread, _lwrite, _hread, _hwrite, _llseek and _lclose over the open-file table.
#include <cerrno>
#include <cstdint>
#include <sys/stat.h>
#include <unistd.h>

#include <windows.h>

#include "kernel/files_errors.h"
#include "kernel/files_open.h"
#include "kernel/files_table.h"

namespace zq::kernel {
namespace {

constexpr int kCreateReadOnly = 0x01;

// Reads until count bytes or the end of the file; -1 when nothing could be read for an error.
long long ReadFully(int fd, char* buffer, size_t count) {
    size_t done = 0;
    while (done < count) {
        ssize_t n = read(fd, buffer + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return done == 0 ? -1 : static_cast<long long>(done);
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<long long>(done);
}

// Writes all of it; a full disk shows as a short count, as on DOS.
long long WriteFully(int fd, const char* buffer, size_t count) {
    size_t done = 0;
    while (done < count) {
        ssize_t n = write(fd, buffer + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        bool diskFull = n == 0 || errno == ENOSPC || errno == EDQUOT;
        return done == 0 && !diskFull ? -1 : static_cast<long long>(done);
    }
    return static_cast<long long>(done);
}

long long ReadFrom(HFILE file, void* buffer, unsigned long long count) {
    auto entry = FindOpenFile(file);
    if (!entry || !entry->canRead || (buffer == nullptr && count != 0)) return -1;
    return ReadFully(entry->fd, static_cast<char*>(buffer), count);
}

// A write of no bytes sets the end of the file at the current position, as DOS does.
long long WriteTo(HFILE file, const void* buffer, unsigned long long count) {
    auto entry = FindOpenFile(file);
    if (!entry || !entry->canWrite || (buffer == nullptr && count != 0)) return -1;
    if (count == 0) {
        off_t here = lseek(entry->fd, 0, SEEK_CUR);
        if (here < 0) return -1;
        // A device has no end to set: writing nothing to it is simply nothing.
        return ftruncate(entry->fd, here) == 0 || errno == EINVAL ? 0 : -1;
    }
    return WriteFully(entry->fd, static_cast<const char*>(buffer), count);
}

}  // namespace
}  // namespace zq::kernel

using namespace zq::kernel;

HFILE _lopen(LPCSTR path, int mode) {
    OpenRequest request;
    if (!RequestFromOpenMode(mode, request)) return HFILE_ERROR;
    std::string native;
    if (ResolveDosPath(path, native) != 0) return HFILE_ERROR;
    HFILE opened;
    return OpenNativeFile(native, request, opened) == 0 ? opened : HFILE_ERROR;
}

HFILE _lcreat(LPCSTR path, int attributes) {
    OpenRequest request;
    request.access = OF_READWRITE;
    request.create = CreateMode::CreateOrTruncate;
    request.readOnlyAttribute = (attributes & kCreateReadOnly) != 0;
    std::string native;
    if (ResolveDosPath(path, native) != 0) return HFILE_ERROR;
    HFILE opened;
    return OpenNativeFile(native, request, opened) == 0 ? opened : HFILE_ERROR;
}

UINT _lread(HFILE file, void FAR* buffer, UINT count) {
    long long n = ReadFrom(file, buffer, count);
    return n < 0 ? static_cast<UINT>(HFILE_ERROR) : static_cast<UINT>(n);
}

UINT _lwrite(HFILE file, const void FAR* buffer, UINT count) {
    long long n = WriteTo(file, buffer, count);
    return n < 0 ? static_cast<UINT>(HFILE_ERROR) : static_cast<UINT>(n);
}

long _hread(HFILE file, void FAR* buffer, long count) {
    if (count < 0) return HFILE_ERROR;
    long long n = ReadFrom(file, buffer, static_cast<unsigned long long>(count));
    return n < 0 ? HFILE_ERROR : static_cast<long>(n);
}

long _hwrite(HFILE file, const void FAR* buffer, long count) {
    if (count < 0) return HFILE_ERROR;
    long long n = WriteTo(file, buffer, static_cast<unsigned long long>(count));
    return n < 0 ? HFILE_ERROR : static_cast<long>(n);
}

LONG _llseek(HFILE file, LONG offset, int origin) {
    auto entry = FindOpenFile(file);
    if (!entry) return -1;
    long long base;
    switch (origin) {
    case 0: base = 0; break;
    case 1: base = lseek(entry->fd, 0, SEEK_CUR); break;
    case 2: {
        struct stat st {};
        base = fstat(entry->fd, &st) == 0 ? st.st_size : -1;
        break;
    }
    default: return -1;
    }
    if (base < 0) return -1;
    // The position must fit the LONG it is reported in; the file keeps its old position.
    long long target = base + offset;
    if (target < 0 || target > INT32_MAX) return -1;
    if (lseek(entry->fd, static_cast<off_t>(target), SEEK_SET) < 0) return -1;
    return static_cast<LONG>(target);
}

HFILE _lclose(HFILE file) {
    return RemoveOpenFile(file) ? 0 : HFILE_ERROR;
}
