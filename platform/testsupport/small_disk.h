// A small file system of its own (a tmpfs of a few kilobytes) mounted on a directory, for
// tests of what happens when a disk fills up. Mounting needs root (or a mount namespace);
// where it cannot be had, mounted() is false and the test skips with why().
#pragma once

#include <cstddef>
#include <string>

namespace zq::test {

class SmallDisk {
public:
    // Creates `dir` when missing and mounts a tmpfs of `bytes` on it.
    SmallDisk(const std::string& dir, size_t bytes);
    ~SmallDisk();  // unmounts
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    // Fills the disk with a file of its own until no byte more fits, leaving `spare` bytes
    // free (in whole pages, as tmpfs counts them).
    void Fill(size_t spare = 0);

private:
    std::string dir_, why_;
    bool mounted_ = false;
};

}  // namespace zq::test
