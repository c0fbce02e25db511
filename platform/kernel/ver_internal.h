// What the version functions share: reading a file's version resource in whichever
// executable or resource format it comes, turning the 32-bit (UTF-16) layout into the
// 16-bit one, and finding a value in a 16-bit block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zq::kernel {

// Bounded reads from an open file: every offset and length is checked against the file's
// size before anything is read or allocated.
class FileBytes {
public:
    explicit FileBytes(int fd);
    uint64_t size() const { return size_; }
    bool Read(uint64_t offset, size_t length, std::string& out) const;
    bool U16(uint64_t offset, uint16_t& value) const;
    bool U32(uint64_t offset, uint32_t& value) const;

private:
    int fd_;
    uint64_t size_ = 0;
};

// The largest version resource taken from a file; its blocks count their length in 16
// bits, so a real one is never larger.
inline constexpr size_t kMaxVersionResource = 0xFFFF;

// The version resource of a 16-bit NE executable whose header starts at neOffset: the
// RT_VERSION resource named 1, else the first one. Its bytes are in the 16-bit layout.
bool ReadNeVersionResource(const FileBytes& file, uint32_t neOffset, std::string& out);
// The same of a PE executable whose "PE\0\0" signature is at peOffset; its bytes are in
// the 32-bit layout.
bool ReadPeVersionResource(const FileBytes& file, uint32_t peOffset, std::string& out);

// The version resource of a native file in the 16-bit layout: an executable of the suite
// or a file of our resource data, an NE or a PE file. false when it has none.
bool ReadFileVersionBlock(const std::string& nativePath, std::string& block);

// Rewrites a 32-bit version block tree (UTF-16 keys and texts) in the 16-bit layout
// (ANSI keys and texts; a character outside the code page becomes "?"). false when the
// data is malformed or the result would not fit a 16-bit length.
bool NarrowVersionBlock(const uint8_t* data, size_t size, std::string& out);

// Finds the block at a path of keys ("\" alone is the root) in a 16-bit block tree of at
// most `size` bytes; its value's offset from the start and its length. false when a key
// is missing or a block does not lie inside its parent.
bool FindVersionValue(const uint8_t* block, size_t size, std::string_view path, size_t& valueOffset,
                      size_t& valueLength);

}  // namespace zq::kernel
