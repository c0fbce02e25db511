// Opening and closing mmio files: the I/O procedure chosen, the buffer set up, memory files;
// the requests that open nothing (MMIO_PARSE, MMIO_EXIST, MMIO_DELETE); renaming.
#include <algorithm>
#include <cstring>
#include <memory>

#include "kernel/handles.h"
#include "mmio_file.h"
#include "zq/bounded.h"

namespace zq::mm {
namespace {

// The room mmioOpen may assume in the name it writes back to.
constexpr size_t kFileNameRoom = 128;

// (HMMIO)TRUE: the answer of the requests that open nothing. Never a handle's value, which
// starts at 0x20.
const HMMIO kDone = HMMIO(1);

struct Chosen {
    FOURCC fcc = 0;
    LPMMIOPROC proc = nullptr;
};

// The caller's procedure, else the one its code names, else the one a compound name's
// extension names ("DISK.ARC+SONG.WAV"), else DOS.
Chosen ChooseProc(const char* name, const MMIOINFO& given) {
    if (given.pIOProc) return {given.fccIOProc, given.pIOProc};
    if (given.fccIOProc) return {given.fccIOProc, FindIOProc(given.fccIOProc)};
    const char* plus = name ? std::strchr(name, CFSEPCHAR) : nullptr;
    if (plus) {
        const char* dot = nullptr;  // of the name's last component before the '+'
        for (const char* p = name; p < plus; ++p)
            if (*p == '.') dot = p;
            else if (*p == '\\' || *p == '/') dot = nullptr;
        if (dot) {
            const std::string ext(dot + 1, plus);
            const FOURCC fcc = mmioStringToFOURCC(ext.c_str(), MMIO_TOUPPER);
            if (LPMMIOPROC proc = FindIOProc(fcc); proc && fcc != FOURCC_DOS && fcc != FOURCC_MEM) return {fcc, proc};
        }
    }
    return {FOURCC_DOS, DosIOProc};
}

// A memory file's buffer is the file: the caller's memory, or mmio's own, which grows by
// adwInfo[0] bytes when that is not 0. MMIO_CREATE starts it empty.
UINT SetUpMemoryFile(MmioFile& f, const MMIOINFO& given) {
    if (given.cchBuffer < 0) return MMIOERR_OUTOFMEMORY;
    char* base = given.pchBuffer;
    if (!base) {
        try {
            // At least one byte, so that even an empty file has a buffer to point at.
            f.ownBuffer.resize(std::max<size_t>(static_cast<size_t>(given.cchBuffer), 1));
        } catch (const std::bad_alloc&) {
            return MMIOERR_OUTOFMEMORY;
        }
        base = f.ownBuffer.data();
        f.growable = given.adwInfo[0] != 0;
        f.info.dwFlags |= MMIO_ALLOCBUF;
    } else {
        f.info.dwFlags &= ~static_cast<DWORD>(MMIO_ALLOCBUF);
    }
    f.memory = true;
    f.info.pchBuffer = base;
    f.info.cchBuffer = given.cchBuffer;
    f.info.pchNext = base;
    f.info.pchEndWrite = base + given.cchBuffer;
    f.info.pchEndRead = (f.openFlags & MMIO_CREATE) ? base : base + given.cchBuffer;
    f.info.lBufOffset = 0;
    return 0;
}

// The caller's buffer when it gave one; else mmio's own with MMIO_ALLOCBUF; else none.
UINT SetUpFileBuffer(MmioFile& f, const MMIOINFO& given) {
    if (given.pchBuffer && given.cchBuffer > 0) return SetFileBuffer(f, given.pchBuffer, given.cchBuffer);
    if (f.openFlags & MMIO_ALLOCBUF)
        return SetFileBuffer(f, nullptr, given.cchBuffer > 0 ? given.cchBuffer : MMIO_DEFAULTBUFFER);
    return 0;
}

UINT RequestWithoutOpening(LPSTR name, DWORD flags) {
    if (flags & (MMIO_PARSE | MMIO_EXIST)) {
        std::string full;
        if (!FullMmioName(name, full) || full.size() >= kFileNameRoom) return MMIOERR_FILENOTFOUND;
        if ((flags & MMIO_EXIST) && !MmioFileExists(name)) return MMIOERR_FILENOTFOUND;
        CopyString(name, kFileNameRoom, full);
        return 0;
    }
    return DeleteMmioFile(name);
}

}  // namespace

MmioFile* FindMmio(HMMIO hmmio) {
    return kernel::Lookup<MmioFile>(static_cast<uint16_t>(hmmio), kernel::HandleKind::MmioFile);
}

}  // namespace zq::mm

