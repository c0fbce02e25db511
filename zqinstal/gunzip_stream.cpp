// One gzip member: the header read byte by byte (magic 1F 8B, method 8, flags, time, extra
// flags, system; then the extra field, the name and the comment the flags announce), the
// deflate data through zlib's raw decoder with a CRC-32 and a count of every byte written,
// and the trailer's CRC-32 and length (little-endian). The target is created once the name
// has been read, so a file that is not gzip at all leaves nothing behind.
#include <zlib.h>

#include <cstring>

#include "gunzip.h"
#include "setup_memory.h"

namespace {

constexpr BYTE kMagic1 = 0x1F, kMagic2 = 0x8B;
constexpr BYTE kDeflate = 8;
constexpr BYTE kFlagExtra = 0x04, kFlagName = 0x08, kFlagComment = 0x10;
constexpr BYTE kRefusedFlags = 0x02 | 0x20 | 0x40 | 0x80;  // header CRC and the reserved bits
constexpr int kRawDeflate = -15;                              // no zlib wrapper, 32 KB window

// The source's bytes through the input buffer.
struct Input {
    const GunzipSource& source;
    BYTE FAR* buffer;
    UINT pos = 0, length = 0;

    bool Fill() {
        pos = 0;
        length = source.read(source.context, buffer, GUNZIP_BUFFER_SIZE);
        if (length > GUNZIP_BUFFER_SIZE) length = 0;  // a reader that claims more than it was given
        return length > 0;
    }
    bool Byte(BYTE& b) {
        if (pos == length && !Fill()) return false;
        b = buffer[pos++];
        return true;
    }
    bool Skip(DWORD count) {
        for (BYTE b; count > 0; --count)
            if (!Byte(b)) return false;
        return true;
    }
    bool SkipString() {
        for (BYTE b = 1; b != 0;)
            if (!Byte(b)) return false;
        return true;
    }
};

// zlib's allocations: its 32 KB window is the buffer taken beforehand, the rest (its state)
// comes from the installer's heap.
struct WindowLoan {
    BYTE FAR* window;
    bool lent;
};

voidpf Allocate(voidpf opaque, uInt items, uInt size) {
    auto* loan = static_cast<WindowLoan*>(opaque);
    const DWORD bytes = static_cast<DWORD>(items) * size;
    if (bytes == GUNZIP_WINDOW_SIZE && !loan->lent) {
        loan->lent = true;
        return loan->window;
    }
    return SetupAlloc(bytes);
}

void Release(voidpf opaque, voidpf block) {
    auto* loan = static_cast<WindowLoan*>(opaque);
    if (block == loan->window) loan->lent = false;
    else SetupFree(block);
}

// zlib says what is wrong with the data only in words; the incomplete code sets are told
// apart from the other faults, a bad block type from both.
int DataErrorResult(const char* message) {
    if (!message) return GUNZIP_BADDATA;
    if (std::strcmp(message, "invalid block type") == 0) return GUNZIP_NOSOURCE;
    for (const char* incomplete : {"invalid code lengths set", "invalid literal/lengths set", "invalid distances set",
                                   "invalid code -- missing end-of-block"})
        if (std::strcmp(message, incomplete) == 0) return GUNZIP_BADCODE;
    return GUNZIP_BADDATA;
}

int ReadHeader(Input& in, const GunzipTarget& target) {
    BYTE id1 = 0, id2 = 0, method = 0, flags = 0;
    // Fewer than two bytes is not gzip either: such a file is copied as it is.
    if (!in.Byte(id1) || !in.Byte(id2) || id1 != kMagic1 || id2 != kMagic2) return GUNZIP_NOTGZIP;
    if (!in.Byte(method)) return GUNZIP_TRUNCATED;
    if (method != kDeflate) return GUNZIP_BADMETHOD;
    if (!in.Byte(flags)) return GUNZIP_TRUNCATED;
    if (flags & kRefusedFlags) return GUNZIP_BADFLAGS;
    if (!in.Skip(4 + 1 + 1)) return GUNZIP_TRUNCATED;  // time, extra flags, system: not used
    if (flags & kFlagExtra) {
        BYTE low = 0, high = 0;
        if (!in.Byte(low) || !in.Byte(high) || !in.Skip(static_cast<DWORD>(low | high << 8))) return GUNZIP_TRUNCATED;
    }
    if ((flags & kFlagName) && !in.SkipString()) return GUNZIP_TRUNCATED;
    if (!target.create(target.context)) return GUNZIP_NOTARGET;
    if ((flags & kFlagComment) && !in.SkipString()) return GUNZIP_TRUNCATED;
    return GUNZIP_OK;
}

int Inflate(Input& in, const GunzipTarget& target, GunzipBuffers& buffers, DWORD& crc, DWORD& count) {
    WindowLoan loan{buffers.window, false};
    z_stream zs{};
    zs.zalloc = Allocate;
    zs.zfree = Release;
    zs.opaque = &loan;
    if (inflateInit2(&zs, kRawDeflate) != Z_OK) return GUNZIP_NOMEMORY;
    zs.next_in = in.buffer + in.pos;
    zs.avail_in = in.length - in.pos;
    int result = GUNZIP_OK;
    for (;;) {
        zs.next_out = buffers.output;
        zs.avail_out = GUNZIP_BUFFER_SIZE;
        const int ret = inflate(&zs, Z_NO_FLUSH);
        const UINT produced = GUNZIP_BUFFER_SIZE - zs.avail_out;
        if (produced > 0) {
            crc = crc32(crc, buffers.output, produced);
            count += produced;
            if (target.write(target.context, buffers.output, produced) != produced) {
                result = GUNZIP_WRITEFAILED;
                break;
            }
        }
        if (ret == Z_STREAM_END) break;
        // More input is wanted when the decoder used all it had without filling the output.
        const bool wantsInput = zs.avail_in == 0 && (ret == Z_BUF_ERROR || zs.avail_out != 0);
        if ((ret == Z_OK || ret == Z_BUF_ERROR) && wantsInput) {
            if (!in.Fill()) {
                result = GUNZIP_TRUNCATED;
                break;
            }
            zs.next_in = in.buffer;
            zs.avail_in = in.length;
            continue;
        }
        if (ret == Z_OK) continue;
        result = ret == Z_MEM_ERROR ? GUNZIP_NOMEMORY : ret == Z_DATA_ERROR ? DataErrorResult(zs.msg) : GUNZIP_BADDATA;
        break;
    }
    // What the decoder left of the buffer is the trailer's start.
    in.pos = static_cast<UINT>(zs.next_in - in.buffer);
    inflateEnd(&zs);
    return result;
}

bool ReadU32(Input& in, DWORD& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        BYTE b = 0;
        if (!in.Byte(b)) return false;
        value |= static_cast<DWORD>(b) << (8 * i);
    }
    return true;
}

}  // namespace

