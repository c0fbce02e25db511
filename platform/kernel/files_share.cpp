// DOS sharing modes between open files, kept with advisory locks.
#include "kernel/files_share.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <time.h>

namespace zq::kernel {
namespace {

enum Mark : off_t { kReads, kWrites, kDeniesRead, kDeniesWrite, kMarkCount };

// Far beyond any data, below the largest offset a lock may name. The marks lie a byte
// apart: the kernel merges touching locks of one open file into one range.
constexpr off_t kMarkBase = static_cast<off_t>(1) << 62;
constexpr off_t MarkOffset(Mark mark) { return kMarkBase + 2 * static_cast<off_t>(mark); }

struct Intent {
    bool reads, writes, deniesRead, deniesWrite;
};

Intent IntentOf(bool reads, bool writes, int shareMode) {
    Intent in{reads, writes, false, false};
    switch (shareMode) {
    case OF_SHARE_EXCLUSIVE: in.deniesRead = in.deniesWrite = true; break;
    case OF_SHARE_DENY_WRITE: in.deniesWrite = true; break;
    case OF_SHARE_DENY_READ: in.deniesRead = true; break;
    default: break;
    }
    return in;
}

struct flock MarkLock(Mark mark, short type) {
    struct flock lk {};
    lk.l_type = type;
    lk.l_whence = SEEK_SET;
    lk.l_start = MarkOffset(mark);
    lk.l_len = 1;
    return lk;
}

// 1 when another open file holds the mark, 0 when none does, -1 when the file system
// cannot tell.
int MarkHeldByOthers(int fd, Mark mark) {
    struct flock probe = MarkLock(mark, F_WRLCK);
    if (fcntl(fd, F_OFD_GETLK, &probe) != 0) return -1;
    if (probe.l_type == F_UNLCK) return 0;
    // A wider lock is someone's own business (a whole-file lock), not a sharing mark.
    return probe.l_start == MarkOffset(mark) && probe.l_len == 1 ? 1 : 0;
}

// The short serialisation of probe-then-mark; given up after a while rather than hang
// behind a foreign holder of a whole-file flock.
bool LockGate(int fd) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        struct timespec pause {0, 1000000};
        nanosleep(&pause, nullptr);
    }
    return false;
}

}  // namespace

bool IsValidShareMode(int shareMode) {
    return shareMode == OF_SHARE_COMPAT || shareMode == OF_SHARE_EXCLUSIVE ||
           shareMode == OF_SHARE_DENY_WRITE || shareMode == OF_SHARE_DENY_READ ||
           shareMode == OF_SHARE_DENY_NONE;
}

UINT AcquireSharing(int fd, bool reads, bool writes, bool fdReadable, int shareMode) {
    Intent in = IntentOf(reads, writes, shareMode);
    bool gated = LockGate(fd);

    struct Conflict {
        bool applies;
        Mark othersMark;
    };
    const Conflict conflicts[] = {
        {in.reads, kDeniesRead},
        {in.writes, kDeniesWrite},
        {in.deniesRead, kReads},
        {in.deniesWrite, kWrites},
    };
    UINT result = 0;
    bool supported = true;
    for (const Conflict& c : conflicts) {
        if (!c.applies) continue;
        int held = MarkHeldByOthers(fd, c.othersMark);
        if (held < 0) supported = false;
        if (held > 0) result = DOSERR_SHARING_VIOLATION;
        if (held != 0) break;
    }

    if (result == 0 && supported && fdReadable) {
        const bool mine[kMarkCount] = {in.reads, in.writes, in.deniesRead, in.deniesWrite};
        for (int m = 0; m < kMarkCount; ++m) {
            if (!mine[m]) continue;
            struct flock lk = MarkLock(static_cast<Mark>(m), F_RDLCK);
            fcntl(fd, F_OFD_SETLK, &lk);  // a shared lock on a fresh range cannot conflict
        }
    }
    if (gated) flock(fd, LOCK_UN);
    return result;
}

}  // namespace zq::kernel