using namespace zq::mm;

HMMIO mmioOpen(LPSTR szFilename, LPMMIOINFO lpmmioinfo, DWORD dwOpenFlags) {
    const MMIOINFO given = lpmmioinfo ? *lpmmioinfo : MMIOINFO{};
    auto fail = [&](UINT err) {
        if (lpmmioinfo) lpmmioinfo->wErrorRet = err;
        return HMMIO();
    };
    if (lpmmioinfo) lpmmioinfo->wErrorRet = 0;
    if (dwOpenFlags & (MMIO_PARSE | MMIO_EXIST | MMIO_DELETE)) {
        const UINT err = RequestWithoutOpening(szFilename, dwOpenFlags);
        return err ? fail(err) : kDone;
    }
    // Temporary names come from GetTempFileName, which also makes the file without a race.
    if (dwOpenFlags & MMIO_GETTEMP) return fail(MMIOERR_CANNOTOPEN);
    if ((dwOpenFlags & MMIO_RWMODE) > MMIO_READWRITE) return fail(MMIOERR_CANNOTOPEN);

    const Chosen chosen = ChooseProc(szFilename, given);
    if (!chosen.proc) return fail(MMIOERR_CANNOTOPEN);
    auto f = std::make_unique<MmioFile>();
    f->openFlags = dwOpenFlags;
    f->info.dwFlags = dwOpenFlags & ~static_cast<DWORD>(MMIO_DIRTY);
    f->info.fccIOProc = chosen.fcc;
    f->info.pIOProc = chosen.proc;
    f->info.htask = given.htask;
    std::memcpy(f->info.adwInfo, given.adwInfo, sizeof f->info.adwInfo);

    const bool memory = chosen.proc == MemoryIOProc;
    if (memory) {
        if (UINT err = SetUpMemoryFile(*f, given)) return fail(err);
    }
    if (LRESULT err = SendToProc(*f, MMIOM_OPEN, reinterpret_cast<LPARAM>(szFilename), 0))
        return fail(static_cast<UINT>(err));
    if (!memory) {
        if (UINT err = SetUpFileBuffer(*f, given)) {
            SendToProc(*f, MMIOM_CLOSE, 0, 0);
            return fail(err);
        }
    }
    const uint16_t handle = zq::kernel::AllocHandle(zq::kernel::HandleKind::MmioFile, f.get());
    if (!handle) {
        SendToProc(*f, MMIOM_CLOSE, 0, 0);
        return fail(MMIOERR_OUTOFMEMORY);
    }
    f->info.hmmio = HMMIO(handle);
    f.release();
    return HMMIO(handle);
}

MMRESULT mmioClose(HMMIO hmmio, UINT wFlags) {
    MmioFile* f = FindMmio(hmmio);
    if (!f) return MMSYSERR_INVALHANDLE;
    const MMRESULT flushed = FlushFile(*f, false);
    const LRESULT closed = SendToProc(*f, MMIOM_CLOSE, wFlags, 0);
    zq::kernel::FreeHandle(static_cast<uint16_t>(hmmio), zq::kernel::HandleKind::MmioFile);
    delete f;
    if (flushed) return flushed;
    return closed ? static_cast<MMRESULT>(closed) : MMSYSERR_NOERROR;
}

MMRESULT mmioRename(LPCSTR szFilename, LPCSTR szNewFilename, LPCMMIOINFO lpmmioinfo, DWORD) {
    MMIOINFO info = lpmmioinfo ? *lpmmioinfo : MMIOINFO{};
    const Chosen chosen = ChooseProc(szFilename, info);
    if (!chosen.proc) return MMIOERR_CANNOTOPEN;
    info.fccIOProc = chosen.fcc;
    info.pIOProc = chosen.proc;
    return static_cast<MMRESULT>(chosen.proc(reinterpret_cast<LPSTR>(&info), MMIOM_RENAME,
                                             reinterpret_cast<LPARAM>(szFilename),
                                             reinterpret_cast<LPARAM>(szNewFilename)));
}
