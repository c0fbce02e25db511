// Fuzz target: arbitrary bytes as a file handed to the version functions (NE and PE
// executables, our resource data) and as a version block itself. Whatever block comes
// out must read as a tree whose values all lie inside it.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "kernel/ver_internal.h"

using namespace zq::kernel;

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void Query(const std::string& block) {
    const auto* p = reinterpret_cast<const uint8_t*>(block.data());
    for (const char* path : {"\\", "\\VarFileInfo\\Translation", "\\StringFileInfo\\040904E4\\FileDescription",
                             "\\StringFileInfo", "\\a\\b\\c\\d\\e\\f\\g\\h\\i\\j\\k\\l\\m\\n\\o\\p\\q"}) {
        size_t offset = 0, length = 0;
        if (FindVersionValue(p, block.size(), path, offset, length)) Check(offset <= block.size() && length <= block.size() - offset);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string narrow;
    if (NarrowVersionBlock(data, size, narrow)) {
        size_t offset = 0, length = 0;
        Check(FindVersionValue(reinterpret_cast<const uint8_t*>(narrow.data()), narrow.size(), "\\", offset, length));
        Query(narrow);
    }
    Query(std::string(reinterpret_cast<const char*>(data), size));

    const int fd = memfd_create("ver_reader", MFD_CLOEXEC);
    if (fd < 0) return 0;
    if (write(fd, data, size) == static_cast<ssize_t>(size)) {
        std::string block;
        if (ReadFileVersionBlock("/proc/self/fd/" + std::to_string(fd), block)) {
            Check(!block.empty() && block.size() <= kMaxVersionResource);
            Query(block);
        }
    }
    close(fd);
    return 0;
}
