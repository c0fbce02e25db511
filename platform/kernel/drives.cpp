// The drive table and the platform settings file, read once and kept until a reload.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>

#include "kernel/ansi_case.h"
#include "kernel/dospath.h"
#include "kernel/drives_internal.h"
#include "kernel/ini_document.h"
#include "win/kernel.h"

namespace zq::kernel {
namespace {
namespace fs = std::filesystem;

// A settings file larger than this is not a settings file; it is treated as missing.
constexpr size_t kMaxSettingsBytes = 1 << 20;

struct PathConfiguration {
    bool loaded = false;
    IniDocument settings;
    std::array<DriveInfo, 26> drives;
    std::array<std::string, 26> canonical;
    std::array<std::string, 26> remembered;
};

std::mutex g_mutex;
PathConfiguration g_config;
std::atomic<unsigned> g_generation{1};

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string HomeDirectory() {
    std::string home = Env("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

// An XDG base directory: the variable when it holds an absolute path (the XDG rule: relative
// values are ignored), else the fallback under the home directory.
std::string XdgDirectory(const char* variable, const char* fallbackUnderHome) {
    std::string v = Env(variable);
    if (!v.empty() && v.front() == '/') return v;
    return HomeDirectory() + "/" + fallbackUnderHome;
}

// Native directory without trailing slashes, absolute, "" for "/".
std::string NormalizeRoot(const std::string& dir) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(dir), ec);
    if (ec) p = fs::path(dir);
    std::string s = p.lexically_normal().string();
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

std::string CanonicalRoot(const std::string& root) {
    if (root.empty()) return root;
    std::error_code ec;
    fs::path c = fs::weakly_canonical(fs::path(root), ec);
    if (ec) return root;
    std::string s = c.string();
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

std::string DefaultDataRoot() {
    std::string root = Env("ZQ_ROOT");
    if (root.empty()) root = XdgDirectory("XDG_DATA_HOME", ".local/share") + "/tunestack";
    return root;
}

// 0 for a word that is not a drive type.
unsigned DriveTypeWord(std::string_view word) {
    if (AnsiEqualNoCase(word, "removable")) return DRIVE_REMOVABLE;
    if (AnsiEqualNoCase(word, "remote")) return DRIVE_REMOTE;
    if (AnsiEqualNoCase(word, "fixed")) return DRIVE_FIXED;
    return 0;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// "D" or "D:" names a drive; anything else is not a drive key.
std::optional<int> DriveOfKey(std::string_view key) {
    if (key.size() == 2 && key[1] == ':') key.remove_suffix(1);
    if (key.size() != 1) return std::nullopt;
    unsigned char c = AnsiToUpperChar(static_cast<unsigned char>(key[0]));
    if (c < 'A' || c > 'Z') return std::nullopt;
    return c - 'A';
}

void ApplyDriveEntries(PathConfiguration& config) {
    for (const std::string& key : config.settings.Keys("drives")) {
        std::optional<int> drive = DriveOfKey(TrimBlanks(key));
        std::optional<std::string> value = config.settings.Value("drives", key);
        if (!drive || !value) continue;
        std::string_view v = *value;
        unsigned type = DRIVE_FIXED;
        // What follows the last comma is the type unless it holds a "/" (then the comma is
        // part of the directory); an unknown type word means fixed. A directory whose last
        // component holds a comma is written with its type: "/media/a,b,fixed".
        if (size_t comma = v.rfind(','); comma != std::string_view::npos) {
            std::string_view word = TrimBlanks(v.substr(comma + 1));
            bool isWord = !word.empty() && word.find('/') == std::string_view::npos;
            if (isWord) {
                if (unsigned t = DriveTypeWord(word)) type = t;
                v = v.substr(0, comma);
            }
        }
        v = TrimBlanks(v);
        // Only absolute native directories: a relative one would move with the working
        // directory, which the programs change freely.
        if (v.empty() || v.front() != '/') continue;
        DriveInfo& info = config.drives[*drive];
        info.mapped = true;
        info.root = NormalizeRoot(std::string(v));
        info.type = type;
    }
}

void LoadLocked() {
    if (g_config.loaded) return;
    PathConfiguration config;
    std::string text;
    if (ReadSmallFile(PlatformSettingsFile(), kMaxSettingsBytes, text))
        config.settings = IniDocument::Parse(text);

    std::string dataRoot = NormalizeRoot(DefaultDataRoot());
    config.drives['C' - 'A'] = {true, dataRoot, DRIVE_FIXED};
    config.drives['Z' - 'A'] = {true, "", DRIVE_FIXED};
    ApplyDriveEntries(config);
    // The data root is ours to create; a drive the user pointed elsewhere is left alone.
    if (config.drives['C' - 'A'].root == dataRoot) {
        std::error_code ec;
        fs::create_directories(dataRoot, ec);
    }
    for (int d = 0; d < 26; ++d)
        if (config.drives[d].mapped) config.canonical[d] = CanonicalRoot(config.drives[d].root);
    config.remembered = g_config.remembered;
    config.loaded = true;
    g_config = std::move(config);
}

}  // namespace

bool ReadSmallFile(const std::string& path, size_t maxBytes, std::string& text) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = false;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) <= maxBytes) {
        text.clear();
        char buffer[8192];
        ok = true;
        for (;;) {
            ssize_t n = read(fd, buffer, sizeof buffer);
            if (n < 0) { ok = false; break; }
            if (n == 0) break;
            text.append(buffer, static_cast<size_t>(n));
            if (text.size() > maxBytes) { ok = false; break; }  // grew while being read
        }
    }
    close(fd);
    return ok;
}

std::string PlatformSettingsFile() {
    std::string file = Env("ZQ_PLATFORM_INI");
    if (!file.empty()) return file;
    return XdgDirectory("XDG_CONFIG_HOME", ".config") + "/tunestack/platform.ini";
}

std::string PlatformSetting(std::string_view section, std::string_view key, std::string_view def) {
    std::lock_guard lock(g_mutex);
    LoadLocked();
    std::optional<std::string> v = g_config.settings.Value(section, key);
    return v ? *v : std::string(def);
}

DriveInfo Drive(int drive) {
    if (drive < 0 || drive >= 26) return {};
    std::lock_guard lock(g_mutex);
    LoadLocked();
    return g_config.drives[drive];
}

std::vector<MappedRoot> MappedRoots() {
    std::lock_guard lock(g_mutex);
    LoadLocked();
    std::vector<MappedRoot> roots;
    for (int d = 0; d < 26; ++d)
        if (g_config.drives[d].mapped)
            roots.push_back({d, g_config.drives[d].root, g_config.canonical[d]});
    return roots;
}

std::string RememberedDirectory(int drive) {
    if (drive < 0 || drive >= 26) return {};
    std::lock_guard lock(g_mutex);
    return g_config.remembered[drive];
}

void RememberDirectory(int drive, const std::string& dosDirectory) {
    if (drive < 0 || drive >= 26) return;
    std::lock_guard lock(g_mutex);
    g_config.remembered[drive] = dosDirectory;
}

unsigned PathConfigurationGeneration() { return g_generation.load(); }

void ReloadPathConfiguration() {
    std::lock_guard lock(g_mutex);
    g_config = PathConfiguration{};
    g_generation.fetch_add(1);
}

}  // namespace zq::kernel
