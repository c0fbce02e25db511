// What the mmio files share: the record of an open file, the buffer it reads and writes
// through, and the I/O procedures.
//
// Written here rather than taken from a library: programs work in the MMIOINFO buffer
// themselves and walk RIFF chunks with MMCKINFO records, and no library offers that
// contract (libsndfile, which reads and writes the sound of WAVE files elsewhere in the
// platform, keeps the chunks to itself).
//
// Start with mmio_open.cpp (opening and closing), then mmio_io.cpp and mmio_buffer.cpp
// (reading, writing, seeking, the buffer rules), mmio_chunks.cpp (RIFF chunks), and
// mmio_dosproc.cpp and mmio_procs.cpp (the I/O procedures).
//
// The buffer follows the documented MMIOINFO fields, so that a program may work in it
// directly (mmioGetInfo, mmioAdvance, mmioSetInfo):
//   pchBuffer <= pchNext <= pchEndWrite == pchBuffer + cchBuffer
//   pchBuffer <= pchEndRead <= pchEndWrite          (the bytes of the file the buffer holds)
//   the file position is lBufOffset + (pchNext - pchBuffer)
//   MMIO_DIRTY: [pchBuffer, pchEndRead) must still be written at lBufOffset
// A memory file is the special case of a buffer that is the whole file: lBufOffset stays 0,
// pchEndRead marks the end of the file, and the buffer is never written anywhere.
#pragma once

#include <string>
#include <vector>

#include "windows.h"
#include "win/mmio.h"
#include "win/mmsystem_types.h"

namespace zq::mm {

struct MmioFile {
    MMIOINFO info{};
    DWORD openFlags = 0;        // as given to mmioOpen
    std::vector<char> ownBuffer;  // the buffer when mmio allocated it
    bool memory = false;        // a memory file (FOURCC_MEM)
    bool growable = false;      // a memory file in its own buffer, growing by adwInfo[0]

    // A memory file always is (its buffer may be empty); another file has a buffer or none.
    bool Buffered() const { return info.pchBuffer != nullptr; }
    bool CanRead() const { return (openFlags & MMIO_RWMODE) != MMIO_WRITE; }
    bool CanWrite() const { return (openFlags & MMIO_RWMODE) == MMIO_WRITE || (openFlags & MMIO_RWMODE) == MMIO_READWRITE; }
    LONG Position() const {
        return Buffered() ? info.lBufOffset + static_cast<LONG>(info.pchNext - info.pchBuffer) : info.lDiskOffset;
    }
};

// ---- mmio_open.cpp
// The open file behind a handle; nullptr when it is not one.
MmioFile* FindMmio(HMMIO hmmio);

// ---- mmio_buffer.cpp
// Sends a message to the file's I/O procedure.
LRESULT SendToProc(MmioFile& f, UINT message, LPARAM lParam1, LPARAM lParam2);
// Moves the procedure's position (lDiskOffset) to `position` unless it is there.
bool ProcSeekTo(MmioFile& f, LONG position);
// The buffer holds nothing from here on and starts at `position`.
void RestartBufferAt(MmioFile& f, LONG position);
// Gives the file a buffer: the caller's (`buffer` non-null), one of mmio's own of `size`
// bytes, or none (size 0). Writes out what the old buffer still holds first.
MMRESULT SetFileBuffer(MmioFile& f, char* buffer, LONG size);
// Writes out a dirty buffer; with `empty`, the buffer then starts afresh at the position.
MMRESULT FlushFile(MmioFile& f, bool empty);
// Restarts the buffer at the position and fills it from the file when it may be read.
MMRESULT FillBuffer(MmioFile& f);
// Makes a growable memory file at least `atLeast` bytes larger (by adwInfo[0] at least).
MMRESULT GrowMemoryFile(MmioFile& f, LONG atLeast);
// The buffer is used up (mmioAdvance): written out and refilled; a memory file grows.
MMRESULT AdvanceBuffer(MmioFile& f, bool forWriting);
// Takes what a program did in the buffer itself (mmioSetInfo, mmioAdvance): its pchNext
// and MMIO_DIRTY.
void TakeProgramState(MmioFile& f, const MMIOINFO& given);
// The length of the file, what the buffer holds but has not written counted in; -1 when
// the I/O procedure cannot tell.
LONG FileLength(MmioFile& f);

// ---- mmio_procs.cpp
// The procedure for a four-character code: an installed one, or the built-in DOS and
// memory procedures; nullptr when there is none.
LPMMIOPROC FindIOProc(FOURCC fcc);
LRESULT CALLBACK MemoryIOProc(LPSTR info, UINT message, LPARAM lParam1, LPARAM lParam2);

// ---- mmio_dosproc.cpp
LRESULT CALLBACK DosIOProc(LPSTR info, UINT message, LPARAM lParam1, LPARAM lParam2);
// The native path of a name as mmio takes it: a native path when it begins with '/',
// otherwise a DOS path. 0, or the MMIOERR_* code for a name that cannot be resolved.
UINT ResolveMmioName(const char* name, std::string& native);
// The full DOS form of a name (MMIO_PARSE); false when it cannot be formed.
bool FullMmioName(const char* name, std::string& dos);
// Deletes a file the way DOS does (not a directory, not a read-only file): 0 or MMIOERR_*.
UINT DeleteMmioFile(const char* name);
// Whether the name is an existing file (MMIO_EXIST).
bool MmioFileExists(const char* name);

}  // namespace zq::mm
