// Multimedia file I/O (mmio): buffered file access over I/O procedures for DOS files and
// memory files, and the RIFF chunk functions. Our own definitions; numeric values and
// structure layouts are the documented ones.
#pragma once

#include "win/mmsystem_types.h"
#include "win/types.h"

ZQ_DECLARE_HANDLE(HMMIO);

// A huge pointer of 16-bit code: an ordinary pointer here.
typedef char* HPSTR;

// An I/O procedure: the MMIOINFO of the file (as LPSTR, the documented signature), the
// message and its two parameters.
typedef LRESULT(CALLBACK MMIOPROC)(LPSTR lpmmioinfo, UINT uMessage, LPARAM lParam1, LPARAM lParam2);
typedef MMIOPROC* LPMMIOPROC;

struct MMIOINFO {
    // general fields
    DWORD dwFlags;        // the open flags and MMIO_DIRTY
    FOURCC fccIOProc;     // the I/O procedure's four-character code
    LPMMIOPROC pIOProc;   // the I/O procedure
    UINT wErrorRet;       // the error of a failed mmioOpen
    HTASK htask;

    // kept by the mmio functions while the file is buffered
    LONG cchBuffer;       // size of the I/O buffer, 0 when unbuffered
    HPSTR pchBuffer;      // start of the I/O buffer
    HPSTR pchNext;        // next byte to read or write
    HPSTR pchEndRead;     // end of the bytes that can be read
    HPSTR pchEndWrite;    // end of the room for writing
    LONG lBufOffset;      // file offset of the buffer's start

    // kept by the I/O procedure
    LONG lDiskOffset;     // file offset of the procedure's next read or write
    DWORD adwInfo[3];     // the procedure's own data (a DOS file's HFILE, a memory file's growth step)

    // kept by mmio
    DWORD dwReserved1;
    DWORD dwReserved2;
    HMMIO hmmio;
};
typedef MMIOINFO* LPMMIOINFO;
typedef const MMIOINFO* LPCMMIOINFO;

struct MMCKINFO {
    FOURCC ckid;          // chunk identifier
    DWORD cksize;         // size of the chunk's data
    FOURCC fccType;       // form or list type ("RIFF" and "LIST" chunks)
    DWORD dwDataOffset;   // file offset of the chunk's data
    DWORD dwFlags;        // MMIO_DIRTY while the size must still be written
};
typedef MMCKINFO* LPMMCKINFO;
typedef const MMCKINFO* LPCMMCKINFO;

#define mmioFOURCC(ch0, ch1, ch2, ch3)                                                              \
    ((FOURCC)(BYTE)(ch0) | ((FOURCC)(BYTE)(ch1) << 8) | ((FOURCC)(BYTE)(ch2) << 16) |                \
     ((FOURCC)(BYTE)(ch3) << 24))

#define FOURCC_RIFF mmioFOURCC('R', 'I', 'F', 'F')
#define FOURCC_LIST mmioFOURCC('L', 'I', 'S', 'T')
#define FOURCC_DOS mmioFOURCC('D', 'O', 'S', ' ')
#define FOURCC_MEM mmioFOURCC('M', 'E', 'M', ' ')

// Errors
#define MMIOERR_BASE 256
#define MMIOERR_FILENOTFOUND (MMIOERR_BASE + 1)
#define MMIOERR_OUTOFMEMORY (MMIOERR_BASE + 2)
#define MMIOERR_CANNOTOPEN (MMIOERR_BASE + 3)
#define MMIOERR_CANNOTCLOSE (MMIOERR_BASE + 4)
#define MMIOERR_CANNOTREAD (MMIOERR_BASE + 5)
#define MMIOERR_CANNOTWRITE (MMIOERR_BASE + 6)
#define MMIOERR_CANNOTSEEK (MMIOERR_BASE + 7)
#define MMIOERR_CANNOTEXPAND (MMIOERR_BASE + 8)
#define MMIOERR_CHUNKNOTFOUND (MMIOERR_BASE + 9)
#define MMIOERR_UNBUFFERED (MMIOERR_BASE + 10)

// The separator of a compound file name ("FILE.EXT+ELEMENT").
#define CFSEPCHAR '+'

// mmioOpen flags
#define MMIO_RWMODE 0x00000003L
#define MMIO_SHAREMODE 0x00000070L
#define MMIO_CREATE 0x00001000L
#define MMIO_PARSE 0x00000100L
#define MMIO_DELETE 0x00000200L
#define MMIO_EXIST 0x00004000L
#define MMIO_ALLOCBUF 0x00010000L
#define MMIO_GETTEMP 0x00020000L
#define MMIO_DIRTY 0x10000000L

