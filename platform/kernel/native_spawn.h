// Starting a native desktop program (a help viewer, the desktop's sound settings) with an
// argument vector of our own: found on $PATH, started with posix_spawn, never through a
// shell, and not waited for; a thread of its own collects its exit so that no zombie stays.
#pragma once

#include <spawn.h>

#include <string>
#include <string_view>
#include <vector>

namespace zq::kernel {

// The absolute path of an executable regular file of that name along $PATH ("" when there
// is none). A name with a slash is taken as a path and only checked.
std::string FindOnPath(std::string_view name);

// Starts argv[0] (found as FindOnPath finds it) with these arguments, its standard input
// from /dev/null, with this process's environment less the suite's start-up variables.
// False when the program is not there or could not be started.
bool SpawnDetached(const std::vector<std::string>& argv);

// Makes `attr` for a child that starts with a clean signal state: nothing blocked, and
// SIGPIPE back to its default in case this process ignores it; with `ownGroup`, in a process
// group of its own. False when the attributes cannot be made (then nothing is to be freed).
bool InitChildSpawnAttributes(posix_spawnattr_t& attr, bool ownGroup);

}  // namespace zq::kernel
