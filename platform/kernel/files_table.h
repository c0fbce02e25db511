// The process's table of open files behind HFILE values.
#pragma once

#include <memory>
#include <string>

#include <windows.h>

namespace zq::kernel {

// One open file. The descriptor closes when the last holder lets go, so a thread still
// reading through an entry that another thread closed never meets a reused descriptor.
struct OpenFileEntry {
    int fd = -1;
    bool canRead = false;
    bool canWrite = false;
    std::string nativePath;
    ~OpenFileEntry();
};

// HFILE values are small integers of our own, from kFirstFileHandle up; a closed value is
// given out again only after every other free value has been (next fit), so a stale value
// is refused for as long as possible rather than reaching someone else's file.
inline constexpr HFILE kFirstFileHandle = 5;  // after DOS's five standard handles
inline constexpr int kMaxOpenFiles = 4096;

// HFILE_ERROR when the table is full.
HFILE AddOpenFile(std::shared_ptr<OpenFileEntry> entry);
// nullptr when the value is not an open file of this process.
std::shared_ptr<OpenFileEntry> FindOpenFile(HFILE file);
// false when the value is not an open file of this process.
bool RemoveOpenFile(HFILE file);
// The number of open files (for leak checks in tests).
int CountOpenFiles();

}  // namespace zq::kernel
