// The buffer of an mmio file: giving a file its buffer, writing it out, refilling it at the
// position, growing a memory file, and the file's length. The rules are in mmio_file.h.
#include <algorithm>
#include <climits>
#include <new>

#include "mmio_file.h"

namespace zq::mm {

LRESULT SendToProc(MmioFile& f, UINT message, LPARAM lParam1, LPARAM lParam2) {
    return f.info.pIOProc(reinterpret_cast<LPSTR>(&f.info), message, lParam1, lParam2);
}

bool ProcSeekTo(MmioFile& f, LONG position) {
    if (f.info.lDiskOffset == position) return true;
    return SendToProc(f, MMIOM_SEEK, position, SEEK_SET) == position;
}

void RestartBufferAt(MmioFile& f, LONG position) {
    f.info.lBufOffset = position;
    f.info.pchNext = f.info.pchEndRead = f.info.pchBuffer;
}

MMRESULT SetFileBuffer(MmioFile& f, char* buffer, LONG size) {
    if (size < 0) return MMIOERR_OUTOFMEMORY;
    if (MMRESULT err = FlushFile(f, false)) return err;
    const LONG position = f.Position();
    std::vector<char> fresh;
    if (!buffer && size > 0) {
        try {
            fresh.resize(static_cast<size_t>(size));
        } catch (const std::bad_alloc&) {
            return MMIOERR_OUTOFMEMORY;
        }
    }
    if (size == 0) {
        // Unbuffered from here: the procedure's own position becomes the file's.
        if (!ProcSeekTo(f, position)) return MMIOERR_CANNOTSEEK;
        f.info.pchBuffer = f.info.pchNext = f.info.pchEndRead = f.info.pchEndWrite = nullptr;
        f.info.cchBuffer = 0;
        f.info.lBufOffset = 0;
        f.ownBuffer.clear();
        f.info.dwFlags &= ~static_cast<DWORD>(MMIO_ALLOCBUF);
        return MMSYSERR_NOERROR;
    }
    f.ownBuffer.swap(fresh);
    char* base = buffer ? buffer : f.ownBuffer.data();
    if (buffer) f.ownBuffer.clear();
    f.info.pchBuffer = base;
    f.info.cchBuffer = size;
    f.info.pchEndWrite = base + size;
    RestartBufferAt(f, position);
    if (buffer) f.info.dwFlags &= ~static_cast<DWORD>(MMIO_ALLOCBUF);
    else f.info.dwFlags |= MMIO_ALLOCBUF;
    return MMSYSERR_NOERROR;
}

MMRESULT FlushFile(MmioFile& f, bool empty) {
    if (!f.Buffered() || f.memory) return MMSYSERR_NOERROR;
    if (f.info.dwFlags & MMIO_DIRTY) {
        // A program writing in the buffer itself moves only pchNext.
        if (f.info.pchNext > f.info.pchEndRead) f.info.pchEndRead = f.info.pchNext;
        const LONG count = static_cast<LONG>(f.info.pchEndRead - f.info.pchBuffer);
        if (count > 0) {
            if (!ProcSeekTo(f, f.info.lBufOffset)) return MMIOERR_CANNOTWRITE;
            if (SendToProc(f, MMIOM_WRITE, reinterpret_cast<LPARAM>(f.info.pchBuffer), count) != count)
                return MMIOERR_CANNOTWRITE;  // still dirty: a later flush tries again
        }
        f.info.dwFlags &= ~static_cast<DWORD>(MMIO_DIRTY);
    }
    if (empty) RestartBufferAt(f, f.Position());
    return MMSYSERR_NOERROR;
}

MMRESULT FillBuffer(MmioFile& f) {
    RestartBufferAt(f, f.Position());
    if (!f.CanRead()) return MMSYSERR_NOERROR;
    if (!ProcSeekTo(f, f.info.lBufOffset)) return MMIOERR_CANNOTSEEK;
    const LRESULT got = SendToProc(f, MMIOM_READ, reinterpret_cast<LPARAM>(f.info.pchBuffer), f.info.cchBuffer);
    if (got < 0 || got > f.info.cchBuffer) return MMIOERR_CANNOTREAD;
    f.info.pchEndRead = f.info.pchBuffer + got;
    return MMSYSERR_NOERROR;
}

MMRESULT GrowMemoryFile(MmioFile& f, LONG atLeast) {
    if (!f.growable) return MMIOERR_CANNOTEXPAND;
    const long long step = std::max<long long>(f.info.adwInfo[0], atLeast);
    const long long size = static_cast<long long>(f.info.cchBuffer) + step;
    if (size > LONG_MAX) return MMIOERR_CANNOTEXPAND;
    const ptrdiff_t next = f.info.pchNext - f.info.pchBuffer;
    const ptrdiff_t endRead = f.info.pchEndRead - f.info.pchBuffer;
    try {
        f.ownBuffer.resize(static_cast<size_t>(size));  // the new bytes are zero
    } catch (const std::bad_alloc&) {
        return MMIOERR_OUTOFMEMORY;
    }
    char* base = f.ownBuffer.data();
    f.info.pchBuffer = base;
    f.info.cchBuffer = static_cast<LONG>(size);
    f.info.pchNext = base + next;
    f.info.pchEndRead = base + endRead;
    f.info.pchEndWrite = base + size;
    return MMSYSERR_NOERROR;
}

MMRESULT AdvanceBuffer(MmioFile& f, bool forWriting) {
    if (!f.Buffered()) return MMIOERR_UNBUFFERED;
    if (f.memory) {
        if (forWriting && f.info.pchNext >= f.info.pchEndWrite) return GrowMemoryFile(f, 1);
        return MMSYSERR_NOERROR;
    }
    if (MMRESULT err = FlushFile(f, false)) return err;
    return FillBuffer(f);
}

void TakeProgramState(MmioFile& f, const MMIOINFO& given) {
    // A copy made before the buffer moved (a memory file grew) says nothing about this one.
    if (!f.Buffered() || given.pchBuffer != f.info.pchBuffer) return;
    f.info.pchNext = std::clamp(given.pchNext, f.info.pchBuffer, f.info.pchEndWrite);
    if (given.dwFlags & MMIO_DIRTY) {
        f.info.dwFlags |= MMIO_DIRTY;
        if (f.info.pchNext > f.info.pchEndRead) f.info.pchEndRead = f.info.pchNext;
    }
}

LONG FileLength(MmioFile& f) {
    if (f.memory) return static_cast<LONG>(f.info.pchEndRead - f.info.pchBuffer);
    if (!f.Buffered()) {
        const LONG position = f.info.lDiskOffset;
        const LRESULT length = SendToProc(f, MMIOM_SEEK, 0, SEEK_END);
        if (SendToProc(f, MMIOM_SEEK, position, SEEK_SET) != position || length < 0) return -1;
        return static_cast<LONG>(length);
    }
    // Buffered reads and writes seek the procedure where they need it, so it may stay at the end.
    const LRESULT onDisk = SendToProc(f, MMIOM_SEEK, 0, SEEK_END);
    if (onDisk < 0) return -1;
    const LONG held = f.info.lBufOffset + static_cast<LONG>(f.info.pchEndRead - f.info.pchBuffer);
    return std::max(static_cast<LONG>(onDisk), held);
}

}  // namespace zq::mm
