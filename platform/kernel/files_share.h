// DOS sharing modes between open files, kept with advisory locks.
#pragma once

#include <windows.h>

namespace zq::kernel {

// Records what an open file does (reads, writes) and what it denies others (the
// OF_SHARE_* mode), after checking that no other open file of any process denies what
// this one does or does what this one denies. 0, or DOSERR_SHARING_VIOLATION.
//
// Each open file marks one-byte ranges far beyond any file's data with shared open-file
// locks (F_OFD_SETLK): one range for "reads", one for "writes", one for "denies reading",
// one for "denies writing". A new open file probes the ranges it conflicts with
// (F_OFD_GETLK) and then sets its own marks; a short flock() around the two steps keeps two
// openers from passing each other. The marks go with the descriptor, so closing the file,
// or the death of its process, releases them.
//
// NOTE: advisory only: programs outside the suite are not held back by them, and a file
// that can be opened only for writing cannot carry marks (a shared lock needs a readable
// descriptor), so it denies nothing. OF_SHARE_COMPAT is taken as OF_SHARE_DENY_NONE.
// On a file system without open-file locks nothing is enforced.
UINT AcquireSharing(int fd, bool reads, bool writes, bool fdReadable, int shareMode);

// true for OF_SHARE_COMPAT, _EXCLUSIVE, _DENY_WRITE, _DENY_READ and _DENY_NONE.
bool IsValidShareMode(int shareMode);

}  // namespace zq::kernel
