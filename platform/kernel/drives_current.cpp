// The current drive and directory. The process's working directory is the truth (the file
// dialogs change it and callers read it back); each drive remembers where it was left.
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel/dospath.h"
#include "kernel/drives_internal.h"
#include "win/kernel.h"
#include "zq/bounded.h"

namespace zq::kernel {
namespace {

std::string CurrentDosDirectory() {
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer)) return {};
    return NativeToDos(buffer);
}

// Changes the working directory to a native directory, remembering where the drive that
// is left was.
UINT ChangeDirectory(const std::string& native) {
    struct stat st;
    if (stat(native.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return DOSERR_PATH_NOT_FOUND;
    std::string before = CurrentDosDirectory();
    if (chdir(native.c_str()) != 0) return errno == EACCES ? DOSERR_ACCESS_DENIED : DOSERR_PATH_NOT_FOUND;
    if (!before.empty()) RememberDirectory(before[0] - 'A', before);
    return 0;
}

}  // namespace
}  // namespace zq::kernel

using namespace zq::kernel;

UINT DosGetCurrentDrive() { return static_cast<UINT>(CurrentDrive() + 1); }

UINT DosSetCurrentDrive(UINT drive) {
    if (drive < 1 || drive > 26) return DOSERR_INVALID_DRIVE;
    int index = static_cast<int>(drive) - 1;
    DriveInfo info = Drive(index);
    if (!info.mapped) return DOSERR_INVALID_DRIVE;
    if (CurrentDrive() == index) return 0;
    std::string native;
    std::string remembered = RememberedDirectory(index);
    if (!remembered.empty() && DosToNative(remembered, native) && ChangeDirectory(native) == 0)
        return 0;
    return ChangeDirectory(info.root.empty() ? "/" : info.root);
}

UINT DosGetCurrentDirectory(LPSTR out, UINT outSize) {
    std::string dir = CurrentDosDirectory();
    if (out != nullptr && outSize > 0) out[0] = '\0';
    if (dir.empty()) return DOSERR_PATH_NOT_FOUND;
    // A cut path would name another directory, so a short buffer gets nothing.
    if (out == nullptr || outSize < dir.size() + 1) return DOSERR_INSUFFICIENT_BUFFER;
    zq::CopyString(out, outSize, dir);
    return 0;
}

UINT DosSetCurrentDirectory(LPCSTR path) {
    if (path == nullptr) return DOSERR_PATH_NOT_FOUND;
    std::string_view dos(path);
    if (dos.size() >= 2 && dos[1] == ':') {
        unsigned char letter = static_cast<unsigned char>(dos[0]) & ~0x20u;
        if (letter < 'A' || letter > 'Z' || !Drive(letter - 'A').mapped) return DOSERR_INVALID_DRIVE;
    }
    std::string native;
    if (!DosToNative(dos, native)) return DOSERR_PATH_NOT_FOUND;
    return ChangeDirectory(native);
}
