// Fuzzes wsprintfn with formats from the input: the output must stay inside the buffer and
// be terminated, whatever the widths, precisions and stray '%' signs.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "windows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // First byte: the buffer size; the rest: the format.
    int outSize = data[0];
    std::string format(reinterpret_cast<const char*>(data + 1), size - 1);
    format = format.c_str();  // up to the first NUL, as a program's format would be
    // Every argument is the same string, so that %s finds one and the numbers read its
    // address; more conversions than arguments would read past them, so such input is skipped.
    size_t percents = 0;
    for (char c : format) percents += c == '%';
    if (percents > 8) return 0;
    static const char text[] = "argument";
    const char* a = text;
    std::vector<char> out(outSize + 1, '#');
    int n = wsprintfn(out.data(), outSize, format.c_str(), a, a, a, a, a, a, a, a);
    if (outSize == 0) {
        if (n != 0 || out[0] != '#') std::abort();
        return 0;
    }
    if (n < 0 || n > outSize - 1 || out[n] != '\0' || out[outSize] != '#') std::abort();
    return 0;
}
