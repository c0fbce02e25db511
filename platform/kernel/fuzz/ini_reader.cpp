// Fuzz target: arbitrary bytes as an INI file. Parsing, lookups and enumeration into small
// buffers must never crash, the text must come back byte for byte, and a value written
// with SetValue must read back after a round trip through the text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/ini_document.h"
#include "kernel/profile_format.h"

namespace {

using zq::kernel::IniDocument;

void Check(bool ok) {
    if (!ok) std::abort();
}

// A name or value that the profile functions would write: letters and digits only, so
// that its read-back form is itself (no blanks to trim, no quotes, no line breaks).
std::string SafeText(std::string_view bytes, size_t from, size_t length) {
    static const char kAlphabet[] = "abcdefghijKLMNOPQRST0123456789";
    std::string out;
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = from + i < bytes.size() ? static_cast<unsigned char>(bytes[from + i]) : 0;
        out += kAlphabet[c % (sizeof kAlphabet - 1)];
    }
    return out;
}

// Each cut list must still be a list: names that end inside the buffer, then an empty one.
void ListIntoSmallBuffers(const std::vector<std::string>& names) {
    char buf[12];
    for (int size = 0; size <= static_cast<int>(sizeof buf); ++size) {
        std::memset(buf, 'x', sizeof buf);
        int n = zq::kernel::CopyProfileNameList(names, buf, size);
        Check(n >= 0 && (size == 0 ? n == 0 : n <= size - 1));
        if (size < 2) continue;
        int i = 0;
        while (i < size && buf[i] != '\0') i += static_cast<int>(strnlen(buf + i, static_cast<size_t>(size - i))) + 1;
        Check(i < size && buf[i] == '\0' && n <= i + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    IniDocument doc = IniDocument::Parse(bytes);
    Check(doc.Serialize() == bytes);

    const std::vector<std::string> sections = doc.Sections();
    ListIntoSmallBuffers(sections);
    for (size_t i = 0; i < sections.size() && i < 8; ++i) {
        const std::vector<std::string> keys = doc.Keys(sections[i]);
        ListIntoSmallBuffers(keys);
        for (size_t k = 0; k < keys.size() && k < 8; ++k) {
            std::optional<std::string> value = doc.Value(sections[i], keys[k]);
            Check(value.has_value());
            char buf[5];
            Check(zq::kernel::CopyProfileValue(*value, buf, sizeof buf) <= 4);
            zq::kernel::ParseProfileInt(*value);
        }
    }

    const std::string section = SafeText(bytes, 0, 1 + size % 3);
    const std::string key = SafeText(bytes, 3, 1 + size % 2);
    const std::string value = SafeText(bytes, 5, size % 4);
    doc.SetValue(section, key, value);
    IniDocument again = IniDocument::Parse(doc.Serialize());
    Check(again.Value(section, key) == value);
    Check(again.Serialize() == doc.Serialize());
    Check(again.DeleteKey(section, key));
    Check(IniDocument::Parse(again.Serialize()).Serialize() == again.Serialize());
    return 0;
}
