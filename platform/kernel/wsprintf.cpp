// wsprintf and its bounded forms: the Windows 3.1 formatting rules, integers and strings only.
//
// A conversion is %[-][#][0][width][.precision][l]type with type one of d i u x X c s.
// Without "l" a number is a 16-bit value (varargs arrive as int; only the low word counts),
// with "l" a 32-bit one. Anything else after "%" is copied as written and consumes no
// argument, so a stray "%f" shows up in the text instead of shifting the later arguments.
#include <climits>
#include <cstdint>
#include <cstring>

#include "windows.h"

namespace zq::kernel {
namespace {

// Windows never writes more than this many characters from wsprintf.
constexpr int kWindowsLimit = 1024;
// Widths and precisions beyond any buffer are clamped, so the arithmetic cannot overflow.
constexpr int kMaxField = 0xFFFF;

// Appends to a buffer of `room` characters (the terminator is extra) and drops the rest.
class Output {
public:
    Output(char* out, size_t room) : out_(out), room_(room) {}
    void Put(char c) {
        if (used_ < room_) out_[used_++] = c;
    }
    void Repeat(char c, int count) {
        for (; count > 0 && used_ < room_; --count) out_[used_++] = c;
    }
    void Write(const char* s, size_t n) {
        for (size_t i = 0; i < n && used_ < room_; ++i) out_[used_++] = s[i];
    }
    int Finish() {
        out_[used_] = '\0';
        return static_cast<int>(used_);
    }

private:
    char* out_;
    size_t room_;
    size_t used_ = 0;
};

struct Spec {
    bool left = false;
    bool alternate = false;
    bool zero = false;
    int width = 0;
    int precision = -1;  // -1: none given
    bool isLong = false;
    char type = 0;
};

// Reads a decimal field, clamped to kMaxField.
int ReadNumber(const char*& p) {
    int n = 0;
    while (*p >= '0' && *p <= '9') {
        n = n * 10 + (*p - '0');
        if (n > kMaxField) n = kMaxField;
        ++p;
    }
    return n;
}

// Parses the conversion after '%'; false when it is not one we know (p stops where it failed).
bool ParseSpec(const char*& p, Spec& spec) {
    for (;; ++p) {
        if (*p == '-') spec.left = true;
        else if (*p == '#') spec.alternate = true;
        else if (*p == '0') spec.zero = true;
        else break;
    }
    spec.width = ReadNumber(p);
    if (*p == '.') {
        ++p;
        spec.precision = ReadNumber(p);
    }
    if (*p == 'l' || *p == 'L') {
        spec.isLong = true;
        ++p;
    }
    switch (*p) {
    case 'd': case 'i': case 'u': case 'x': case 'X': case 'c': case 's':
        spec.type = *p++;
        return true;
    default:
        return false;
    }
}

void WritePadded(Output& out, const Spec& spec, const char* text, size_t length) {
    int pad = spec.width > static_cast<int>(length) ? spec.width - static_cast<int>(length) : 0;
    if (!spec.left) out.Repeat(' ', pad);
    out.Write(text, length);
    if (spec.left) out.Repeat(' ', pad);
}

void WriteNumber(Output& out, const Spec& spec, unsigned value, bool negative) {
    char digits[16];
    int count = 0;
    const char* alphabet = spec.type == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    unsigned base = (spec.type == 'x' || spec.type == 'X') ? 16 : 10;
    do {
        digits[count++] = alphabet[value % base];
        value /= base;
    } while (value != 0);

    char prefix[3];
    int prefixLength = 0;
    if (negative) prefix[prefixLength++] = '-';
    if (spec.alternate && base == 16) {
        prefix[prefixLength++] = '0';
        prefix[prefixLength++] = spec.type;
    }
    // The precision is the least number of digits; as in C it turns off zero padding.
    int leadingZeros = spec.precision > count ? spec.precision - count : 0;
    int body = prefixLength + leadingZeros + count;
    int pad = spec.width > body ? spec.width - body : 0;
    bool zeroPad = spec.zero && !spec.left && spec.precision < 0;
    if (zeroPad) {
        leadingZeros += pad;
        pad = 0;
    }
    if (!spec.left) out.Repeat(' ', pad);
    out.Write(prefix, prefixLength);
    out.Repeat('0', leadingZeros);
    while (count > 0) out.Put(digits[--count]);
    if (spec.left) out.Repeat(' ', pad);
}

void WriteConversion(Output& out, const Spec& spec, va_list& args) {
    switch (spec.type) {
    case 'c': {
        char c = static_cast<char>(va_arg(args, int));
        WritePadded(out, spec, &c, 1);
        return;
    }
    case 's': {
        const char* s = va_arg(args, const char*);
        if (s == nullptr) s = "(null)";
        size_t length = spec.precision >= 0 ? strnlen(s, static_cast<size_t>(spec.precision))
                                            : strlen(s);
        WritePadded(out, spec, s, length);
        return;
    }
    case 'd': case 'i': {
        // A long argument is LONG (32 bits); a plain one an int of which the low word counts.
        int raw = va_arg(args, int);
        int32_t v = spec.isLong ? static_cast<int32_t>(raw) : static_cast<int16_t>(raw);
        uint32_t magnitude = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
        WriteNumber(out, spec, magnitude, v < 0);
        return;
    }
    default: {  // u x X
        unsigned raw = va_arg(args, unsigned);
        uint32_t v = spec.isLong ? static_cast<uint32_t>(raw) : static_cast<uint16_t>(raw);
        WriteNumber(out, spec, v, false);
        return;
    }
    }
}

int Format(char* buffer, size_t room, const char* format, va_list args) {
    Output out(buffer, room);
    if (format == nullptr) return out.Finish();
    va_list ap;
    va_copy(ap, args);
    for (const char* p = format; *p != '\0';) {
        if (*p != '%') {
            out.Put(*p++);
            continue;
        }
        const char* start = p++;
        if (*p == '%') {
            out.Put('%');
            ++p;
            continue;
        }
        Spec spec;
        if (ParseSpec(p, spec)) {
            WriteConversion(out, spec, ap);
        } else {
            // Not a conversion: the text as written, up to the character that ended it.
            if (*p != '\0') ++p;
            out.Write(start, static_cast<size_t>(p - start));
        }
    }
    va_end(ap);
    return out.Finish();
}

}  // namespace
}  // namespace zq::kernel

int wvsprintfn(LPSTR out, int outSize, LPCSTR format, va_list args) {
    if (out == nullptr || outSize <= 0) return 0;
    return zq::kernel::Format(out, static_cast<size_t>(outSize) - 1, format, args);
}

int wsprintfn(LPSTR out, int outSize, LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    int n = wvsprintfn(out, outSize, format, args);
    va_end(args);
    return n;
}

int wvsprintf(LPSTR out, LPCSTR format, va_list args) {
    return wvsprintfn(out, zq::kernel::kWindowsLimit + 1, format, args);
}

int wsprintf(LPSTR out, LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    int n = wvsprintf(out, format, args);
    va_end(args);
    return n;
}
