#include "small_disk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace zq::test {

SmallDisk::SmallDisk(const std::string& dir, size_t bytes) : dir_(dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (mount("tmpfs", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0)
        mounted_ = true;
    else
        why_ = std::string("cannot mount a small tmpfs here: ") + std::strerror(errno);
}

SmallDisk::~SmallDisk() {
    if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
}

void SmallDisk::Fill(size_t spare) {
    const std::string filler = dir_ + "/filler.bin";
    const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    std::vector<char> chunk(page, 'f');
    while (write(fd, chunk.data(), chunk.size()) == static_cast<ssize_t>(chunk.size())) {
    }
    close(fd);
    // Gives back what is to stay free.
    if (spare > 0) {
        const off_t size = static_cast<off_t>(std::filesystem::file_size(filler));
        const off_t keep = size > static_cast<off_t>(spare) ? size - static_cast<off_t>((spare + page - 1) / page * page) : 0;
        truncate(filler.c_str(), keep);
    }
}

}  // namespace zq::test
