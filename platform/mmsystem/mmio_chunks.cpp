// RIFF chunks: descending into a chunk (searching for one), ascending out of it (writing the
// size of a chunk that was created), and creating one.
//
// A RIFF file is a tree of chunks: a four-character identifier, a 32-bit little-endian data
// size, the data, and a pad byte when the size is odd. "RIFF" and "LIST" chunks begin their
// data with a form or list type and hold further chunks after it.
//
// NOTE: sizes come from the file. Every chunk is checked against the chunk that holds it
// (or, at the top, against the file's length) before it is used: a header that does not fit
// or a size that runs past its container ends the search, so a caller never gets a chunk
// whose data lies outside the file or its parent.
#include "mmio_file.h"

using namespace zq::mm;

namespace {

bool ReadFourBytes(HMMIO h, DWORD& value) {
    unsigned char b[4];
    if (mmioRead(h, reinterpret_cast<char*>(b), 4) != 4) return false;
    value = static_cast<DWORD>(b[0]) | static_cast<DWORD>(b[1]) << 8 | static_cast<DWORD>(b[2]) << 16 |
            static_cast<DWORD>(b[3]) << 24;
    return true;
}

bool WriteFourBytes(HMMIO h, DWORD value) {
    const char b[4] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                       static_cast<char>(value >> 24)};
    return mmioWrite(h, b, 4) == 4;
}

bool HasType(FOURCC id) { return id == FOURCC_RIFF || id == FOURCC_LIST; }

bool Matches(const MMCKINFO& found, FOURCC wantedId, FOURCC wantedType, UINT flags) {
    if (flags & (MMIO_FINDRIFF | MMIO_FINDLIST)) return found.ckid == wantedId && found.fccType == wantedType;
    if (flags & MMIO_FINDCHUNK) return found.ckid == wantedId;
    return true;  // no search: the chunk that begins here
}

enum class Header { Read, Absent };

// Reads the chunk header at the position, within `limit` (the end of the container).
Header ReadHeader(HMMIO h, long long limit, MMCKINFO& ck) {
    const long long at = mmioSeek(h, 0, SEEK_CUR);
    if (at < 0 || at + 8 > limit) return Header::Absent;
    ck = MMCKINFO{};
    if (!ReadFourBytes(h, ck.ckid) || !ReadFourBytes(h, ck.cksize)) return Header::Absent;
    ck.dwDataOffset = static_cast<DWORD>(at + 8);
    if (static_cast<long long>(ck.cksize) > limit - (at + 8)) return Header::Absent;  // runs past its container
    if (HasType(ck.ckid)) {
        if (ck.cksize < 4 || !ReadFourBytes(h, ck.fccType)) return Header::Absent;
    }
    return Header::Read;
}

}  // namespace

MMRESULT mmioDescend(HMMIO hmmio, LPMMCKINFO lpck, LPCMMCKINFO lpckParent, UINT wFlags) {
    MmioFile* f = FindMmio(hmmio);
    if (!f) return MMSYSERR_INVALHANDLE;
    if (!lpck) return MMSYSERR_INVALPARAM;
    long long limit;
    if (lpckParent) {
        limit = static_cast<long long>(lpckParent->dwDataOffset) + lpckParent->cksize;
    } else {
        limit = FileLength(*f);
        if (limit < 0) return MMIOERR_CANNOTSEEK;
    }
    FOURCC wantedId = lpck->ckid;
    const FOURCC wantedType = lpck->fccType;
    if (wFlags & MMIO_FINDRIFF) wantedId = FOURCC_RIFF;
    else if (wFlags & MMIO_FINDLIST) wantedId = FOURCC_LIST;

    for (;;) {
        MMCKINFO ck;
        if (ReadHeader(hmmio, limit, ck) == Header::Absent) return MMIOERR_CHUNKNOTFOUND;
        if (Matches(ck, wantedId, wantedType, wFlags)) {
            *lpck = ck;  // the position is at the data (after the type of RIFF and LIST)
            return MMSYSERR_NOERROR;
        }
        const long long next = static_cast<long long>(ck.dwDataOffset) + ck.cksize + (ck.cksize & 1);
        if (next >= limit) return MMIOERR_CHUNKNOTFOUND;
        if (mmioSeek(hmmio, static_cast<LONG>(next), SEEK_SET) != next) return MMIOERR_CHUNKNOTFOUND;
    }
}

MMRESULT mmioAscend(HMMIO hmmio, LPMMCKINFO lpck, UINT) {
    MmioFile* f = FindMmio(hmmio);
    if (!f) return MMSYSERR_INVALHANDLE;
    if (!lpck) return MMSYSERR_INVALPARAM;
    if (lpck->dwFlags & MMIO_DIRTY) {
        // A chunk being written ends at the position: its size is written now, and an odd
        // chunk gets its pad byte.
        const LONG end = mmioSeek(hmmio, 0, SEEK_CUR);
        if (end < 0 || end < static_cast<long long>(lpck->dwDataOffset) || lpck->dwDataOffset < 4)
            return MMIOERR_CANNOTSEEK;
        const DWORD size = static_cast<DWORD>(end) - lpck->dwDataOffset;
        if (mmioSeek(hmmio, static_cast<LONG>(lpck->dwDataOffset - 4), SEEK_SET) < 0) return MMIOERR_CANNOTSEEK;
        if (!WriteFourBytes(hmmio, size)) return MMIOERR_CANNOTWRITE;
        if (mmioSeek(hmmio, end, SEEK_SET) != end) return MMIOERR_CANNOTSEEK;
        if ((size & 1) && mmioWrite(hmmio, "", 1) != 1) return MMIOERR_CANNOTWRITE;
        lpck->cksize = size;
        lpck->dwFlags &= ~static_cast<DWORD>(MMIO_DIRTY);
        return MMSYSERR_NOERROR;
    }
    const long long end = static_cast<long long>(lpck->dwDataOffset) + lpck->cksize;
    if (end > 0x7FFFFFFF) return MMIOERR_CANNOTSEEK;
    // A last odd chunk may lack its pad byte; a memory file cannot be passed beyond its end.
    if ((lpck->cksize & 1) && mmioSeek(hmmio, static_cast<LONG>(end + 1), SEEK_SET) == end + 1) return MMSYSERR_NOERROR;
    return mmioSeek(hmmio, static_cast<LONG>(end), SEEK_SET) == end ? MMSYSERR_NOERROR : MMIOERR_CANNOTSEEK;
}

MMRESULT mmioCreateChunk(HMMIO hmmio, LPMMCKINFO lpck, UINT wFlags) {
    MmioFile* f = FindMmio(hmmio);
    if (!f) return MMSYSERR_INVALHANDLE;
    if (!lpck) return MMSYSERR_INVALPARAM;
    const LONG at = mmioSeek(hmmio, 0, SEEK_CUR);
    if (at < 0) return MMIOERR_CANNOTSEEK;
    if (wFlags & MMIO_CREATERIFF) lpck->ckid = FOURCC_RIFF;
    else if (wFlags & MMIO_CREATELIST) lpck->ckid = FOURCC_LIST;
    const bool typed = (wFlags & (MMIO_CREATERIFF | MMIO_CREATELIST)) != 0;
    if (!WriteFourBytes(hmmio, lpck->ckid) || !WriteFourBytes(hmmio, lpck->cksize) ||
        (typed && !WriteFourBytes(hmmio, lpck->fccType)))
        return MMIOERR_CANNOTWRITE;
    lpck->dwDataOffset = static_cast<DWORD>(at) + 8;
    lpck->dwFlags = MMIO_DIRTY;
    return MMSYSERR_NOERROR;
}