BOOL TakeGunzipBuffers(GunzipBuffers* buffers) {
    if (!buffers) return FALSE;
    buffers->input = static_cast<BYTE FAR*>(SetupAlloc(GUNZIP_BUFFER_SIZE));
    buffers->output = static_cast<BYTE FAR*>(SetupAlloc(GUNZIP_BUFFER_SIZE));
    buffers->window = static_cast<BYTE FAR*>(SetupAlloc(GUNZIP_WINDOW_SIZE));
    if (buffers->input && buffers->output && buffers->window) return TRUE;
    FreeGunzipBuffers(buffers);
    return FALSE;
}

void FreeGunzipBuffers(GunzipBuffers* buffers) {
    if (!buffers) return;
    SetupFree(buffers->input);
    SetupFree(buffers->output);
    SetupFree(buffers->window);
    *buffers = {};
}

int GunzipStream(const GunzipSource& source, const GunzipTarget& target, GunzipBuffers& buffers) {
    if (!buffers.input || !buffers.output || !buffers.window) return GUNZIP_NOMEMORY;
    Input in{source, buffers.input};
    if (int r = ReadHeader(in, target)) return r;
    DWORD crc = crc32(0, Z_NULL, 0), count = 0;
    if (int r = Inflate(in, target, buffers, crc, count)) return r;
    DWORD storedCrc = 0, storedLength = 0;
    if (!ReadU32(in, storedCrc) || !ReadU32(in, storedLength)) return GUNZIP_TRUNCATED;
    if (storedCrc != crc) return GUNZIP_BADCRC;
    if (storedLength != count) return GUNZIP_BADLENGTH;  // the length modulo 2^32
    return GUNZIP_OK;
}
