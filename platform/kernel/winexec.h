// WinExec's parts: finding the program a command line names, starting it, and reaping
// the children it started.
#pragma once

#include <string>
#include <string_view>

#include "win/types.h"

namespace zq::kernel {

// The codes below 32 that WinExec returns.
inline constexpr UINT kExecOutOfResources = 0;
inline constexpr UINT kExecFileNotFound = 2;
inline constexpr UINT kExecPathNotFound = 3;
inline constexpr UINT kExecBadFormat = 11;

struct ResolvedProgram {
    std::string nativePath;
    bool suiteProgram = false;  // carries the ".zqprogram" mark: gets the tail and a handshake
};

// Finds the program of a command line's first token. A name with a drive or a slash is a
// DOS path; a bare name is looked for in the current directory, the Windows directory,
// the system directory, the running program's directory, $ZQ_BIN_DIR and $PATH, in that
// order. Names match without regard to case and ".EXE" is optional on disk
// ("ZQDEMO.EXE" finds "zqdemo"); only regular executable files count.
// Returns 0 when found, else kExecFileNotFound, kExecPathNotFound or kExecBadFormat (a
// matching file that cannot be run, and nothing better found).
UINT ResolveProgram(std::string_view name, ResolvedProgram& program);

// How long WinExec waits for a program of the suite to report that it runs: the platform
// settings file's [processes] StartWait (milliseconds), default 5000. A test may set the
// bound directly; a negative value goes back to the settings file.
int StartWaitMilliseconds();
void SetStartWaitMilliseconds(int milliseconds);

// What the cross-process transport does while WinExec starts a program of the suite, on
// the thread that calls WinExec: `announce` before the start (the program may look for
// its starter's windows at once), and while WinExec waits for the program to report that
// it runs, `serve` whenever `fd` is readable and once before the wait (the program may
// already send to its starter and wait for the answer, as a Windows task does while the
// starter waits for it to yield). Unset (the default), WinExec only waits.
struct ProgramStartHooks {
    void (*announce)() = nullptr;
    int fd = -1;
    void (*serve)() = nullptr;
};
void SetProgramStartHooks(const ProgramStartHooks& hooks);

// Collects the exit status of every child WinExec started that has ended, so that none is
// left a zombie. WinExec calls it each time; the message loop calls it when idle. It waits
// for nothing and touches no other process's children. Returns how many are still running.
size_t ReapChildren();

}  // namespace zq::kernel
