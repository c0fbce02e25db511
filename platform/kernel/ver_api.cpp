// GetFileVersionInfoSize, GetFileVersionInfo and VerQueryValue over DOS paths.
#include <cstring>

#include "kernel/dospath.h"
#include "kernel/ver_internal.h"
#include "ver.h"

using namespace zq::kernel;

namespace {

bool BlockOfFile(LPCSTR fileName, std::string& block) {
    std::string native;
    return fileName && DosToNative(fileName, native) && ReadFileVersionBlock(native, block);
}

}  // namespace

DWORD GetFileVersionInfoSize(LPCSTR fileName, DWORD FAR* handle) {
    if (handle) *handle = 0;
    std::string block;
    return BlockOfFile(fileName, block) ? static_cast<DWORD>(block.size()) : 0;
}

BOOL GetFileVersionInfo(LPCSTR fileName, DWORD, DWORD size, void FAR* data) {
    std::string block;
    if (!data || size < 4 || !BlockOfFile(fileName, block)) return FALSE;
    const size_t copied = size < block.size() ? size & ~DWORD{3} : block.size();
    std::memcpy(data, block.data(), copied);
    // NOTE: VerQueryValue learns the block's size from its first word only; a block cut
    // short says so there, so that nothing past the caller's buffer is ever read.
    if (copied < block.size()) {
        auto* bytes = static_cast<unsigned char*>(data);
        bytes[0] = static_cast<unsigned char>(copied & 0xFF);
        bytes[1] = static_cast<unsigned char>(copied >> 8);
    }
    return TRUE;
}

BOOL VerQueryValue(const void FAR* block, LPCSTR subBlock, void FAR* FAR* buffer, UINT FAR* length) {
    if (!block || !subBlock || !buffer || !length) return FALSE;
    const auto* bytes = static_cast<const uint8_t*>(block);
    const size_t size = static_cast<size_t>(bytes[0] | bytes[1] << 8);
    size_t offset = 0, valueLength = 0;
    if (!FindVersionValue(bytes, size, subBlock, offset, valueLength)) return FALSE;
    *buffer = const_cast<uint8_t*>(bytes + offset);  // the Windows signature is not const
    *length = static_cast<UINT>(valueLength);
    return TRUE;
}
