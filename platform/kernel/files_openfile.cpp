// OpenFile: opening, creating, testing, deleting and parsing files through an OFSTRUCT.
#include <cstring>
#include <string>
#include <sys/stat.h>

#include <windows.h>

#include "kernel/dospath.h"
#include "kernel/dostime.h"
#include "kernel/files_errors.h"
#include "kernel/files_open.h"
#include "kernel/files_table.h"
#include "zq/bounded.h"

namespace zq::kernel {
namespace {

constexpr UINT kModeBits = 0x0073;  // access and sharing, as _lopen takes them

bool IsBareName(std::string_view path) {
    return path.find_first_of("\\/:") == std::string_view::npos;
}

bool IsExistingFile(const std::string& dosPath) {
    std::string native;
    struct stat st {};
    return ResolveDosPath(dosPath.c_str(), native) == 0 && stat(native.c_str(), &st) == 0 &&
           !S_ISDIR(st.st_mode);
}

// A bare name that is opened, tested or deleted is looked for, as Windows does, in the
// current directory, then the Windows directory, then the system directory.
std::string LocateFile(const std::string& path, UINT style) {
    if ((style & (OF_CREATE | OF_PARSE)) || !IsBareName(path)) return path;
    const std::string candidates[] = {WindowsDirectory() + "\\" + path,
                                      SystemDirectory() + "\\" + path};
    if (IsExistingFile(path)) return path;
    for (const std::string& c : candidates)
        if (IsExistingFile(c)) return c;
    return path;
}

// The modification stamp is kept in the reserved bytes, for OF_VERIFY to compare later.
void StoreStamp(OFSTRUCT* info, DosDateTime stamp) {
    info->reserved[0] = static_cast<BYTE>(stamp.date & 0xFF);
    info->reserved[1] = static_cast<BYTE>(stamp.date >> 8);
    info->reserved[2] = static_cast<BYTE>(stamp.time & 0xFF);
    info->reserved[3] = static_cast<BYTE>(stamp.time >> 8);
}

DosDateTime StoredStamp(const OFSTRUCT* info) {
    return {static_cast<WORD>(info->reserved[0] | info->reserved[1] << 8),
            static_cast<WORD>(info->reserved[2] | info->reserved[3] << 8)};
}

DosDateTime StampOf(HFILE file) {
    DosDateTime stamp;
    DosGetFileTime(file, &stamp.date, &stamp.time);
    return stamp;
}

}  // namespace
}  // namespace zq::kernel

using namespace zq::kernel;

// OF_PROMPT and OF_CANCEL ask for a dialog that this platform does not show; they are ignored.
HFILE OpenFile(LPCSTR path, OFSTRUCT FAR* info, UINT style) {
    if (info == nullptr) return HFILE_ERROR;
    // Copied first: a caller may pass info->szPathName as the path.
    std::string requested = (style & OF_REOPEN)
                                ? std::string(info->szPathName, strnlen(info->szPathName, OFS_MAXPATHNAME))
                                : std::string(path ? path : "");
    info->cBytes = static_cast<BYTE>(sizeof(OFSTRUCT) < 255 ? sizeof(OFSTRUCT) : 255);
    info->nErrCode = 0;
    auto fail = [info](UINT code) {
        info->nErrCode = code;
        return HFILE_ERROR;
    };

    std::string located = LocateFile(requested, style);
    std::string native, full;
    // OF_PARSE only spells the path out; it may hold wildcards and name nothing on disk.
    if (!(style & OF_PARSE))
        if (UINT err = ResolveDosPath(located.c_str(), native)) return fail(err);
    if (!FullDosPath(located, full)) {
        UINT err = ResolveDosPath(located.c_str(), native);
        return fail(err != 0 ? err : DOSERR_PATH_NOT_FOUND);
    }
    zq::CopyString(info->szPathName, full);
    info->fFixedDisk = GetDriveType(full[0] - 'A') != DRIVE_REMOVABLE;
    if (style & OF_PARSE) return 0;

    if (style & OF_DELETE) {
        UINT err = DosDeleteFile(full.c_str());
        return err == 0 ? 1 : fail(err);
    }

    OpenRequest request;
    if (!RequestFromOpenMode(static_cast<int>(style & kModeBits), request))
        return fail(DOSERR_ACCESS_DENIED);
    if (style & OF_CREATE) request.create = CreateMode::CreateOrTruncate;
    HFILE file;
    if (UINT err = OpenNativeFile(native, request, file)) return fail(err);

    DosDateTime stamp = StampOf(file);
    if ((style & OF_VERIFY) && (stamp.date != StoredStamp(info).date || stamp.time != StoredStamp(info).time)) {
        _lclose(file);
        return fail(DOSERR_FILE_NOT_FOUND);  // not the file that was opened before
    }
    StoreStamp(info, stamp);
    if (style & OF_EXIST) _lclose(file);
    return file;
}
