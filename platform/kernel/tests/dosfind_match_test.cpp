// DOS wildcard matching of 8.3 names.
#include "kernel/dosfind_match.h"

#include <gtest/gtest.h>

namespace zq::kernel {
namespace {

TEST(DosPatternMatch, Table) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*.*", "README.TXT", true},
        {"*.*", "README", true},
        {"*.*", ".", true},
        {"*.*", "..", true},
        {"*", "README", true},
        {"*", "README.TXT", false},  // no dot: the extension must be blank
        {"*.", "README", true},
        {"*.", "README.TXT", false},
        {"*.DR?", "VGA.DRV", true},
        {"*.DR?", "VGA.DR", true},   // '?' at the end of a field matches nothing
        {"*.DR?", "VGA.DLL", false},
        {"*.DR?", "VGA", false},
        {"A?", "A", true},
        {"A?", "AB", true},
        {"A?", "ABC", false},
        {"A?C", "AC", false},        // ... but only at the end
        {"A?C", "ABC", true},
        {"????????.???", "ABCDEFGH.XYZ", true},
        {"readme.txt", "README.TXT", true},  // case does not count
        {"README.TXT", "README.TX", false},
        {"R*ME.TXT", "ROME.TXT", true},      // after '*' the field is ignored
        {"R*ME.TXT", "RXYZ.TXT", true},
        {"LONGERTHAN8.TXT", "LONGERTH.TXT", true},  // cut to eight
        {"FILE.TEXT", "FILE.TEX", true},             // and to three
        {"*.TXT", ".", false},
        {".", ".", true},
        {"..", ".", false},
        {"*.*", "PROGRA~1.TXT", true},
        {"PROGRA~?.*", "PROGRA~1", true},
        {"", "A", false},
        {"A", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesDosPattern(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
}

}  // namespace
}  // namespace zq::kernel
