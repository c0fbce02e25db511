// DosGetDiskFree, DosGetBootDrive and GetDriveType: drives as DOS reports them.
#include <cerrno>
#include <string>
#include <sys/statvfs.h>

#include <windows.h>

#include "kernel/disk_free.h"
#include "kernel/dospath.h"

namespace zq::kernel {

DOSDISKFREE DiskFreeFromBytes(unsigned long long totalBytes, unsigned long long availableBytes) {
    constexpr unsigned long long kClusterBytes = kDiskBytesPerSector * kDiskSectorsPerCluster;
    auto clusters = [](unsigned long long bytes) {
        unsigned long long n = bytes / kClusterBytes;
        return static_cast<WORD>(n > kDiskMaxClusters ? kDiskMaxClusters : n);
    };
    DOSDISKFREE info{};
    info.bytesPerSector = kDiskBytesPerSector;
    info.sectorsPerCluster = kDiskSectorsPerCluster;
    info.totalClusters = clusters(totalBytes);
    info.availableClusters = clusters(availableBytes);
    if (info.availableClusters > info.totalClusters) info.availableClusters = info.totalClusters;
    return info;
}

}  // namespace zq::kernel

using namespace zq::kernel;

UINT DosGetDiskFree(UINT drive, DOSDISKFREE* info) {
    if (info == nullptr) return DOSERR_INVALID_DRIVE;
    int index = drive == 0 ? CurrentDrive() : static_cast<int>(drive) - 1;
    if (index < 0 || index > 25) return DOSERR_INVALID_DRIVE;
    DriveInfo d = Drive(index);
    if (!d.mapped) return DOSERR_INVALID_DRIVE;
    struct statvfs vfs {};
    std::string root = d.root.empty() ? std::string("/") : d.root;
    if (statvfs(root.c_str(), &vfs) != 0) return DOSERR_INVALID_DRIVE;
    unsigned long long unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
    *info = DiskFreeFromBytes(static_cast<unsigned long long>(vfs.f_blocks) * unit,
                              static_cast<unsigned long long>(vfs.f_bavail) * unit);
    return 0;
}

// [dos] BootDrive=<letter> of the platform settings, else C:.
UINT DosGetBootDrive() {
    std::string letter = PlatformSetting("dos", "BootDrive", "C");
    if (letter.empty()) return 3;
    unsigned char c = static_cast<unsigned char>(letter[0]) | 0x20;
    bool plainLetter = letter.size() == 1 || (letter.size() == 2 && letter[1] == ':');
    return plainLetter && c >= 'a' && c <= 'z' ? c - 'a' + 1 : 3;
}

UINT GetDriveType(int drive) {
    if (drive < 0 || drive > 25) return 0;
    DriveInfo d = Drive(drive);
    return d.mapped ? d.type : 0;
}
