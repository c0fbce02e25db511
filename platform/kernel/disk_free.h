// The DOS shape of a drive's size: 512-byte sectors, 64 to a cluster, at most 65535 clusters.
#pragma once

#include <windows.h>

namespace zq::kernel {

inline constexpr WORD kDiskBytesPerSector = 512;
inline constexpr WORD kDiskSectorsPerCluster = 64;
inline constexpr WORD kDiskMaxClusters = 65535;

// Sizes beyond what those fields hold are reported as the largest, as DOS reports any
// disk above 2 GB; free space never exceeds the total.
DOSDISKFREE DiskFreeFromBytes(unsigned long long totalBytes, unsigned long long availableBytes);

}  // namespace zq::kernel
