// Little-endian reading with bounds and writing into a byte string, for the resource
// container and the 16-bit resource layouts inside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zq::kernel {

// A cursor over a byte range. Every read checks the room left; after a failed read the
// cursor stays failed and reads give 0, so a parser can check ok() once per record.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}

    bool ok() const { return ok_; }
    size_t pos() const { return pos_; }
    size_t size() const { return size_; }
    size_t left() const { return ok_ ? size_ - pos_ : 0; }
    const uint8_t* here() const { return data_ + pos_; }

    uint8_t U8() { return static_cast<uint8_t>(Take(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Take(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Take(4)); }
    int16_t S16() { return static_cast<int16_t>(U16()); }

    bool Skip(size_t n) {
        if (!ok_ || n > size_ - pos_) return ok_ = false;
        pos_ += n;
        return true;
    }
    bool Seek(size_t to) {
        if (!ok_ || to > size_) return ok_ = false;
        pos_ = to;
        return true;
    }
    // Moves to the next multiple of `to` from the start (the 16-bit layouts pad to words
    // or double words from the start of the resource).
    bool Align(size_t to) {
        size_t rem = pos_ % to;
        return rem == 0 || Skip(to - rem);
    }
    // A NUL-terminated string; fails when the terminator is missing.
    bool CString(std::string& out) {
        if (!ok_) return false;
        for (size_t i = pos_; i < size_; ++i) {
            if (data_[i] == 0) {
                out.assign(reinterpret_cast<const char*>(data_ + pos_), i - pos_);
                pos_ = i + 1;
                return true;
            }
        }
        return ok_ = false;
    }
    bool Bytes(size_t n, std::string& out) {
        if (!ok_ || n > size_ - pos_) return ok_ = false;
        out.assign(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return true;
    }

private:
    uint32_t Take(size_t n) {
        if (!ok_ || n > size_ - pos_) {
            ok_ = false;
            return 0;
        }
        uint32_t v = 0;
        for (size_t i = 0; i < n; ++i) v |= static_cast<uint32_t>(data_[pos_ + i]) << (8 * i);
        pos_ += n;
        return v;
    }

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool ok_ = true;
};

inline void PutU8(std::string& out, uint32_t v) { out.push_back(static_cast<char>(v & 0xFF)); }
inline void PutU16(std::string& out, uint32_t v) {
    PutU8(out, v);
    PutU8(out, v >> 8);
}
inline void PutU32(std::string& out, uint32_t v) {
    PutU16(out, v);
    PutU16(out, v >> 16);
}
inline void PutCString(std::string& out, std::string_view s) {
    out.append(s);
    out.push_back('\0');
}
inline void PadTo(std::string& out, size_t to) {
    while (out.size() % to) out.push_back('\0');
}
inline void SetU16At(std::string& out, size_t at, uint32_t v) {
    out[at] = static_cast<char>(v & 0xFF);
    out[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
inline void SetU32At(std::string& out, size_t at, uint32_t v) {
    SetU16At(out, at, v);
    SetU16At(out, at + 2, v >> 16);
}

}  // namespace zq::kernel
