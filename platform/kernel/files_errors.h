// DOS error codes for native failures, and the resolution of a DOS path for the file services.
#pragma once

#include <string>
#include <string_view>

#include <windows.h>

namespace zq::kernel {

// The one mapping from errno to a DOS error code. With the native path the failure concerned,
// ENOENT is told apart: "file not found" when the directory exists, else "path not found".
UINT DosErrorFromErrno(int err, std::string_view nativePath = {});

// Resolves a DOS path for the file services: 0 and the native path, or the DOS error code
// (DOSERR_INVALID_DRIVE for a drive letter with no mapping, DOSERR_PATH_NOT_FOUND for a
// malformed path or one holding the wildcards '*' or '?').
UINT ResolveDosPath(LPCSTR dosPath, std::string& native);

}  // namespace zq::kernel
