// The I/O procedures a file can be opened with: the built-in DOS and memory procedures and
// those a program installs; and four-character codes made of strings.
#include <mutex>
#include <vector>

#include "mmio_file.h"

namespace zq::mm {
namespace {

struct InstalledProc {
    FOURCC fcc;
    LPMMIOPROC proc;
};

std::mutex& ProcLock() {
    static std::mutex lock;
    return lock;
}

// Newest first: a later installation of the same code hides an earlier one.
std::vector<InstalledProc>& Installed() {
    static std::vector<InstalledProc> procs;
    return procs;
}

LPMMIOPROC FindInstalled(FOURCC fcc) {
    for (auto it = Installed().rbegin(); it != Installed().rend(); ++it)
        if (it->fcc == fcc) return it->proc;
    return nullptr;
}

}  // namespace

LPMMIOPROC FindIOProc(FOURCC fcc) {
    {
        std::lock_guard guard(ProcLock());
        if (LPMMIOPROC proc = FindInstalled(fcc)) return proc;
    }
    if (fcc == FOURCC_DOS) return DosIOProc;
    if (fcc == FOURCC_MEM) return MemoryIOProc;
    return nullptr;
}

// A memory file is all buffer: the buffer functions do its work, and a request that reaches
// the procedure is one beyond the buffer's end.
LRESULT CALLBACK MemoryIOProc(LPSTR, UINT message, LPARAM, LPARAM) {
    switch (message) {
    case MMIOM_READ: return 0;
    case MMIOM_WRITE:
    case MMIOM_WRITEFLUSH:
    case MMIOM_SEEK: return -1;
    case MMIOM_RENAME: return MMIOERR_FILENOTFOUND;  // memory has no names
    default: return 0;
    }
}

}  // namespace zq::mm

using namespace zq::mm;

// Procedures belong to the process here; MMIO_GLOBALPROC changes nothing.
LPMMIOPROC mmioInstallIOProc(FOURCC fccIOProc, LPMMIOPROC pIOProc, DWORD dwFlags) {
    if (dwFlags & MMIO_INSTALLPROC) {
        if (!pIOProc || fccIOProc == 0) return nullptr;
        std::lock_guard guard(ProcLock());
        Installed().push_back({fccIOProc, pIOProc});
        return pIOProc;
    }
    if (dwFlags & MMIO_REMOVEPROC) {
        std::lock_guard guard(ProcLock());
        auto& procs = Installed();
        for (auto it = procs.rbegin(); it != procs.rend(); ++it)
            if (it->fcc == fccIOProc && (!pIOProc || it->proc == pIOProc)) {
                LPMMIOPROC removed = it->proc;
                procs.erase(std::next(it).base());
                return removed;
            }
        return nullptr;
    }
    if (dwFlags & MMIO_FINDPROC) return FindIOProc(fccIOProc);
    return nullptr;
}

// Up to four characters, blanks after the string's end.
FOURCC mmioStringToFOURCC(LPCSTR sz, UINT wFlags) {
    char c[4] = {' ', ' ', ' ', ' '};
    for (int i = 0; sz && i < 4 && sz[i]; ++i) c[i] = sz[i];
    if (wFlags & MMIO_TOUPPER) AnsiUpperBuff(c, 4);
    return mmioFOURCC(c[0], c[1], c[2], c[3]);
}
