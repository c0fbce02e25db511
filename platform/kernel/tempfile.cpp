// GetTempFileName and GetTempDrive: unique names in the temporary directory, each file
// created exclusively so that two processes never get the same one.
#include <cerrno>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "kernel/ansi_case.h"
#include "kernel/dospath.h"
#include "win/kernel.h"
#include "zq/bounded.h"

namespace zq::kernel {
namespace {

// Windows asks callers of GetTempFileName for a buffer of this size.
constexpr size_t kTempNameBufferSize = 144;

// The prefix's first three characters, upper-cased; a character that has no place in a
// file name (a separator, a wildcard, a dot ...) becomes "_" so the prefix can never name
// another directory.
std::string PrefixPart(LPCSTR prefix) {
    std::string out;
    for (const char* p = prefix; p && *p && out.size() < 3; ++p) {
        unsigned char c = AnsiToUpperChar(static_cast<unsigned char>(*p));
        bool plain = c >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '_' || c == '-' || c == '$' || c == '#' || c == '!' || c == '@';
        out += plain ? static_cast<char>(c) : '_';
    }
    return out;
}

std::string TempName(const std::string& dir, const std::string& prefix, unsigned number) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04X", number & 0xFFFFu);
    std::string path = dir;
    if (path.back() != '\\') path += '\\';
    return path + "~" + prefix + digits + ".TMP";
}

// The directory for the name: the temporary directory, or with TF_FORCEDRIVE the root of
// the given drive unless the temporary directory is on it. "" when the drive is not mapped.
std::string DirectoryFor(BYTE drive) {
    std::string temp = TempDirectory();
    if (!(drive & TF_FORCEDRIVE)) return temp;
    unsigned char letter = AnsiToUpperChar(drive & 0x7F);
    if (letter < 'A' || letter > 'Z' || !Drive(letter - 'A').mapped) return {};
    if (static_cast<unsigned char>(temp[0]) == letter) return temp;
    return std::string(1, static_cast<char>(letter)) + ":\\";
}

// A starting number that differs between processes and between calls.
unsigned StartNumber() {
    static std::atomic<unsigned> calls{0};
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    unsigned mix = static_cast<unsigned>(ts.tv_nsec >> 10) ^ static_cast<unsigned>(ts.tv_sec) * 2654435761u;
    mix ^= static_cast<unsigned>(getpid()) * 40503u;
    return mix + calls.fetch_add(7919);
}

int Fail(LPSTR out) {
    if (out) out[0] = '\0';
    return 0;
}

}  // namespace
}  // namespace zq::kernel

using namespace zq::kernel;

int GetTempFileName(BYTE drive, LPCSTR prefix, UINT unique, LPSTR tempFileName) {
    std::string dir = DirectoryFor(drive);
    if (dir.empty()) return Fail(tempFileName);
    std::string prefixPart = PrefixPart(prefix);
    if (TempName(dir, prefixPart, 0).size() >= kTempNameBufferSize) return Fail(tempFileName);

    if (unique != 0) {
        zq::CopyString(tempFileName, kTempNameBufferSize, TempName(dir, prefixPart, unique));
        return static_cast<int>(unique);
    }

    std::string nativeDir;
    if (!DosToNative(dir, nativeDir)) return Fail(tempFileName);
    if (nativeDir.back() != '/') nativeDir += '/';
    unsigned start = StartNumber();
    // Every number from 1 to FFFF once at most; 0 is the failure value.
    for (unsigned tried = 0; tried < 0xFFFF; ++tried) {
        unsigned number = (start + tried) % 0xFFFF + 1;
        std::string dosName = TempName(dir, prefixPart, number);
        std::string native = nativeDir + dosName.substr(dosName.rfind('\\') + 1);
        int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            zq::CopyString(tempFileName, kTempNameBufferSize, dosName);
            return static_cast<int>(number);
        }
        if (errno != EEXIST) break;  // the directory is not writable or not there
    }
    return Fail(tempFileName);
}

BYTE GetTempDrive(char) { return static_cast<BYTE>(TempDirectory()[0]); }
