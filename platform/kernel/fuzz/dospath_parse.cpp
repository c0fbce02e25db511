// Fuzz target: DOS paths come from programs, dialogs and command lines; whatever they hold,
// a resolved C: path stays inside C:'s directory and the full form is stable.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "kernel/dospath.h"

namespace {

std::string g_scratch;

// A private data root with a little mixed-case tree, made once.
const std::string& Root() {
    static const std::string root = [] {
        char pattern[] = "/tmp/zqfuzz-dospath-XXXXXX";
        if (!mkdtemp(pattern)) abort();
        std::string dir = g_scratch = pattern;
        atexit([] { std::error_code ec; std::filesystem::remove_all(g_scratch, ec); });
        std::string r = dir + "/root";
        mkdir(r.c_str(), 0755);
        mkdir((r + "/Windows").c_str(), 0755);
        mkdir((r + "/Long Directory Name").c_str(), 0755);
        setenv("ZQ_ROOT", r.c_str(), 1);
        setenv("ZQ_PLATFORM_INI", (dir + "/none.ini").c_str(), 1);
        zq::kernel::ReloadPathConfiguration();
        if (chdir((r + "/Windows").c_str()) != 0) abort();
        return r;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& root = Root();
    std::string_view path(reinterpret_cast<const char*>(data), size);
    std::string native, full, again;
    bool resolved = zq::kernel::DosToNative(path, native);
    bool normalized = zq::kernel::FullDosPath(path, full);
    if (resolved != normalized) abort();
    if (!resolved) return 0;
    if (full.size() < 3 || full[1] != ':' || full[2] != '\\') abort();
    if (full[0] == 'C' && native != root && native.compare(0, root.size() + 1, root + "/") != 0)
        abort();  // escaped the drive
    if (!zq::kernel::FullDosPath(full, again) || again != full) abort();
    for (std::string_view bad : {"\\.\\", "\\..\\", "/"})
        if (full.find(bad) != std::string::npos) abort();
    return 0;
}