#define MMIO_READ 0x00000000L
#define MMIO_WRITE 0x00000001L
#define MMIO_READWRITE 0x00000002L

#define MMIO_COMPAT 0x00000000L
#define MMIO_EXCLUSIVE 0x00000010L
#define MMIO_DENYWRITE 0x00000020L
#define MMIO_DENYREAD 0x00000030L
#define MMIO_DENYNONE 0x00000040L

// Flags of the other functions
#define MMIO_FHOPEN 0x0010      // mmioClose: leave the DOS file open
#define MMIO_EMPTYBUF 0x0010    // mmioFlush: empty the buffer after writing it
#define MMIO_TOUPPER 0x0010     // mmioStringToFOURCC
#define MMIO_INSTALLPROC 0x00010000L  // mmioInstallIOProc
#define MMIO_GLOBALPROC 0x10000000L
#define MMIO_REMOVEPROC 0x00020000L
#define MMIO_FINDPROC 0x00040000L
#define MMIO_FINDCHUNK 0x0010   // mmioDescend
#define MMIO_FINDRIFF 0x0020
#define MMIO_FINDLIST 0x0040
#define MMIO_CREATERIFF 0x0020  // mmioCreateChunk
#define MMIO_CREATELIST 0x0040

// Messages to I/O procedures
#define MMIOM_READ MMIO_READ
#define MMIOM_WRITE MMIO_WRITE
#define MMIOM_SEEK 2
#define MMIOM_OPEN 3
#define MMIOM_CLOSE 4
#define MMIOM_WRITEFLUSH 5
#define MMIOM_RENAME 6
#define MMIOM_USER 0x8000

#ifndef SEEK_SET
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2
#endif

#define MMIO_DEFAULTBUFFER 8192

// The name is a DOS path ("C:\WINDOWS\CHIMES.WAV", relative to the current directory
// when it has no drive) or, beginning with '/', a native one. With MMIO_PARSE, MMIO_EXIST
// or MMIO_DELETE the file is not opened and the result is (HMMIO)TRUE or FALSE; MMIO_PARSE
// and MMIO_EXIST put the full DOS path back into szFilename (which holds 128 bytes).
// MMIO_GETTEMP is refused (MMIOERR_CANNOTOPEN): GetTempFileName makes temporary files.
HMMIO mmioOpen(LPSTR szFilename, LPMMIOINFO lpmmioinfo, DWORD dwOpenFlags);
MMRESULT mmioClose(HMMIO hmmio, UINT wFlags);
LONG mmioRead(HMMIO hmmio, HPSTR pch, LONG cch);    // bytes read, 0 at the end, -1 on error
LONG mmioWrite(HMMIO hmmio, const char* pch, LONG cch);  // bytes written, -1 on error
LONG mmioSeek(HMMIO hmmio, LONG lOffset, int iOrigin);   // the new position, -1 on error
MMRESULT mmioGetInfo(HMMIO hmmio, LPMMIOINFO lpmmioinfo, UINT wFlags);
MMRESULT mmioSetInfo(HMMIO hmmio, LPCMMIOINFO lpmmioinfo, UINT wFlags);
MMRESULT mmioSetBuffer(HMMIO hmmio, LPSTR pchBuffer, LONG cchBuffer, UINT wFlags);
MMRESULT mmioFlush(HMMIO hmmio, UINT wFlags);
MMRESULT mmioAdvance(HMMIO hmmio, LPMMIOINFO lpmmioinfo, UINT wFlags);
LRESULT mmioSendMessage(HMMIO hmmio, UINT wMsg, LPARAM lParam1, LPARAM lParam2);
MMRESULT mmioRename(LPCSTR szFilename, LPCSTR szNewFilename, LPCMMIOINFO lpmmioinfo, DWORD dwRenameFlags);

FOURCC mmioStringToFOURCC(LPCSTR sz, UINT wFlags);
LPMMIOPROC mmioInstallIOProc(FOURCC fccIOProc, LPMMIOPROC pIOProc, DWORD dwFlags);

MMRESULT mmioDescend(HMMIO hmmio, LPMMCKINFO lpck, LPCMMCKINFO lpckParent, UINT wFlags);
MMRESULT mmioAscend(HMMIO hmmio, LPMMCKINFO lpck, UINT wFlags);
MMRESULT mmioCreateChunk(HMMIO hmmio, LPMMCKINFO lpck, UINT wFlags);
