// Opening the optional libraries (optional_library.h).
#include "kernel/optional_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace zq::kernel {

bool LoadOptionalLibrary(const char* soname, const char* const* names, void** slots, size_t count) {
    // Kept open to the end of the process: the tables point into it.
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "%s cannot be opened: %s\n", soname, dlerror());
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        slots[i] = dlsym(handle, names[i]);
        if (!slots[i]) {
            std::fprintf(stderr, "%s has no function %s\n", soname, names[i]);
            return false;
        }
    }
    return true;
}

void OptionalLibraryMissing(const char* soname, const char* function) {
    std::fprintf(stderr, "%s was called without %s\n", function, soname);
    std::abort();
}

}  // namespace zq::kernel
