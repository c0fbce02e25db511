// Names and paths as the file dialogs show and take them.
#include "commdlg/filedlg_paths.h"

#include <sys/stat.h>

#include "kernel/ansi_case.h"
#include "kernel/dospath.h"
#include "windows.h"

namespace zq::commdlg {
namespace {

std::string BaseName(const std::string& native) {
    const size_t slash = native.find_last_of('/');
    return slash == std::string::npos ? native : native.substr(slash + 1);
}

// The shown form of one existing entry of a native directory, or "" when it is not there.
std::string ShownEntry(const std::string& dosPath, NameForm form) {
    std::string native;
    struct stat st {};
    if (!kernel::DosToNative(dosPath, native) || stat(native.c_str(), &st) != 0) return {};
    const std::string onDisk = BaseName(native);
    if (form == NameForm::Long) return onDisk;
    const size_t slash = native.find_last_of('/');
    const std::string parent = slash == 0 ? std::string("/") : native.substr(0, slash);
    return Lower(kernel::ShortNameFor(parent, onDisk));
}

bool Stat(const std::string& dosPath, struct stat& st) {
    std::string native;
    return kernel::DosToNative(dosPath, native) && stat(native.c_str(), &st) == 0;
}

// '*' any run, '?' one character, without regard to case.
bool Glob(std::string_view p, std::string_view s) {
    size_t pi = 0, si = 0, starP = std::string_view::npos, starS = 0;
    while (si < s.size()) {
        if (pi < p.size() && (p[pi] == '?' || kernel::AnsiToLowerChar(static_cast<unsigned char>(p[pi])) ==
                                                   kernel::AnsiToLowerChar(static_cast<unsigned char>(s[si])))) {
            ++pi, ++si;
        } else if (pi < p.size() && p[pi] == '*') {
            starP = pi++;
            starS = si;
        } else if (starP != std::string_view::npos) {
            pi = starP + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}

}  // namespace

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(kernel::AnsiToLowerChar(static_cast<unsigned char>(c)));
    return out;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(kernel::AnsiToUpperChar(static_cast<unsigned char>(c)));
    return out;
}

std::string ShownPath(const std::string& full, NameForm form) {
    std::vector<std::string> parts = SplitDirectory(full);
    if (parts.empty()) return {};
    std::string shown = Lower(parts[0]);
    std::string dos = Upper(parts[0]);
    bool exists = true;
    for (size_t i = 1; i < parts.size(); ++i) {
        dos = JoinPath(dos, parts[i]);
        std::string entry = exists ? ShownEntry(dos, form) : std::string();
        if (entry.empty()) {
            exists = false;
            entry = form == NameForm::Short ? Lower(parts[i]) : parts[i];
        }
        shown = JoinPath(shown, entry);
    }
    return shown;
}

std::string ShownDirectory(NameForm form) {
    char dir[1024] = "";
    if (DosGetCurrentDirectory(dir, sizeof dir) != 0) return {};
    return ShownPath(dir, form);
}

std::vector<std::string> SplitDirectory(const std::string& shown) {
    std::vector<std::string> parts;
    if (shown.size() < 2 || shown[1] != ':') return parts;
    parts.push_back(shown.substr(0, 2) + "\\");
    size_t at = 2;
    while (at < shown.size()) {
        while (at < shown.size() && (shown[at] == '\\' || shown[at] == '/')) ++at;
        const size_t end = shown.find_first_of("\\/", at);
        const size_t stop = end == std::string::npos ? shown.size() : end;
        if (stop > at) parts.push_back(shown.substr(at, stop - at));
        at = stop;
    }
    return parts;
}

std::string JoinPath(std::string_view dir, std::string_view name) {
    std::string out(dir);
    if (!out.empty() && out.back() != '\\' && out.back() != '/' && out.back() != ':') out += '\\';
    out += name;
    return out;
}

void SplitLast(std::string_view path, std::string& dir, std::string& name) {
    size_t cut = path.find_last_of("\\/");
    if (cut == std::string_view::npos) {
        if (path.size() >= 2 && path[1] == ':') {
            dir = path.substr(0, 2);
            name = path.substr(2);
        } else {
            dir.clear();
            name = path;
        }
        return;
    }
    // The root's backslash stays with the directory: "\x" and "c:\x" keep "\" and "c:\".
    const bool root = cut == 0 || (cut == 2 && path[1] == ':');
    dir = path.substr(0, root ? cut + 1 : cut);
    name = path.substr(cut + 1);
}

bool HasWildcards(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

std::vector<std::string> SplitPatterns(std::string_view patterns) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at <= patterns.size()) {
        size_t end = patterns.find(';', at);
        if (end == std::string_view::npos) end = patterns.size();
        std::string_view one = patterns.substr(at, end - at);
        while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
        while (!one.empty() && one.back() == ' ') one.remove_suffix(1);
        if (!one.empty()) out.emplace_back(one);
        at = end + 1;
    }
    return out;
}

bool MatchesLongPattern(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*") return true;
    if (pattern == "*") return name.find('.') == std::string_view::npos;  // DOS: names without an extension
    if (Glob(pattern, name)) return true;
    // "name.*" also takes "name", as DOS's search does.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" && name.find('.') == std::string_view::npos)
        return Glob(pattern.substr(0, pattern.size() - 2), name);
    return false;
}

std::string ShortNameHere(const std::string& name) {
    std::string native;
    if (!kernel::DosToNative(".", native)) return Lower(name);
    return Lower(kernel::ShortNameFor(native, name));
}

bool IsDirectory(const std::string& dosPath) {
    struct stat st {};
    return Stat(dosPath, st) && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& dosPath, bool* readOnly) {
    UINT attributes = 0;
    if (DosGetFileAttributes(dosPath.c_str(), &attributes) != 0 || (attributes & _A_SUBDIR)) return false;
    if (readOnly) *readOnly = (attributes & _A_RDONLY) != 0;
    return true;
}

int DriveOf(std::string_view dosPath) {
    if (dosPath.size() < 2 || dosPath[1] != ':') return -1;
    const unsigned char letter = kernel::AnsiToLowerChar(static_cast<unsigned char>(dosPath[0]));
    return letter >= 'a' && letter <= 'z' ? letter - 'a' : -1;
}

}  // namespace zq::commdlg
