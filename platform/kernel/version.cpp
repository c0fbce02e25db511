// GetVersion and GetWinFlags: the Windows and DOS versions the programs are told.
//
// The platform settings may name other versions: [version] Windows=3.10, DOS=6.20. A version
// is "major.minor" with the minor part read as hundredths, as the versions are spoken:
// "3.1" and "3.10" are both 3.10 (minor 10), "3.11" is minor 11, "6.2" is 6.20, "5" is 5.00.
// A value that is not of that form is ignored.
#include <charconv>
#include <string>
#include <string_view>

#include "kernel/dospath.h"
#include "windows.h"

namespace zq::kernel {
namespace {

struct VersionNumber {
    unsigned major;
    unsigned minor;
};

bool ParseVersion(std::string_view text, VersionNumber& version) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    size_t dot = text.find('.');
    std::string_view majorText = text.substr(0, dot);
    std::string_view minorText = dot == std::string_view::npos ? "" : text.substr(dot + 1);
    if (majorText.empty() || minorText.size() > 2 || (dot != std::string_view::npos && minorText.empty()))
        return false;
    for (char c : minorText)
        if (c < '0' || c > '9') return false;
    unsigned major = 0;
    auto [end, error] = std::from_chars(majorText.data(), majorText.data() + majorText.size(), major);
    if (error != std::errc() || end != majorText.data() + majorText.size() || major > 255)
        return false;
    unsigned minor = 0;
    for (char c : minorText) minor = minor * 10 + static_cast<unsigned>(c - '0');
    if (minorText.size() == 1) minor *= 10;
    version = {major, minor};
    return true;
}

VersionNumber SettingVersion(std::string_view key, VersionNumber fallback) {
    VersionNumber v = fallback;
    std::string text = PlatformSetting("version", key, "");
    if (!text.empty() && !ParseVersion(text, v)) v = fallback;
    return v;
}

}  // namespace
}  // namespace zq::kernel

DWORD GetVersion() {
    using namespace zq::kernel;
    VersionNumber windows = SettingVersion("Windows", {3, 10});
    VersionNumber dos = SettingVersion("DOS", {6, 20});
    WORD windowsWord = MAKEWORD(windows.major, windows.minor);  // major in the low byte
    WORD dosWord = MAKEWORD(dos.minor, dos.major);              // major in the high byte
    return static_cast<DWORD>(MAKELONG(windowsWord, dosWord));
}

// A 32-bit processor in enhanced mode: what every program of the period hoped to find.
DWORD GetWinFlags() { return WF_PMODE | WF_CPU386 | WF_CPU486 | WF_ENHANCED; }
