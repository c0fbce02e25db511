// Reading one gzip member (RFC 1952) into a file: the header and trailer read here, the
// deflate data (RFC 1951) and the CRC-32 by zlib. Buffers: 4096 bytes of input, 4096 of
// output, and deflate's 32768-byte window.
#pragma once

#include <windows.h>

#define GUNZIP_OK 0
#define GUNZIP_BADCODE 1      // the deflate data is invalid: an incomplete code set
#define GUNZIP_NOSOURCE 2     // neither name opens; also a deflate block of invalid type
#define GUNZIP_NOTARGET 3     // the output cannot be created
#define GUNZIP_NOTGZIP 4      // the first two bytes are not 1F 8B
#define GUNZIP_BADMETHOD 5    // not deflate (8)
#define GUNZIP_BADFLAGS 6     // any of the header flags 0x02, 0x20, 0x40, 0x80
#define GUNZIP_BADDATA 7      // the deflate data is invalid: bad lengths or codes
#define GUNZIP_BADCRC 8
#define GUNZIP_BADLENGTH 9
#define GUNZIP_NOMEMORY 10
#define GUNZIP_TRUNCATED 11   // the input ends too early
#define GUNZIP_WRITEFAILED 12

#define GUNZIP_BUFFER_SIZE 4096

// Where the compressed bytes come from and where the output goes, for GunzipStream.
struct GunzipSource {
    void* context;
    UINT (*read)(void* context, BYTE FAR* buffer, UINT count);  // bytes read; 0 at the end or on failure
};
struct GunzipTarget {
    void* context;
    BOOL (*create)(void* context);  // once the header up to the file name has been read
    UINT (*write)(void* context, const BYTE FAR* data, UINT count);  // bytes written
};

// The three buffers of one decompression: input and output, 4096 bytes each, and the
// window that deflate's decoder works in.
#define GUNZIP_WINDOW_SIZE 32768
struct GunzipBuffers {
    BYTE FAR* input;
    BYTE FAR* output;
    BYTE FAR* window;
};
// FALSE, with nothing taken, when any of them cannot be had.
BOOL TakeGunzipBuffers(GunzipBuffers* buffers);
void FreeGunzipBuffers(GunzipBuffers* buffers);

// Decompresses one member from the source to the target; a GUNZIP_* result.
int GunzipStream(const GunzipSource& source, const GunzipTarget& target, GunzipBuffers& buffers);

// Source opened with OpenWithCompressedName, target created (and truncated). The target
// gets the source file's DOS date and time in every case where it was created. *created
// (when given) tells whether the target file was made.
int GunzipFile(LPCSTR source, LPCSTR target, BOOL* created = nullptr);
