// How the profile functions hand values, name lists and numbers back to the caller: the
// Windows rules for bounded buffers, double-NUL lists and leading-digit numbers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "win/types.h"

namespace zq::kernel {

// Copies text (up to its first NUL) into out, cut to outSize - 1 characters and always
// terminated; returns the characters copied. outSize <= 0 or out == NULL: 0, nothing written.
int CopyProfileValue(std::string_view text, LPSTR out, int outSize);

// Copies names as a list: each name NUL-terminated, the list ended by one more NUL.
// Returns the characters of the list without its final NUL. When the list does not fit,
// the name that overflows is cut, the list still ends in two NULs, and the result is
// outSize - 2 (Windows' rule). Empty names are left out: they would read as the list's end.
int CopyProfileNameList(const std::vector<std::string>& names, LPSTR out, int outSize);

// The number GetPrivateProfileInt gives for a key's value (already trimmed and unquoted):
// an optional '-', then the leading decimal digits; no digit gives 0. The digits
// accumulate in 32 bits and wrap, so the low word is the number Win16 gives and a program
// that casts to int sees small negatives as written.
UINT ParseProfileInt(std::string_view value);

// A caller's default string as Windows uses it: NULL is "", trailing blanks dropped.
std::string_view ProfileDefault(LPCSTR defaultValue);

// A section or key name as given by a program, blanks around it dropped (names in the
// file are compared the same way).
std::string_view ProfileName(LPCSTR name);

}  // namespace zq::kernel
