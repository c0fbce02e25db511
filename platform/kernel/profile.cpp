// The profile functions: GetPrivateProfileString/Int, WritePrivateProfileString and their
// WIN.INI forms, over the INI document model and the locked, atomic file edits.
#include <windows.h>

#include <string>
#include <string_view>

#include "kernel/ini_document.h"
#include "kernel/profile_file.h"
#include "kernel/profile_format.h"

namespace zq::kernel {
namespace {

constexpr LPCSTR kWinIni = "WIN.INI";

// The file's document, parsed once per call; a file that is missing or cannot be read is
// an empty document, so every lookup gives the caller's default.
IniDocument LoadProfile(LPCSTR file) {
    std::string native;
    if (!ProfilePath(file, native)) return {};
    std::optional<std::string> text = ReadProfileText(native);
    return text ? IniDocument::Parse(*text) : IniDocument{};
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// Names and values that would change the file's structure when written (a line break
// starting a new line, "]" ending a section header early, "=" or a leading "[" or ";"
// making the key read back as something else) are refused rather than written.
bool IsWritableSection(std::string_view section) {
    return !HasLineBreak(section) && section.find(']') == std::string_view::npos;
}

bool IsWritableKey(std::string_view key) {
    return !key.empty() && !HasLineBreak(key) && key.find('=') == std::string_view::npos &&
           key.front() != '[' && key.front() != ';';
}

}  // namespace
}  // namespace zq::kernel

using namespace zq::kernel;

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR out,
                            int outSize, LPCSTR file) {
    if (out == nullptr || outSize <= 0) return 0;
    IniDocument doc = LoadProfile(file);
    if (section == nullptr) return CopyProfileNameList(doc.Sections(), out, outSize);
    // A section that is missing lists no keys; the default is for a single value only.
    if (key == nullptr) return CopyProfileNameList(doc.Keys(ProfileName(section)), out, outSize);
    std::optional<std::string> value = doc.Value(ProfileName(section), ProfileName(key));
    return CopyProfileValue(value ? std::string_view(*value) : ProfileDefault(defaultValue), out, outSize);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) {
    const UINT fallback = static_cast<UINT>(defaultValue);
    if (section == nullptr || key == nullptr) return fallback;
    IniDocument doc = LoadProfile(file);
    std::optional<std::string> value = doc.Value(ProfileName(section), ProfileName(key));
    // An empty value ("Key=") counts as missing, as in Windows; any other value without a
    // leading digit is 0.
    if (!value || value->empty() || value->front() == '\0') return fallback;
    return ParseProfileInt(*value);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    // All NULL asks to flush a cache; there is none, every write reaches the disk at once.
    if (section == nullptr) return key == nullptr && value == nullptr ? TRUE : FALSE;
    const std::string_view sectionName = ProfileName(section);
    if (!IsWritableSection(sectionName)) return FALSE;
    const std::string_view keyName = ProfileName(key);
    if (key != nullptr && !IsWritableKey(keyName)) return FALSE;
    if (value != nullptr && HasLineBreak(value)) return FALSE;
    std::string native;
    if (!ProfilePath(file, native)) return FALSE;

    bool ok = EditProfileFile(native, [&](IniDocument& doc) {
        bool changed = false;
        // Deletes remove every match, so that a later duplicate does not come to light and
        // a read after the delete gives the default.
        if (key == nullptr) {
            while (doc.DeleteSection(sectionName)) changed = true;
        } else if (value == nullptr) {
            while (doc.DeleteKey(sectionName, keyName)) changed = true;
        } else if (doc.Value(sectionName, keyName) != std::string_view(value)) {
            doc.SetValue(sectionName, keyName, value);
            changed = true;
        }
        return changed;
    });
    return ok ? TRUE : FALSE;
}

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR out, int outSize) {
    return GetPrivateProfileString(section, key, defaultValue, out, outSize, kWinIni);
}

int GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue) {
    return static_cast<int>(GetPrivateProfileInt(section, key, defaultValue, kWinIni));
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
    return WritePrivateProfileString(section, key, value, kWinIni);
}
