// The file side of the profile functions: which native file a program's file argument
// names, reading it whole, and locked, atomic edits of it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kernel/ini_document.h"
#include "win/types.h"

namespace zq::kernel {

// The native path of a profile file argument: a bare name ("WIN.INI") is in the Windows
// directory, anything else is a DOS path. false when the argument is NULL, empty or names
// no mapped drive.
bool ProfilePath(LPCSTR file, std::string& native);

// The file's whole text, read at once; nullopt when it is missing, unreadable or larger
// than a profile file can sensibly be (kMaxProfileBytes).
std::optional<std::string> ReadProfileText(const std::string& native);
inline constexpr size_t kMaxProfileBytes = 16u << 20;

// The lock file that serializes writers of one profile file: ".NAME.lock" beside it,
// hidden and with an extension no INI pattern matches. It is never removed, because
// removing a lock file races with a writer that has it open.
std::string ProfileLockPath(const std::string& native);

// Applies edit to the file under an exclusive lock shared by all processes: the file is
// read again under the lock, edited, written to a new file in the same directory, synced
// and renamed over the old one, keeping its permissions. edit returns whether it changed
// anything; when not, nothing is written. A missing file is an empty document; it is
// created, but its directory must exist. false on any failure, the old file untouched.
bool EditProfileFile(const std::string& native, const std::function<bool(IniDocument&)>& edit);

}  // namespace zq::kernel
