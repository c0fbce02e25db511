// Fuzz target: RIFF files come from disks and programs' resources. Opened as a memory file,
// every chunk is walked with mmioDescend and mmioAscend and its data read; whatever the
// bytes, every chunk found lies inside its parent and the file, every read stays inside
// the bytes, and the walk ends.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "mmsystem.h"

namespace {

constexpr int kMaxDepth = 16;  // nesting that deep is not a sound file any more

void Walk(HMMIO h, const MMCKINFO* parent, DWORD fileSize, int depth) {
    // Every chunk moves the walk on by eight bytes at least, so it ends within this many.
    for (DWORD guard = 0; guard <= fileSize / 8; ++guard) {
        MMCKINFO ck{};
        if (mmioDescend(h, &ck, parent, 0) != MMSYSERR_NOERROR) return;
        const uint64_t end = static_cast<uint64_t>(ck.dwDataOffset) + ck.cksize;
        if (end > fileSize) std::abort();
        if (parent && end > static_cast<uint64_t>(parent->dwDataOffset) + parent->cksize) std::abort();
        if ((ck.ckid == FOURCC_RIFF || ck.ckid == FOURCC_LIST) && depth < kMaxDepth) {
            Walk(h, &ck, fileSize, depth + 1);
        } else {
            char piece[257];
            for (DWORD left = ck.cksize; left > 0;) {
                const LONG want = static_cast<LONG>(left < sizeof piece ? left : sizeof piece);
                if (mmioRead(h, piece, want) != want) std::abort();  // the chunk lies inside the bytes
                left -= static_cast<DWORD>(want);
            }
        }
        if (mmioAscend(h, &ck, 0) != MMSYSERR_NOERROR) return;
    }
    std::abort();
}

// The way the players look for a wave's parts.
void FindWaveParts(HMMIO h) {
    mmioSeek(h, 0, SEEK_SET);
    MMCKINFO riff{};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    if (mmioDescend(h, &riff, nullptr, MMIO_FINDRIFF) != MMSYSERR_NOERROR) return;
    for (FOURCC id : {mmioFOURCC('f', 'm', 't', ' '), mmioFOURCC('d', 'a', 't', 'a')}) {
        mmioSeek(h, static_cast<LONG>(riff.dwDataOffset + 4), SEEK_SET);
        MMCKINFO ck{};
        ck.ckid = id;
        if (mmioDescend(h, &ck, &riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) continue;
        std::vector<char> data(ck.cksize);
        if (mmioRead(h, data.data(), static_cast<LONG>(ck.cksize)) != static_cast<LONG>(ck.cksize)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 20) return 0;
    // A copy of exactly the input's size, so that a read past its end is seen.
    std::vector<char> bytes(data, data + size);
    MMIOINFO info{};
    info.fccIOProc = FOURCC_MEM;
    info.pchBuffer = bytes.data();
    info.cchBuffer = static_cast<LONG>(size);
    HMMIO h = mmioOpen(nullptr, &info, MMIO_READ);
    if (!h) std::abort();
    Walk(h, nullptr, static_cast<DWORD>(size), 0);
    FindWaveParts(h);
    mmioClose(h, 0);
    return 0;
}
