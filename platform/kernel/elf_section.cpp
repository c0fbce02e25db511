// Reading one section of an ELF64 little-endian file, every offset checked against the
// file's size (the file may be any file a program names).
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "kernel/module.h"

namespace zq::kernel {
namespace {

// A section's bytes are read into memory: refuse anything absurd for resource data.
constexpr uint64_t kMaxSectionSize = 256u << 20;
constexpr uint64_t kMaxSections = 0x10000;

bool InFile(uint64_t offset, uint64_t size, uint64_t fileSize) {
    return offset <= fileSize && size <= fileSize - offset;
}

class File {
public:
    // Without blocking: a FIFO or device in a file's place must not hang the caller.
    explicit File(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
    ~File() {
        if (fd_ >= 0) ::close(fd_);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool ok() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    // Reads exactly `size` bytes at `offset`, after checking the range against the file.
    bool ReadAt(uint64_t offset, void* out, uint64_t size, uint64_t fileSize) const {
        if (!InFile(offset, size, fileSize)) return false;
        auto* p = static_cast<char*>(out);
        while (size > 0) {
            ssize_t n = ::pread(fd_, p, size, static_cast<off_t>(offset));
            if (n <= 0) return false;
            p += n;
            offset += static_cast<uint64_t>(n);
            size -= static_cast<uint64_t>(n);
        }
        return true;
    }

private:
    int fd_;
};

}  // namespace

bool ReadElfSection(const std::string& nativePath, std::string_view section, std::string& data) {
    data.clear();
    File file(nativePath);
    struct stat st;
    if (!file.ok() || ::fstat(file.fd(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const uint64_t fileSize = static_cast<uint64_t>(st.st_size);

    Elf64_Ehdr eh;
    if (!file.ReadAt(0, &eh, sizeof eh, fileSize)) return false;
    if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64 ||
        eh.e_ident[EI_DATA] != ELFDATA2LSB || eh.e_shentsize != sizeof(Elf64_Shdr))
        return false;

    // The section count and the name table's index may overflow into section 0.
    uint64_t count = eh.e_shnum;
    uint64_t nameIndex = eh.e_shstrndx;
    Elf64_Shdr first;
    if (eh.e_shoff == 0 || !file.ReadAt(eh.e_shoff, &first, sizeof first, fileSize)) return false;
    if (count == 0) count = first.sh_size;
    if (nameIndex == SHN_XINDEX) nameIndex = first.sh_link;
    if (count == 0 || count > kMaxSections || nameIndex >= count) return false;
    if (count > (fileSize - eh.e_shoff) / sizeof(Elf64_Shdr)) return false;

    std::vector<Elf64_Shdr> headers(count);
    if (!file.ReadAt(eh.e_shoff, headers.data(), count * sizeof(Elf64_Shdr), fileSize)) return false;

    const Elf64_Shdr& names = headers[nameIndex];
    // Sizes are checked against the file before anything is allocated for them.
    if (names.sh_type == SHT_NOBITS || names.sh_size > kMaxSectionSize ||
        !InFile(names.sh_offset, names.sh_size, fileSize))
        return false;
    std::string nameTable(names.sh_size, '\0');
    if (!file.ReadAt(names.sh_offset, nameTable.data(), names.sh_size, fileSize)) return false;

    for (const Elf64_Shdr& sh : headers) {
        if (sh.sh_name >= nameTable.size()) continue;
        const char* name = nameTable.data() + sh.sh_name;
        size_t length = strnlen(name, nameTable.size() - sh.sh_name);
        if (std::string_view(name, length) != section) continue;
        if (sh.sh_type == SHT_NOBITS || sh.sh_size > kMaxSectionSize || !InFile(sh.sh_offset, sh.sh_size, fileSize))
            return false;
        data.resize(sh.sh_size);
        if (!file.ReadAt(sh.sh_offset, data.data(), sh.sh_size, fileSize)) {
            data.clear();
            return false;
        }
        return true;
    }
    return false;
}

}  // namespace zq::kernel
