// The drive table and the mapping between the DOS paths the programs use and native paths.
//
// C: is the suite's data root ($ZQ_ROOT, else $XDG_DATA_HOME/tunestack, else
// ~/.local/share/tunestack; created on first use), Z: is "/", and the [drives] section of
// the platform settings file adds or repoints drives ("D=/media/cdrom,removable",
// "C=/home/u/win31"; type words removable, fixed, remote; fixed when left out; only
// absolute directories). A drive that is not mapped does not exist.
//
// A DOS path is absolute ("C:\WINDOWS\WIN.INI"), drive-relative ("C:FOO.INI": relative to
// the process's working directory when that lies on drive C:, else to C:'s root), rooted
// ("\WINDOWS", on the current drive) or relative to the working directory; either slash
// separates. "." and ".." are applied to the DOS path; ".." above the drive's root fails,
// so a path never leaves its drive's directory. Trailing dots and blanks of a component are
// dropped, as DOS does. The characters < > | " and control characters, and ":" other than
// after the drive letter, make a path invalid; so does a network name ("\\server\share").
//
// Each existing component is matched without regard to case (ANSI rules; an exact match
// wins over others that differ only in case, else the first in byte order), then as an
// 8.3 alias (below). The first component that does not exist, and all after it, are kept
// as written, so that a file can be created by its DOS name.
//
// 8.3 short names. A name that fits 8.3 (a base of 1 to 8 characters, at most one dot and
// an extension of at most 3, only characters DOS allows in short names) is its own short
// name, upper-cased. Any other name gets an alias: the first 6 characters of its base
// (the part before the last dot) that DOS allows, upper-cased, then "~N", then "." and the
// first 3 such characters of its extension when it has one. N counts 1, 2, ... over the
// directory's aliased names that share those 6 characters, in byte order of the long
// names, skipping any alias that another entry already has as its own 8.3 name; from
// N = 10 the stem is cut so that the base stays within 8 characters. A base without any
// allowed character uses "_". Aliases depend on the directory's contents: adding a file
// with the same stem can renumber the later ones.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// The absolute DOS form: upper-case drive, backslashes, "." and ".." applied, components
// as written (not matched against the disk). false as above.
bool FullDosPath(std::string_view dosPath, std::string& full);

// The DOS form of a native path: under the deepest mapped drive root that contains it,
// on that drive; else on Z:. Relative native paths are taken from the working directory.
// Backslashes, upper-case drive letter, components as they are on disk ("C:\" for a root).
std::string NativeToDos(std::string_view nativePath);

// 0 = A ... 25 = Z: the drive of the working directory (its NativeToDos form); C: when the
// working directory cannot be read (it was removed).
int CurrentDrive();

// The Windows and system directories in DOS form ("C:\WINDOWS", "C:\WINDOWS\SYSTEM"),
// and their native forms. The first call creates the directories and the default WIN.INI,
// SYSTEM.INI and CONTROL.INI when they are missing; an existing file is never touched.
// The settings file's [paths] Windows=<DOS path> moves the Windows directory (for a
// user's own tree whose Windows directory has another name).
std::string WindowsDirectory();
std::string SystemDirectory();
std::string WindowsDirectoryNative();
// The temporary directory in DOS form: [paths] Temp=<DOS path>, else C:\WINDOWS\TEMP.
// Created when missing.
std::string TempDirectory();

// The platform's own settings file (native path): $ZQ_PLATFORM_INI, else
// $XDG_CONFIG_HOME/tunestack/platform.ini, else ~/.config/tunestack/platform.ini.
std::string PlatformSettingsFile();
// A value of the platform settings file, or the default when it is absent. A missing file
// means every value is its default.
std::string PlatformSetting(std::string_view section, std::string_view key, std::string_view def);

// Forgets the drive table, settings and the remembered per-drive directories so that the
// next call reads the environment and the settings file again (tests point ZQ_ROOT at a
// fresh directory between cases).
void ReloadPathConfiguration();

// --- 8.3 short names (rule in the comment at the top) ---------------------------------

// Whether a name already fits 8.3 (case aside).
bool FitsShortName(std::string_view name);

struct ShortNameEntry {
    std::string shortName;  // 8.3, upper case
    std::string longName;   // the name on disk
};

// Short names for a set of names of one directory ("." and ".." are left out), in byte
// order of the long names. Pure: the rule above applied to the given names.
std::vector<ShortNameEntry> AssignShortNames(std::vector<std::string> longNames);

// The (short, long) pairs of a native directory's entries, "." and ".." left out; empty
// when the directory cannot be read.
std::vector<ShortNameEntry> DirectoryShortNames(const std::string& nativeDir);

// The short name of one entry of a native directory (computed as if it were there when it
// is not).
std::string ShortNameFor(const std::string& nativeDir, const std::string& longName);

}  // namespace zq::kernel
