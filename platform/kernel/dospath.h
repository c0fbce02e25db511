// The drive table and the mapping between the DOS paths the programs use and native paths.
//
// C: is the suite's data root ($ZQ_ROOT, else $XDG_DATA_HOME/tunestack, else
// ~/.local/share/tunestack), Z: is "/", and the [drives] section of the platform settings
// file adds or repoints drives ("D=/media/cdrom,removable"). A DOS path is absolute
// ("C:\WINDOWS\WIN.INI"), drive-relative ("C:FOO.INI"), rooted ("\WINDOWS") or relative
// to the current directory; either slash separates. Each existing component is matched
// without regard to case; the first component that does not exist, and all after it, are
// kept as written, so that a file can be created by its DOS name.
#pragma once

#include <string>
#include <string_view>

namespace zq::kernel {

struct DriveInfo {
    bool mapped = false;
    std::string root;  // native directory, no trailing slash ("" for "/")
    unsigned type = 0; // DRIVE_REMOVABLE, DRIVE_FIXED or DRIVE_REMOTE
};

// drive: 0 = A ... 25 = Z.
DriveInfo Drive(int drive);

// false when the path names no mapped drive, is empty, or is malformed (it climbs above
// the drive's root with "..", holds a character DOS forbids, ...).
bool DosToNative(std::string_view dosPath, std::string& native);

// The absolute DOS form: upper-case drive, backslashes, "." and ".." applied. false as above.
bool FullDosPath(std::string_view dosPath, std::string& full);

// The DOS form of a native path: under the deepest mapped drive root that contains it,
// on that drive; else on Z:. Relative native paths are taken from the working directory.
std::string NativeToDos(std::string_view nativePath);

// The Windows and system directories in DOS form ("C:\WINDOWS", "C:\WINDOWS\SYSTEM"),
// and their native forms. The first call creates the directories and the default WIN.INI,
// SYSTEM.INI and CONTROL.INI when they are missing.
std::string WindowsDirectory();
std::string SystemDirectory();
std::string WindowsDirectoryNative();

// The platform's own settings file (native path): $ZQ_PLATFORM_INI, else
// $XDG_CONFIG_HOME/tunestack/platform.ini, else ~/.config/tunestack/platform.ini.
std::string PlatformSettingsFile();
// A value of the platform settings file, or the default when it is absent.
std::string PlatformSetting(std::string_view section, std::string_view key, std::string_view def);

// Forgets the drive table and settings so that the next call reads the environment and
// the settings file again (tests point ZQ_ROOT at a fresh directory between cases).
void ReloadPathConfiguration();

}  // namespace zq::kernel
