// 8.3 short names for long names, with the deterministic alias rule of dospath.h.
#include <dirent.h>

#include <algorithm>
#include <map>
#include <set>

#include "kernel/ansi_case.h"
#include "kernel/dospath.h"

namespace zq::kernel {
namespace {

// Characters DOS allows in a short name (upper case; lower-case letters fold onto these).
bool IsShortNameChar(unsigned char c) {
    if (c >= 0x80) return true;
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case '!': case '#': case '$': case '%': case '&': case '\'': case '(': case ')':
        case '-': case '@': case '^': case '_': case '`': case '{': case '}': case '~':
            return true;
        default:
            return false;
    }
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(AnsiToUpperChar(static_cast<unsigned char>(c)));
    return out;
}

// The first `count` characters of `s` that a short name may hold, upper-cased.
std::string ValidPrefix(std::string_view s, size_t count) {
    std::string out;
    for (char c : s) {
        if (out.size() == count) break;
        unsigned char u = AnsiToUpperChar(static_cast<unsigned char>(c));
        if (IsShortNameChar(u)) out += static_cast<char>(u);
    }
    return out;
}

struct AliasParts {
    std::string stem;       // up to 6 characters, never empty
    std::string extension;  // up to 3 characters, may be empty
};

AliasParts SplitForAlias(std::string_view name) {
    // Leading dots do not start an extension (".profile" has the base "profile").
    std::string_view body = name.substr(std::min(name.find_first_not_of('.'), name.size()));
    size_t dot = body.rfind('.');
    std::string_view base = dot == std::string_view::npos ? body : body.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view() : body.substr(dot + 1);
    AliasParts parts{ValidPrefix(base, 6), ValidPrefix(ext, 3)};
    if (parts.stem.empty()) parts.stem = "_";
    return parts;
}

}  // namespace

bool FitsShortName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    size_t dot = name.find('.');
    if (dot != name.rfind('.')) return false;  // more than one dot
    std::string_view base = name.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    if (dot != std::string_view::npos && ext.empty()) return false;  // "NAME." is not a DOS name
    for (char c : name)
        if (c != '.' && !IsShortNameChar(AnsiToUpperChar(static_cast<unsigned char>(c)))) return false;
    return true;
}

std::vector<ShortNameEntry> AssignShortNames(std::vector<std::string> longNames) {
    std::sort(longNames.begin(), longNames.end());
    longNames.erase(std::unique(longNames.begin(), longNames.end()), longNames.end());
    std::erase_if(longNames, [](const std::string& n) { return n.empty() || n == "." || n == ".."; });

    std::vector<ShortNameEntry> result(longNames.size());
    std::set<std::string> taken;
    std::vector<size_t> needAlias;
    // Names that fit keep themselves; of two that differ only in case, the first in byte
    // order keeps the name and the other gets an alias.
    for (size_t i = 0; i < longNames.size(); ++i) {
        result[i].longName = longNames[i];
        if (FitsShortName(longNames[i]) && taken.insert(Upper(longNames[i])).second)
            result[i].shortName = Upper(longNames[i]);
        else
            needAlias.push_back(i);
    }
    std::map<std::string, unsigned> lastNumber;  // per stem
    for (size_t i : needAlias) {
        AliasParts parts = SplitForAlias(longNames[i]);
        unsigned& n = lastNumber[parts.stem];
        for (;;) {
            std::string digits = std::to_string(++n);
            std::string alias = parts.stem.substr(0, std::min(parts.stem.size(), 7 - std::min<size_t>(digits.size(), 7)));
            alias += "~" + digits;
            if (!parts.extension.empty()) alias += "." + parts.extension;
            if (taken.insert(alias).second) {
                result[i].shortName = alias;
                break;
            }
        }
    }
    return result;
}

std::vector<ShortNameEntry> DirectoryShortNames(const std::string& nativeDir) {
    std::vector<std::string> names;
    DIR* d = opendir(nativeDir.empty() ? "/" : nativeDir.c_str());
    if (!d) return {};
    while (const dirent* e = readdir(d)) names.emplace_back(e->d_name);
    closedir(d);
    return AssignShortNames(std::move(names));
}

std::string ShortNameFor(const std::string& nativeDir, const std::string& longName) {
    std::vector<std::string> names;
    if (DIR* d = opendir(nativeDir.empty() ? "/" : nativeDir.c_str())) {
        while (const dirent* e = readdir(d)) names.emplace_back(e->d_name);
        closedir(d);
    }
    names.push_back(longName);
    for (const ShortNameEntry& entry : AssignShortNames(std::move(names)))
        if (entry.longName == longName) return entry.shortName;
    return {};
}

}  // namespace zq::kernel
