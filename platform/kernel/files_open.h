// Opening and creating files for _lopen, _lcreat and OpenFile.
#pragma once

#include <string>

#include <windows.h>

namespace zq::kernel {

enum class CreateMode { OpenExisting, CreateOrTruncate };

struct OpenRequest {
    int access = OF_READ;            // OF_READ, OF_WRITE or OF_READWRITE
    int share = OF_SHARE_COMPAT;     // an OF_SHARE_* mode
    CreateMode create = CreateMode::OpenExisting;
    bool readOnlyAttribute = false;  // for a file that is created: no write permission
};

// 0 and the new HFILE, or a DOS error code. An existing file without write permission (DOS's
// read-only attribute) is refused for writing and for truncation, whoever runs us;
// directories, pipes and sockets are refused; the sharing mode is checked before a file
// is truncated.
UINT OpenNativeFile(const std::string& native, const OpenRequest& request, HFILE& opened);

// The DOS open mode of _lopen split into a request; false for an unknown access or sharing code.
bool RequestFromOpenMode(int mode, OpenRequest& request);

}  // namespace zq::kernel
