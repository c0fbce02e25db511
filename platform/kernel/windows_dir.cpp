// The Windows, system and temporary directories, and the default INI files of a new tree.
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>

#include "kernel/dospath.h"
#include "kernel/drives_internal.h"
#include "kernel/ini_document.h"
#include "kernel/native_write.h"
#include "kernel/windows_dir_intl.h"
#include "win/kernel.h"
#include "zq/bounded.h"

namespace zq::kernel {
namespace {
namespace fs = std::filesystem;

// A DOS directory from the settings file, in full form; the default when absent or invalid.
std::string ConfiguredDirectory(std::string_view key, const std::string& def) {
    std::string value = PlatformSetting("paths", key, "");
    std::string full;
    if (!value.empty() && FullDosPath(value, full)) return full;
    return def;
}

std::string ConfiguredWindowsDirectory() { return ConfiguredDirectory("Windows", "C:\\WINDOWS"); }

std::string ConfiguredTempDirectory() {
    return ConfiguredDirectory("Temp", ConfiguredWindowsDirectory() + "\\TEMP");
}

// Creates `path` with `text` unless something of that name exists. The text goes to a
// temporary file first and is linked into place, so a reader never sees half a file and an
// existing file is never replaced; where hard links are not supported (FAT), the file is
// created exclusively instead.
void CreateFileOnce(const std::string& path, const std::string& text) {
    struct stat st;
    if (lstat(path.c_str(), &st) == 0) return;
    std::string temp = path + ".zqnew-XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd >= 0) {
        bool written = WriteAll(fd, text) && fsync(fd) == 0;
        close(fd);
        int linked = written ? link(temp.c_str(), path.c_str()) : -1;
        int linkError = errno;
        unlink(temp.c_str());
        if (linked == 0 || (written && linkError == EEXIST)) return;
        if (!written) return;
    }
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return;
    bool ok = WriteAll(fd, text);
    close(fd);
    if (!ok) unlink(path.c_str());
}

std::string DefaultWinIni() {
    IniDocument doc;
    const std::pair<const char*, const char*> windows[] = {
        {"load", ""}, {"run", ""}, {"Beep", "yes"}, {"Spooler", "yes"}, {"NullPort", "None"},
        {"BorderWidth", "3"}, {"CursorBlinkRate", "530"}, {"DoubleClickSpeed", "452"},
        {"KeyboardDelay", "2"}, {"KeyboardSpeed", "31"}, {"Programs", "com exe bat pif"},
        {"Documents", ""}, {"DeviceNotSelectedTimeout", "15"},
        {"TransmissionRetryTimeout", "45"},
    };
    for (auto [key, value] : windows) doc.SetValue("windows", key, value);
    doc.SetValue("Desktop", "Pattern", "(None)");
    doc.SetValue("Desktop", "Wallpaper", "(None)");
    doc.SetValue("Desktop", "TileWallpaper", "0");
    for (const auto& [key, value] : IntlSettings(UserLocaleFacts())) doc.SetValue("intl", key, value);
    doc.SetValue("mci extensions", "WAV", "waveaudio");
    doc.SetValue("mci extensions", "MID", "sequencer");
    doc.SetValue("mci extensions", "RMI", "sequencer");
    return doc.Serialize();
}

std::string DefaultSystemIni() {
    IniDocument doc;
    const std::pair<const char*, const char*> boot[] = {
        {"shell", "progman.exe"}, {"system.drv", "system.drv"}, {"display.drv", "vga.drv"},
        {"keyboard.drv", "keyboard.drv"}, {"mouse.drv", "mouse.drv"},
        {"sound.drv", "mmsound.drv"}, {"drivers", "mmsystem.dll"},
    };
    for (auto [key, value] : boot) doc.SetValue("boot", key, value);
    doc.SetValue("drivers", "timer", "timer.drv");
    doc.SetValue("drivers", "midimapper", "midimap.drv");
    doc.SetValue("mci", "waveaudio", "mciwave.drv");
    doc.SetValue("mci", "sequencer", "mciseq.drv");
    doc.SetValue("386Enh", "FileSysChange", "off");
    doc.SetValue("386Enh", "MinTimeslice", "20");
    return doc.Serialize();
}

std::string DefaultControlIni() {
    IniDocument doc;
    doc.SetValue("current", "color schemes", "Windows Default");
    // [MMCPL] starts empty; the multimedia control panel adds its own keys.
    return IniDocument::Parse(doc.Serialize() + "\r\n[MMCPL]\r\n").Serialize();
}

void CreateDirectory(const std::string& dos) {
    std::string native;
    if (!DosToNative(dos, native)) return;
    std::error_code ec;
    fs::create_directories(native, ec);
}

void CreateDefaultFile(const std::string& dos, std::string (*content)()) {
    std::string native;
    if (!DosToNative(dos, native)) return;
    struct stat st;
    if (lstat(native.c_str(), &st) == 0) return;  // a user's own file, matched by any case
    CreateFileOnce(native, content());
}

std::mutex g_treeMutex;
unsigned g_treeGeneration = 0;

// Once per configuration: the directories and the default INI files.
void EnsureWindowsTree() {
    unsigned generation = PathConfigurationGeneration();
    std::lock_guard lock(g_treeMutex);
    if (g_treeGeneration == generation) return;
    std::string windows = ConfiguredWindowsDirectory();
    CreateDirectory(windows);
    CreateDirectory(windows + "\\SYSTEM");
    CreateDirectory(ConfiguredTempDirectory());
    CreateDefaultFile(windows + "\\WIN.INI", DefaultWinIni);
    CreateDefaultFile(windows + "\\SYSTEM.INI", DefaultSystemIni);
    CreateDefaultFile(windows + "\\CONTROL.INI", DefaultControlIni);
    g_treeGeneration = generation;
}

UINT CopyDirectory(const std::string& dir, LPSTR out, UINT outSize) {
    if (out == nullptr || outSize < dir.size() + 1) {
        // Too small: nothing copied, the size needed (with the terminator) returned.
        if (out != nullptr && outSize > 0) out[0] = '\0';
        return static_cast<UINT>(dir.size() + 1);
    }
    return static_cast<UINT>(CopyString(out, outSize, dir));
}

}  // namespace

std::string WindowsDirectory() {
    EnsureWindowsTree();
    return ConfiguredWindowsDirectory();
}

std::string SystemDirectory() { return WindowsDirectory() + "\\SYSTEM"; }

std::string WindowsDirectoryNative() {
    std::string native;
    DosToNative(WindowsDirectory(), native);
    return native;
}

std::string TempDirectory() {
    EnsureWindowsTree();
    return ConfiguredTempDirectory();
}

}  // namespace zq::kernel

UINT GetWindowsDirectory(LPSTR out, UINT outSize) {
    return zq::kernel::CopyDirectory(zq::kernel::WindowsDirectory(), out, outSize);
}

UINT GetSystemDirectory(LPSTR out, UINT outSize) {
    return zq::kernel::CopyDirectory(zq::kernel::SystemDirectory(), out, outSize);
}
