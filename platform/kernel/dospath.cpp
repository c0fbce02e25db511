// DOS paths to native paths and back; the rules are in dospath.h.
#include "kernel/dospath.h"

#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "kernel/ansi_case.h"
#include "kernel/drives_internal.h"

namespace zq::kernel {
namespace {
namespace fs = std::filesystem;

struct ParsedDosPath {
    int drive = 0;
    std::vector<std::string> components;
};

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsForbiddenInName(unsigned char c) {
    return c < 0x20 || c == '<' || c == '>' || c == '|' || c == '"' || c == ':';
}

std::vector<std::string> SplitComponents(std::string_view s) {
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsSeparator(s[i])) ++i;
        size_t start = i;
        while (i < s.size() && !IsSeparator(s[i])) ++i;
        if (i > start) parts.emplace_back(s.substr(start, i - start));
    }
    return parts;
}

std::string WorkingDirectory() {
    std::string buffer(256, '\0');
    for (;;) {
        if (getcwd(buffer.data(), buffer.size())) return buffer.c_str();
        if (errno != ERANGE || buffer.size() > (1u << 20)) return {};
        buffer.resize(buffer.size() * 2);
    }
}

// The working directory in DOS form, "" when it cannot be read (it was removed).
std::string WorkingDirectoryDos() {
    std::string cwd = WorkingDirectory();
    return cwd.empty() ? cwd : NativeToDos(cwd);
}

// The current directory of a drive as DOS components: the working directory when it lies on
// that drive, else the drive's root.
std::vector<std::string> DriveCurrentComponents(int drive, const std::string& cwdDos) {
    if (cwdDos.size() < 3 || cwdDos[0] - 'A' != drive) return {};
    return SplitComponents(std::string_view(cwdDos).substr(3));
}

// Applies one written component to the list; false when it makes the path invalid.
bool ApplyComponent(std::string part, std::vector<std::string>& components) {
    if (part == ".") return true;
    if (part == "..") {
        if (components.empty()) return false;  // never above the drive's root
        components.pop_back();
        return true;
    }
    for (char c : part)
        if (IsForbiddenInName(static_cast<unsigned char>(c))) return false;
    while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
    if (part.empty()) return false;  // nothing but dots and blanks
    components.push_back(std::move(part));
    return true;
}

bool ParseDosPath(std::string_view path, ParsedDosPath& parsed) {
    if (path.empty()) return false;
    std::string_view rest = path;
    std::string cwdDos;  // read only when the path depends on it
    if (path.size() >= 2 && path[1] == ':') {
        unsigned char letter = AnsiToUpperChar(static_cast<unsigned char>(path[0]));
        if (letter < 'A' || letter > 'Z') return false;
        parsed.drive = letter - 'A';
        rest.remove_prefix(2);
    } else {
        // "\\server\share" names a network share, which no drive of ours is.
        if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) return false;
        cwdDos = WorkingDirectoryDos();
        parsed.drive = cwdDos.empty() ? 'C' - 'A' : cwdDos[0] - 'A';
    }
    if (!Drive(parsed.drive).mapped) return false;
    parsed.components.clear();
    if (rest.empty() || !IsSeparator(rest.front())) {
        if (cwdDos.empty()) cwdDos = WorkingDirectoryDos();
        parsed.components = DriveCurrentComponents(parsed.drive, cwdDos);
    }
    for (std::string& part : SplitComponents(rest))
        if (!ApplyComponent(std::move(part), parsed.components)) return false;
    return true;
}

bool EntryExists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The name on disk of a directory entry that matches `name`: exactly, else without regard
// to case (first in byte order), else as an 8.3 alias.
std::optional<std::string> MatchEntry(const std::string& dir, const std::string& name) {
    if (EntryExists(dir + "/" + name)) return name;
    DIR* d = opendir(dir.empty() ? "/" : dir.c_str());
    if (!d) return std::nullopt;
    std::optional<std::string> best;
    while (const dirent* e = readdir(d)) {
        std::string_view entry = e->d_name;
        if (AnsiEqualNoCase(entry, name) && (!best || entry < *best)) best = std::string(entry);
    }
    closedir(d);
    if (best || name.find('~') == std::string::npos) return best;
    for (const ShortNameEntry& entry : DirectoryShortNames(dir.empty() ? "/" : dir))
        if (AnsiEqualNoCase(entry.shortName, name)) return entry.longName;
    return std::nullopt;
}

// Whether `path` lies in `root` ("" = "/"); `rest` gets what follows, without a slash.
bool UnderRoot(const std::string& path, const std::string& root, std::string& rest) {
    if (root.empty()) {
        size_t start = path.find_first_not_of('/');
        rest = start == std::string::npos ? std::string() : path.substr(start);
        return true;
    }
    if (path == root) {
        rest.clear();
        return true;
    }
    if (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
        path[root.size()] == '/') {
        rest = path.substr(root.size() + 1);
        return true;
    }
    return false;
}

std::string CleanNative(const fs::path& p) {
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

bool FullDosPath(std::string_view dosPath, std::string& full) {
    ParsedDosPath parsed;
    if (!ParseDosPath(dosPath, parsed)) return false;
    full = std::string(1, static_cast<char>('A' + parsed.drive)) + ":\\";
    for (size_t i = 0; i < parsed.components.size(); ++i) {
        if (i) full += '\\';
        full += parsed.components[i];
    }
    return true;
}

bool DosToNative(std::string_view dosPath, std::string& native) {
    ParsedDosPath parsed;
    if (!ParseDosPath(dosPath, parsed)) return false;
    std::string path = Drive(parsed.drive).root;
    bool existing = true;
    for (const std::string& component : parsed.components) {
        if (existing) {
            if (std::optional<std::string> onDisk = MatchEntry(path, component)) {
                path += "/" + *onDisk;
                continue;
            }
            existing = false;
        }
        path += "/" + component;
    }
    native = path.empty() ? "/" : path;
    return true;
}

std::string NativeToDos(std::string_view nativePath) {
    fs::path p(nativePath);
    if (p.is_relative()) p = fs::path(WorkingDirectory()) / p;
    std::string lexical = CleanNative(p);
    std::error_code ec;
    fs::path canonicalPath = fs::weakly_canonical(fs::path(lexical), ec);
    std::string canonical = ec ? lexical : CleanNative(canonicalPath);

    int bestDrive = 'Z' - 'A';
    size_t bestDepth = 0;
    std::string bestRest;
    UnderRoot(lexical, "", bestRest);
    bool found = false;
    for (const MappedRoot& root : MappedRoots()) {
        std::string rest;
        size_t depth = root.root.size();
        bool under = UnderRoot(lexical, root.root, rest);
        if (!under) {
            under = UnderRoot(canonical, root.canonical, rest);
            depth = root.canonical.size();
        }
        if (!under) continue;
        if (!found || depth > bestDepth) {
            found = true;
            bestDrive = root.drive;
            bestDepth = depth;
            bestRest = rest;
        }
    }
    std::string dos = std::string(1, static_cast<char>('A' + bestDrive)) + ":\\";
    std::replace(bestRest.begin(), bestRest.end(), '/', '\\');
    return dos + bestRest;
}

int CurrentDrive() {
    std::string cwdDos = WorkingDirectoryDos();
    return cwdDos.empty() ? 'C' - 'A' : cwdDos[0] - 'A';
}

}  // namespace zq::kernel
