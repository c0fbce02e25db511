// Finding the executable a WinExec command line names, and telling the suite's programs
// from native ones.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "kernel/ansi_case.h"
#include "kernel/dospath.h"
#include "kernel/module.h"
#include "kernel/startup.h"
#include "kernel/winexec.h"

namespace zq::kernel {

namespace {

enum class Found { Nothing, NotExecutable, Executable };

bool HasExeExtension(std::string_view name) {
    return name.size() > 4 && AnsiEqualNoCase(name.substr(name.size() - 4), ".exe");
}

bool HasExtension(std::string_view name) {
    size_t dot = name.rfind('.');
    return dot != std::string_view::npos && dot > 0;
}

// "ZQDEMO.EXE" and "ZQDEMO" both match "zqdemo" and "zqdemo.exe"; another extension
// must match as written.
bool NameMatches(std::string_view onDisk, std::string_view wanted) {
    if (AnsiEqualNoCase(onDisk, wanted)) return true;
    if (HasExeExtension(wanted)) return AnsiEqualNoCase(onDisk, wanted.substr(0, wanted.size() - 4));
    if (!HasExtension(wanted))
        return HasExeExtension(onDisk) && AnsiEqualNoCase(onDisk.substr(0, onDisk.size() - 4), wanted);
    return false;
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string JoinPath(const std::string& dir, std::string_view name) {
    if (dir.empty()) return "/" + std::string(name);
    if (dir.back() == '/') return dir + std::string(name);
    return dir + "/" + std::string(name);
}

// Looks in one directory. Among several matches an exact spelling wins, then byte order,
// so that the choice does not depend on the order of the directory.
Found FindInDirectory(const std::string& dir, std::string_view wanted, std::string& path) {
    DIR* d = opendir(dir.empty() ? "/" : dir.c_str());
    if (d == nullptr) return Found::Nothing;
    std::vector<std::string> matches;
    while (dirent* e = readdir(d)) {
        std::string_view name(e->d_name);
        if (name != "." && name != ".." && NameMatches(name, wanted)) matches.emplace_back(name);
    }
    closedir(d);
    std::sort(matches.begin(), matches.end(), [&](const std::string& a, const std::string& b) {
        bool exactA = a == wanted, exactB = b == wanted;
        return exactA != exactB ? exactA : a < b;
    });

    Found best = Found::Nothing;
    for (const std::string& name : matches) {
        std::string candidate = JoinPath(dir, name);
        struct stat st;
        if (::stat(candidate.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (access(candidate.c_str(), X_OK) == 0) {
            path = candidate;
            return Found::Executable;
        }
        best = Found::NotExecutable;
    }
    return best;
}

std::string RunningProgramDirectory() {
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    std::string exe(buffer, static_cast<size_t>(n));
    size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

std::vector<std::string> SearchDirectories() {
    std::vector<std::string> dirs;
    dirs.push_back(".");
    dirs.push_back(WindowsDirectoryNative());
    std::string system;
    if (DosToNative(SystemDirectory(), system)) dirs.push_back(system);
    if (std::string own = RunningProgramDirectory(); !own.empty()) dirs.push_back(own);
    if (const char* bin = getenv("ZQ_BIN_DIR"); bin && *bin) dirs.emplace_back(bin);
    if (const char* path = getenv("PATH")) {
        std::string_view rest(path);
        for (;;) {
            size_t colon = rest.find(':');
            std::string_view entry = rest.substr(0, colon);
            dirs.emplace_back(entry.empty() ? "." : std::string(entry));
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    return dirs;
}

bool IsDosPath(std::string_view name) {
    return name.find_first_of("\\/") != std::string_view::npos ||
           (name.size() >= 2 && name[1] == ':');
}

bool CarriesProgramMark(const std::string& path) {
    std::string data;
    if (!ReadElfSection(path, kProgramSection, data)) return false;
    return std::string_view(data.c_str()) == kProgramMark;
}

UINT ResolveDosPath(std::string_view name, std::string& path) {
    std::string native;
    if (!DosToNative(name, native)) return kExecPathNotFound;
    size_t slash = native.rfind('/');
    if (slash == std::string::npos) return kExecPathNotFound;
    std::string dir = native.substr(0, slash);
    std::string file = native.substr(slash + 1);
    if (!IsDirectory(dir.empty() ? "/" : dir)) return kExecPathNotFound;
    if (file.empty()) return kExecFileNotFound;
    switch (FindInDirectory(dir, file, path)) {
    case Found::Executable: return 0;
    case Found::NotExecutable: return kExecBadFormat;
    case Found::Nothing: break;
    }
    return kExecFileNotFound;
}

UINT SearchBareName(std::string_view name, std::string& path) {
    bool sawUnrunnable = false;
    for (const std::string& dir : SearchDirectories()) {
        switch (FindInDirectory(dir, name, path)) {
        case Found::Executable: return 0;
        case Found::NotExecutable: sawUnrunnable = true; break;
        case Found::Nothing: break;
        }
    }
    return sawUnrunnable ? kExecBadFormat : kExecFileNotFound;
}

}  // namespace

UINT ResolveProgram(std::string_view name, ResolvedProgram& program) {
    program = {};
    if (name.empty()) return kExecFileNotFound;
    std::string path;
    UINT status = IsDosPath(name) ? ResolveDosPath(name, path) : SearchBareName(name, path);
    if (status != 0) return status;
    program.nativePath = path;
    program.suiteProgram = CarriesProgramMark(path);
    return 0;
}

}  // namespace zq::kernel
