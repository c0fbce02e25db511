// lstrlen, lstrcpy, lstrcpyn, lstrcat, lstrcmp, lstrcmpi. A NULL argument gives NULL (or 0)
// instead of a fault; copies may overlap.
#include <cstring>

#include "kernel/ansi_collate.h"
#include "windows.h"

int lstrlen(LPCSTR s) {
    return s == nullptr ? 0 : static_cast<int>(std::strlen(s));
}

LPSTR lstrcpy(LPSTR dst, LPCSTR src) {
    if (dst == nullptr || src == nullptr) return nullptr;
    std::memmove(dst, src, std::strlen(src) + 1);
    return dst;
}

LPSTR lstrcpyn(LPSTR dst, LPCSTR src, int max) {
    if (dst == nullptr || src == nullptr) return nullptr;
    if (max <= 0) return dst;
    size_t n = strnlen(src, static_cast<size_t>(max) - 1);
    std::memmove(dst, src, n);
    dst[n] = '\0';
    return dst;
}

LPSTR lstrcat(LPSTR dst, LPCSTR src) {
    if (dst == nullptr || src == nullptr) return nullptr;
    size_t end = std::strlen(dst);
    std::memmove(dst + end, src, std::strlen(src) + 1);
    return dst;
}

int lstrcmp(LPCSTR a, LPCSTR b) {
    return zq::kernel::CompareAnsi(a, b, zq::kernel::CaseRule::Sensitive);
}

int lstrcmpi(LPCSTR a, LPCSTR b) {
    return zq::kernel::CompareAnsi(a, b, zq::kernel::CaseRule::Ignore);
}
