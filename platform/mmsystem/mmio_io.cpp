// Reading, writing and seeking an mmio file, and the functions by which a program works in
// its buffer directly (mmioGetInfo, mmioSetInfo, mmioAdvance, mmioFlush, mmioSetBuffer).
#include <algorithm>
#include <climits>
#include <cstring>

#include "mmio_file.h"

using namespace zq::mm;

namespace {

// A request at least as large as the buffer goes past it, straight between the caller's
// memory and the file, once the buffer has been written out.
LONG TransferPastBuffer(MmioFile& f, UINT message, char* data, LONG count) {
    if (FlushFile(f, false)) return -1;
    const LONG position = f.Position();
    if (!ProcSeekTo(f, position)) return -1;
    const LRESULT done = SendToProc(f, message, reinterpret_cast<LPARAM>(data), count);
    if (done < 0 || done > count) return -1;
    RestartBufferAt(f, position + static_cast<LONG>(done));
    return static_cast<LONG>(done);
}

LONG ReadBuffered(MmioFile& f, char* out, LONG count) {
    LONG done = 0;
    while (done < count) {
        const LONG held = static_cast<LONG>(f.info.pchEndRead - f.info.pchNext);
        if (held > 0) {
            const LONG n = std::min(held, count - done);
            std::memcpy(out + done, f.info.pchNext, static_cast<size_t>(n));
            f.info.pchNext += n;
            done += n;
            continue;
        }
        if (f.memory) break;  // the end of a memory file
        if (count - done >= f.info.cchBuffer) {
            const LONG n = TransferPastBuffer(f, MMIOM_READ, out + done, count - done);
            if (n < 0) return done ? done : -1;
            done += n;
            break;
        }
        if (AdvanceBuffer(f, false)) return done ? done : -1;
        if (f.info.pchEndRead <= f.info.pchNext) break;  // the end of the file
    }
    return done;
}

LONG WriteBuffered(MmioFile& f, const char* data, LONG count) {
    LONG done = 0;
    while (done < count) {
        const LONG room = static_cast<LONG>(f.info.pchEndWrite - f.info.pchNext);
        if (room > 0) {
            const LONG n = std::min(room, count - done);
            std::memcpy(f.info.pchNext, data + done, static_cast<size_t>(n));
            f.info.pchNext += n;
            if (f.info.pchNext > f.info.pchEndRead) f.info.pchEndRead = f.info.pchNext;
            f.info.dwFlags |= MMIO_DIRTY;
            done += n;
            continue;
        }
        if (f.memory) {
            if (GrowMemoryFile(f, count - done)) break;  // a full buffer that cannot grow
            continue;
        }
        if (count - done >= f.info.cchBuffer) {
            const LONG n = TransferPastBuffer(f, MMIOM_WRITE, const_cast<char*>(data + done), count - done);
            if (n < 0) break;
            done += n;
            break;
        }
        if (AdvanceBuffer(f, true)) break;
    }
    return done > 0 ? done : -1;
}

}  // namespace

LONG mmioRead(HMMIO hmmio, HPSTR pch, LONG cch) {
    MmioFile* f = FindMmio(hmmio);
    if (!f || cch < 0 || (!pch && cch > 0) || !f->CanRead()) return -1;
    if (cch == 0) return 0;
    if (!f->Buffered()) {
        const LRESULT n = SendToProc(*f, MMIOM_READ, reinterpret_cast<LPARAM>(pch), cch);
        return n < 0 || n > cch ? -1 : static_cast<LONG>(n);
    }
    return ReadBuffered(*f, pch, cch);
}

LONG mmioWrite(HMMIO hmmio, const char* pch, LONG cch) {
    MmioFile* f = FindMmio(hmmio);
    if (!f || cch < 0 || (!pch && cch > 0) || !f->CanWrite()) return -1;
    if (cch == 0) return 0;
    if (!f->Buffered()) {
        const LRESULT n = SendToProc(*f, MMIOM_WRITE, reinterpret_cast<LPARAM>(pch), cch);
        return n < 0 || n > cch ? -1 : static_cast<LONG>(n);
    }
    return WriteBuffered(*f, pch, cch);
}

