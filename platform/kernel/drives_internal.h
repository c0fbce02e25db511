// What the path modules share beyond dospath.h: the drive roots in both spellings, the
// per-drive remembered directories, and a generation number that changes on every reload.
#pragma once

#include <string>
#include <vector>

namespace zq::kernel {

struct MappedRoot {
    int drive;              // 0 = A
    std::string root;       // as configured ("" for "/")
    std::string canonical;  // with symbolic links resolved ("" for "/"); = root if unknown
};

std::vector<MappedRoot> MappedRoots();

// The directory (DOS form) a drive was left in, "" when none was recorded.
std::string RememberedDirectory(int drive);
void RememberDirectory(int drive, const std::string& dosDirectory);

// Changes whenever ReloadPathConfiguration runs, so caches built on the configuration can
// tell that they are stale.
unsigned PathConfigurationGeneration();

// Reads a whole small file; false when it cannot be read or exceeds maxBytes.
bool ReadSmallFile(const std::string& path, size_t maxBytes, std::string& text);

}  // namespace zq::kernel
