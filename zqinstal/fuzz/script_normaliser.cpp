// Fuzz target: arbitrary bytes as "setup.inf". The first two bytes are the Windows version
// the conditions compare with, the rest the script. The normalised text must be a list of
// LF-ended lines without CR, inside the buffer; then the lookups and the macro expansion
// run over it with small buffers, which must stay terminated and in bounds.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "setup_memory.h"
#include "setup_script.h"
#include "setup_state.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// A few names taken from the text itself, so that lookups find something.
void Lookups() {
    const char* text = g_setup.script.text;
    std::vector<std::string> sections;
    for (const char* line = text; line && *line;) {
        const char* end = std::strchr(line, '\n');
        if (!end) end = line + std::strlen(line);
        if (*line == '[') {
            const char* close = static_cast<const char*>(std::memchr(line, ']', static_cast<size_t>(end - line)));
            if (close) sections.emplace_back(line + 1, static_cast<size_t>(close - line - 1));
        }
        line = *end ? end + 1 : end;
        if (sections.size() > 8) break;
    }
    sections.push_back("setup");
    for (const std::string& s : sections) {
        for (UINT size : {1u, 2u, 7u, 64u}) {
            std::vector<char> keys(size + 1, '\x55');
            std::fill(keys.begin(), keys.end() - 1, '\0');
            const UINT n = GetSectionKeys(s.c_str(), keys.data(), size);
            Check(n <= size && keys[size] == '\x55');
            Check(keys[size - 1] == '\0');  // the list ends inside the buffer
            for (const char* k = keys.data(); k < keys.data() + size && *k; k += std::strlen(k) + 1) {
                char value[6];
                std::memset(value, '\x55', sizeof value);
                const UINT got = GetScriptValue(s.c_str(), k, value, 4);
                Check(got <= 4 && value[5] == '\x55');
                if (got) Check(value[got] == '\0');
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const WORD version = static_cast<WORD>(data[0] << 8 | data[1]);
    const UINT length = static_cast<UINT>(size - 2);
    ResetSetupState();
    auto* text = static_cast<char*>(SetupAlloc(length + 2));
    std::memcpy(text, data + 2, length);
    const UINT n = NormaliseScriptText(text, length, version, nullptr);
    Check(n <= length + 1 && text[n] == '\0');
    Check(n == 0 || text[n - 1] == '\n');
    Check(std::memchr(text, '\r', n) == nullptr);
    g_setup.script.text = text;
    g_setup.script.length = n;
    Lookups();
    std::strcpy(g_setup.destDir, "c:\\audio");
    std::strcpy(g_setup.sourceDir, "a:\\");
    std::strcpy(g_setup.windowsDir, "c:\\windows");
    std::strcpy(g_setup.systemDir, "c:\\windows\\system");
    if (ExpandScriptMacros()) {
        Check(g_setup.script.text[g_setup.script.length] == '\0');
        Lookups();
    }
    ResetSetupState();
    return 0;
}
