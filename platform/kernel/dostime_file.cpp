// DosGetFileTime and DosSetFileTime: the modification time of an open file in DOS form.
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include <windows.h>

#include "kernel/dostime.h"
#include "kernel/files_errors.h"
#include "kernel/files_table.h"

using namespace zq::kernel;

UINT DosGetFileTime(HFILE file, WORD* dosDate, WORD* dosTime) {
    auto entry = FindOpenFile(file);
    if (!entry) return DOSERR_INVALID_HANDLE;
    struct stat st {};
    if (fstat(entry->fd, &st) != 0) return DosErrorFromErrno(errno);
    DosDateTime stamp = DosDateTimeFromTime(st.st_mtime);
    if (dosDate) *dosDate = stamp.date;
    if (dosTime) *dosTime = stamp.time;
    return 0;
}

// Sets the modification time only; the access time is left as it is. A date or time
// whose fields are out of range is refused with access denied.
UINT DosSetFileTime(HFILE file, WORD dosDate, WORD dosTime) {
    auto entry = FindOpenFile(file);
    if (!entry) return DOSERR_INVALID_HANDLE;
    time_t moment;
    if (!TimeFromDosDateTime({dosDate, dosTime}, moment)) return DOSERR_ACCESS_DENIED;
    struct timespec times[2] = {{0, UTIME_OMIT}, {moment, 0}};
    return futimens(entry->fd, times) == 0 ? 0 : DosErrorFromErrno(errno);
}
