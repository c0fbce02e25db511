// The sort order of Windows ANSI (Latin-1) text used by lstrcmp and lstrcmpi.
#pragma once

namespace zq::kernel {

enum class CaseRule { Sensitive, Ignore };

// Compares two strings (nullptr counts as "") the way a user expects a list to be sorted:
//   1. by letters and symbols, without regard to accent or case: symbols and punctuation
//      (in code order) come before digits, digits before letters; an accented letter sorts
//      with its base letter, and the ligatures and ß with their two letters (Æ as "AE",
//      ß as "ss", Þ as "TH"); shorter sorts first;
//   2. then by accents: the plain letter first;
//   3. then, for CaseRule::Sensitive, lower case before upper case;
//   4. and, for CaseRule::Sensitive, finally by code, so that only equal strings compare 0.
// Returns -1, 0 or 1.
int CompareAnsi(const char* a, const char* b, CaseRule rule);

}  // namespace zq::kernel
