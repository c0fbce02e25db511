// The search for LoadLibrary's files.
#include "kernel/module_search.h"

#include <unistd.h>

#include <filesystem>
#include <vector>

#include "kernel/ansi_case.h"
#include "kernel/dospath.h"
#include "kernel/module.h"

namespace zq::kernel {
namespace {
namespace fs = std::filesystem;

bool IsRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// The entry of a native directory named `name` without regard to case (an exact match
// first).
bool FindInDirectory(const std::string& dir, const std::string& name, std::string& found) {
    if (dir.empty()) return false;
    fs::path exact = fs::path(dir) / name;
    if (IsRegularFile(exact)) {
        found = exact.string();
        return true;
    }
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (AnsiEqualNoCase(entry, name) && IsRegularFile(it->path())) {
            found = it->path().string();
            return true;
        }
    }
    return false;
}

}  // namespace

bool FindLibraryFile(const std::string& name, std::string& native) {
    if (name.find_first_of("\\/:") != std::string::npos) {
        std::string path;
        if (!DosToNative(name, path) || !IsRegularFile(path)) return false;
        native = path;
        return true;
    }
    std::string file = name;
    if (file.find('.') == std::string::npos) file += ".DLL";
    if (file == "." || file == ".." ) return false;

    std::vector<std::string> dirs;
    std::string program = ModuleNativePath(HINSTANCE());
    if (!program.empty()) dirs.push_back(fs::path(program).parent_path().string());
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    if (!ec) dirs.push_back(cwd.string());
    dirs.push_back(WindowsDirectoryNative());
    std::string system;
    if (DosToNative(SystemDirectory(), system)) dirs.push_back(system);
    for (const std::string& dir : dirs)
        if (FindInDirectory(dir, file, native)) return true;
    return false;
}

}  // namespace zq::kernel
