// The [intl] section of a new WIN.INI, taken from the user's locale.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zq::kernel {

// What the C library tells of a locale, in its own notation (strftime formats).
struct LocaleFacts {
    std::string name;            // "de_DE.UTF-8", "C", ...
    std::string dateFormat;      // D_FMT, e.g. "%d.%m.%Y"
    std::string timeFormat;      // T_FMT, e.g. "%H:%M:%S" or "%r"
    std::string timeFormatAmPm;  // T_FMT_AMPM, what "%r" stands for
    std::string am, pm;          // AM_STR, PM_STR
    std::string decimal;         // RADIXCHAR
    std::string thousands;       // THOUSEP
};

// The facts of the locale the environment selects (LC_ALL, LC_TIME, LANG ...), read without
// changing the process's own locale.
LocaleFacts UserLocaleFacts();

// The [intl] keys and values, in the order they are written.
std::vector<std::pair<std::string, std::string>> IntlSettings(const LocaleFacts& facts);

}  // namespace zq::kernel
