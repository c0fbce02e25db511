// Fuzz target: arbitrary bytes as a gzip file, fed in reads of changing sizes. The reader
// must end with one of its result codes and never write past what it was given; whatever
// it decodes successfully, zlib's own gzip decoder must decode to the same bytes.
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "gunzip.h"

namespace {

constexpr size_t kMaxOutput = 8u << 20;  // a small file that inflates past this is cut off

void Check(bool ok) {
    if (!ok) std::abort();
}

struct Memory {
    const uint8_t* data;
    size_t size, pos;
    unsigned reads;
    std::string out;
    bool created;
};

UINT Read(void* context, BYTE FAR* buffer, UINT count) {
    auto* m = static_cast<Memory*>(context);
    // Reads of 1 to 4096 bytes, chosen by the data itself, so that every boundary is met.
    UINT want = m->size ? 1u + (m->data[(m->reads++ * 7u) % m->size] * 37u) % count : count;
    if (want > m->size - m->pos) want = static_cast<UINT>(m->size - m->pos);
    std::memcpy(buffer, m->data + m->pos, want);
    m->pos += want;
    return want;
}

BOOL Create(void* context) {
    auto* m = static_cast<Memory*>(context);
    Check(!m->created);
    m->created = true;
    return TRUE;
}

UINT Write(void* context, const BYTE FAR* data, UINT count) {
    auto* m = static_cast<Memory*>(context);
    Check(m->created && count <= GUNZIP_BUFFER_SIZE);
    if (m->out.size() + count > kMaxOutput) return 0;
    m->out.append(reinterpret_cast<const char*>(data), count);
    return count;
}

// zlib's gzip decoding of the first member.
bool ZlibDecode(const uint8_t* data, size_t size, std::string& out) {
    z_stream zs{};
    if (inflateInit2(&zs, 16 + 15) != Z_OK) return false;
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = static_cast<uInt>(size);
    char buffer[4096];
    int ret = Z_OK;
    while (ret == Z_OK && out.size() <= kMaxOutput) {
        zs.next_out = reinterpret_cast<Bytef*>(buffer);
        zs.avail_out = sizeof buffer;
        ret = inflate(&zs, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - zs.avail_out);
    }
    inflateEnd(&zs);
    return ret == Z_STREAM_END;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GunzipBuffers buffers{};
    if (!TakeGunzipBuffers(&buffers)) return 0;
    Memory m{data, size, 0, 0, {}, false};
    const int r = GunzipStream(GunzipSource{&m, Read}, GunzipTarget{&m, Create, Write}, buffers);
    FreeGunzipBuffers(&buffers);
    Check(r >= GUNZIP_OK && r <= GUNZIP_WRITEFAILED);
    if (r == GUNZIP_OK) {
        std::string expected;
        Check(ZlibDecode(data, size, expected));
        Check(expected == m.out);
    }
    return 0;
}