LONG mmioSeek(HMMIO hmmio, LONG lOffset, int iOrigin) {
    MmioFile* f = FindMmio(hmmio);
    if (!f) return -1;
    long long base;
    switch (iOrigin) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = f->Position(); break;
    case SEEK_END: base = FileLength(*f); break;
    default: return -1;
    }
    if (base < 0) return -1;
    const long long target = base + lOffset;
    if (target < 0 || target > LONG_MAX) return -1;
    const LONG to = static_cast<LONG>(target);
    if (!f->Buffered()) return ProcSeekTo(*f, to) ? to : -1;
    if (f->memory) {
        if (to > f->info.cchBuffer) return -1;
        f->info.pchNext = f->info.pchBuffer + to;
        return to;
    }
    // Within what the buffer holds, only the buffer's pointer moves.
    const LONG held = static_cast<LONG>(f->info.pchEndRead - f->info.pchBuffer);
    if (to >= f->info.lBufOffset && to - f->info.lBufOffset <= held) {
        f->info.pchNext = f->info.pchBuffer + (to - f->info.lBufOffset);
        return to;
    }
    if (FlushFile(*f, false) || !ProcSeekTo(*f, to)) return -1;
    RestartBufferAt(*f, to);
    return to;
}

MMRESULT mmioGetInfo(HMMIO hmmio, LPMMIOINFO lpmmioinfo, UINT) {
    MmioFile* f = FindMmio(hmmio);
    if (!f) return MMSYSERR_INVALHANDLE;
    if (!lpmmioinfo) return MMSYSERR_INVALPARAM;
    *lpmmioinfo = f->info;
    return MMSYSERR_NOERROR;
}

MMRESULT mmioSetInfo(HMMIO hmmio, LPCMMIOINFO lpmmioinfo, UINT) {
    MmioFile* f = FindMmio(hmmio);
    if (!f) return MMSYSERR_INVALHANDLE;
    if (!lpmmioinfo) return MMSYSERR_INVALPARAM;
    TakeProgramState(*f, *lpmmioinfo);
    return MMSYSERR_NOERROR;
}

MMRESULT mmioAdvance(HMMIO hmmio, LPMMIOINFO lpmmioinfo, UINT wFlags) {
    MmioFile* f = FindMmio(hmmio);
    if (!f) return MMSYSERR_INVALHANDLE;
    if (!f->Buffered()) return MMIOERR_UNBUFFERED;
    if (lpmmioinfo) TakeProgramState(*f, *lpmmioinfo);
    const MMRESULT result = AdvanceBuffer(*f, wFlags == MMIO_WRITE);
    if (lpmmioinfo) *lpmmioinfo = f->info;
    return result;
}

MMRESULT mmioFlush(HMMIO hmmio, UINT wFlags) {
    MmioFile* f = FindMmio(hmmio);
    if (!f) return MMSYSERR_INVALHANDLE;
    return FlushFile(*f, (wFlags & MMIO_EMPTYBUF) != 0);
}

// A memory file's buffer is the file itself and cannot be exchanged.
MMRESULT mmioSetBuffer(HMMIO hmmio, LPSTR pchBuffer, LONG cchBuffer, UINT) {
    MmioFile* f = FindMmio(hmmio);
    if (!f) return MMSYSERR_INVALHANDLE;
    if (f->memory) return MMSYSERR_NOTSUPPORTED;
    return SetFileBuffer(*f, cchBuffer > 0 ? pchBuffer : nullptr, cchBuffer);
}

LRESULT mmioSendMessage(HMMIO hmmio, UINT wMsg, LPARAM lParam1, LPARAM lParam2) {
    MmioFile* f = FindMmio(hmmio);
    if (!f) return MMSYSERR_INVALHANDLE;
    return SendToProc(*f, wMsg, lParam1, lParam2);
}
