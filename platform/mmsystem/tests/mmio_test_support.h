// Helpers of the mmio tests: RIFF images built byte by byte, files read whole, a fresh data
// root per test.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "mmsystem.h"
#include "testsupport/temp_root.h"

namespace zq::mm::test {

inline std::string Le32(uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}
inline std::string Le16(uint16_t v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }
inline uint32_t ReadLe32(const std::string& s, size_t at) {
    return static_cast<uint8_t>(s.at(at)) | static_cast<uint32_t>(static_cast<uint8_t>(s.at(at + 1))) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(s.at(at + 2))) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s.at(at + 3))) << 24;
}

// A chunk as it lies in a file: identifier, size, data, pad byte when odd. `size` other
// than -1 writes a size that does not match the data (bad files).
inline std::string Chunk(std::string_view id, std::string_view data, int64_t size = -1) {
    std::string out(id.substr(0, 4));
    out += Le32(size < 0 ? static_cast<uint32_t>(data.size()) : static_cast<uint32_t>(size));
    out += data;
    if (data.size() & 1) out += '\0';
    return out;
}
inline std::string Riff(std::string_view form, std::string_view chunks, int64_t size = -1) {
    return Chunk("RIFF", std::string(form) + std::string(chunks), size);
}

// The 16 bytes of a PCM "fmt " chunk.
inline std::string PcmFormat(uint16_t channels, uint32_t rate, uint16_t bits) {
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    return Le16(WAVE_FORMAT_PCM) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits);
}

inline std::string ReadWholeFile(const std::string& nativePath) {
    std::ifstream in(nativePath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteWholeFile(const std::string& nativePath, std::string_view bytes) {
    std::ofstream(nativePath, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A memory file over the bytes (kept by the caller), opened for reading.
inline HMMIO OpenMemory(std::string& bytes, DWORD flags = MMIO_READ) {
    MMIOINFO info{};
    info.fccIOProc = FOURCC_MEM;
    info.pchBuffer = bytes.data();
    info.cchBuffer = static_cast<LONG>(bytes.size());
    return mmioOpen(nullptr, &info, flags);
}

// mmioOpen takes a writable name, as its MMIO_PARSE form writes the full name back.
inline HMMIO Open(const std::string& name, DWORD flags, MMIOINFO* info = nullptr) {
    char buffer[260];
    std::snprintf(buffer, sizeof buffer, "%s", name.c_str());
    return mmioOpen(buffer, info, flags);
}

class MmioTest : public testing::Test {
protected:
    std::string Native(const std::string& relative) const { return root.root() + "/" + relative; }
    zq::test::TempRoot root;
};

}  // namespace zq::mm::test
