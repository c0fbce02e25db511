// Parsing of text/uri-list (RFC 2483) for local file names.
#include "x11/dnd_uri.h"

#include <strings.h>

#include <optional>

namespace zq::x11 {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> PercentDecoded(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        if (i + 2 >= s.size()) return std::nullopt;
        const int high = HexValue(s[i + 1]), low = HexValue(s[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        const char c = static_cast<char>(high * 16 + low);
        // A zero byte would end the name early for whoever reads it as a C string.
        if (c == '\0') return std::nullopt;
        out += c;
        i += 2;
    }
    return out;
}

bool SameHost(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The native path of one URI, or nothing when it names no local file.
std::optional<std::string> LocalPathOf(std::string_view uri, std::string_view hostName) {
    constexpr std::string_view kScheme = "file:";
    if (uri.size() < kScheme.size() || strncasecmp(uri.data(), kScheme.data(), kScheme.size()) != 0)
        return std::nullopt;
    std::string_view rest = uri.substr(kScheme.size());
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const size_t slash = rest.find('/');
        if (slash == std::string_view::npos) return std::nullopt;
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && !SameHost(host, "localhost") && !SameHost(host, hostName)) return std::nullopt;
        rest.remove_prefix(slash);
    }
    // What follows a path is no part of the file's name.
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (!rest.starts_with('/')) return std::nullopt;
    return PercentDecoded(rest);
}

}  // namespace

std::vector<std::string> LocalFilesOfUriList(std::string_view list, std::string_view hostName, size_t maxFiles) {
    std::vector<std::string> files;
    while (!list.empty() && files.size() < maxFiles) {
        const size_t end = list.find('\n');
        std::string_view line = list.substr(0, end);
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        if (auto path = LocalPathOf(line, hostName)) files.push_back(std::move(*path));
    }
    return files;
}

}  // namespace zq::x11
