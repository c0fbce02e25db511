// Fuzzes the collation: for any strings, lstrcmp must be a total order consistent with
// equality and with lstrcmpi, which in turn must ignore case.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kernel/ansi_case.h"
#include "windows.h"

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(zq::kernel::AnsiToUpperChar(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input is up to three strings separated by NUL bytes.
    std::string parts[3];
    int which = 0;
    for (size_t i = 0; i < size && which < 3; ++i) {
        if (data[i] == 0) ++which;
        else parts[which] += static_cast<char>(data[i]);
    }
    const std::string& a = parts[0];
    const std::string& b = parts[1];
    const std::string& c = parts[2];
    int ab = Sign(lstrcmp(a.c_str(), b.c_str()));
    if (ab != -Sign(lstrcmp(b.c_str(), a.c_str()))) std::abort();        // antisymmetric
    if ((ab == 0) != (a == b)) std::abort();                              // 0 only when equal
    int iab = Sign(lstrcmpi(a.c_str(), b.c_str()));
    if (iab != -Sign(lstrcmpi(b.c_str(), a.c_str()))) std::abort();
    if (iab != 0 && iab != ab) std::abort();  // case only decides among case-equal strings
    if (lstrcmpi(a.c_str(), Upper(a).c_str()) != 0) std::abort();
    // Transitive: a <= b and b <= c give a <= c.
    int bc = Sign(lstrcmp(b.c_str(), c.c_str()));
    int ac = Sign(lstrcmp(a.c_str(), c.c_str()));
    if (ab <= 0 && bc <= 0 && ac > 0) std::abort();
    if (ab >= 0 && bc >= 0 && ac < 0) std::abort();
    return 0;
}
