// The [intl] section of a new WIN.INI from the user's locale: formats from the C library's
// locale data, language and country codes from a table of our own.
#include "kernel/windows_dir_intl.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace zq::kernel {
namespace {

struct Country {
    const char* territory;  // ISO 3166 code as in locale names
    const char* name;
    int code;               // the telephone country code, as Windows uses
    const char* shortDate;  // when the locale is not installed
    bool hours24;           // likewise
    bool metric;
};

const Country kCountries[] = {
    {"US", "United States", 1, "M/d/yy", false, false},
    {"CA", "Canada", 2, "yy-MM-dd", true, true},
    {"MX", "Mexico", 52, "dd/MM/yy", false, true},
    {"BR", "Brazil", 55, "dd/MM/yy", true, true},
    {"GB", "United Kingdom", 44, "dd/MM/yy", true, true},
    {"IE", "Ireland", 353, "dd/MM/yy", true, true},
    {"DE", "Germany", 49, "dd.MM.yyyy", true, true},
    {"AT", "Austria", 43, "dd.MM.yyyy", true, true},
    {"CH", "Switzerland", 41, "dd.MM.yy", true, true},
    {"FR", "France", 33, "dd/MM/yy", true, true},
    {"BE", "Belgium", 32, "d/MM/yy", true, true},
    {"NL", "Netherlands", 31, "d-MM-yy", true, true},
    {"IT", "Italy", 39, "dd/MM/yy", true, true},
    {"ES", "Spain", 34, "d/MM/yy", true, true},
    {"PT", "Portugal", 351, "dd-MM-yy", true, true},
    {"SE", "Sweden", 46, "yyyy-MM-dd", true, true},
    {"NO", "Norway", 47, "dd.MM.yy", true, true},
    {"DK", "Denmark", 45, "dd-MM-yy", true, true},
    {"FI", "Finland", 358, "d.M.yyyy", true, true},
    {"IS", "Iceland", 354, "d.M.yyyy", true, true},
    {"AU", "Australia", 61, "d/MM/yy", false, true},
    {"NZ", "New Zealand", 64, "d/MM/yy", false, true},
};

struct Language {
    const char* language;   // ISO 639 code as in locale names
    const char* territory;  // "" for any
    const char* code;       // Windows's three-letter code
};

// More specific entries first.
const Language kLanguages[] = {
    {"en", "GB", "eng"}, {"en", "IE", "eng"}, {"en", "AU", "eng"}, {"en", "NZ", "eng"},
    {"en", "", "enu"},   {"de", "", "deu"},   {"fr", "CA", "frc"}, {"fr", "", "fra"},
    {"it", "", "ita"},   {"es", "", "esp"},   {"nl", "", "nld"},   {"sv", "", "sve"},
    {"da", "", "dan"},   {"fi", "", "fin"},   {"nb", "", "nor"},   {"nn", "", "nor"},
    {"no", "", "nor"},   {"pt", "BR", "ptb"}, {"pt", "", "ptg"},   {"is", "", "isl"},
};

// "de_DE.UTF-8@euro" -> language "de", territory "DE".
void SplitLocaleName(std::string_view name, std::string& language, std::string& territory) {
    size_t end = name.find_first_of(".@");
    name = name.substr(0, end);
    size_t underscore = name.find('_');
    language = std::string(name.substr(0, underscore));
    territory = underscore == std::string_view::npos ? "" : std::string(name.substr(underscore + 1));
}

const Country* FindCountry(const std::string& territory) {
    for (const Country& c : kCountries)
        if (territory == c.territory) return &c;
    return nullptr;
}

const char* LanguageCode(const std::string& language, const std::string& territory) {
    for (const Language& l : kLanguages)
        if (language == l.language && (!*l.territory || territory == l.territory)) return l.code;
    return "enu";
}

// WIN.INI is in the ANSI (Latin-1) character set; the C library speaks UTF-8.
std::string ToAnsi(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        unsigned cp = c;
        size_t len = 1;
        if (c >= 0xC0 && c < 0xE0) cp = c & 0x1F, len = 2;
        else if (c >= 0xE0 && c < 0xF0) cp = c & 0x0F, len = 3;
        else if (c >= 0xF0) cp = c & 0x07, len = 4;
        if (i + len > utf8.size()) break;
        for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += len;
        if (cp == 0x202F || cp == 0x2009) cp = 0xA0;  // narrow and thin spaces
        out += cp <= 0xFF ? static_cast<char>(cp) : '?';
    }
    return out;
}

// A strftime date format as a Windows date picture ("%d.%m.%Y" -> "dd.MM.yyyy").
std::string DatePicture(std::string_view format) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        char flag = 0;
        char spec = format[++i];
        if ((spec == '-' || spec == '0' || spec == '_') && i + 1 < format.size()) flag = spec, spec = format[++i];
        bool unpadded = flag == '-' || flag == '_';
        switch (spec) {
            case 'd': out += unpadded ? "d" : "dd"; break;
            case 'e': out += "d"; break;
            case 'm': out += unpadded ? "M" : "MM"; break;
            case 'y': out += "yy"; break;
            case 'Y': out += "yyyy"; break;
            case 'D': out += "MM/dd/yy"; break;
            case 'F': out += "yyyy-MM-dd"; break;
            default: break;  // weekday and month names have no place in a short date
        }
    }
    return out;
}

struct TimeShape {
    bool found = false;
    bool hours24 = false;
    bool leadingZero = false;
    char separator = ':';
};

TimeShape ReadTimeFormat(std::string format, const std::string& ampmFormat) {
    // Expand the combined forms the C library uses for T_FMT.
    for (auto [from, to] : {std::pair<std::string, std::string>{"%r", ampmFormat},
                            {"%T", "%H:%M:%S"}, {"%R", "%H:%M"}}) {
        for (size_t at; (at = format.find(from)) != std::string::npos;) format.replace(at, 2, to);
    }
    TimeShape shape;
    for (size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] != '%') continue;
        size_t at = i + 1;
        char flag = 0;
        if (format[at] == '-' || format[at] == '0' || format[at] == '_') flag = format[at++];
        if (at >= format.size()) break;
        char spec = format[at];
        if (spec != 'H' && spec != 'I' && spec != 'k' && spec != 'l') {
            i = at;
            continue;
        }
        shape.found = true;
        shape.hours24 = spec == 'H' || spec == 'k';
        bool padded = spec == 'H' || spec == 'I';
        if (flag == '-' || flag == '_') padded = false;
        if (flag == '0') padded = true;
        shape.leadingZero = padded;
        if (at + 1 < format.size() && format[at + 1] != '%') shape.separator = format[at + 1];
        break;
    }
    return shape;
}

char FirstSeparator(const std::string& picture) {
    for (char c : picture)
        if (c != 'd' && c != 'M' && c != 'y') return c;
    return '/';
}

// 0 = month first, 1 = day first, 2 = year first.
int DateOrder(const std::string& picture) {
    for (char c : picture) {
        if (c == 'M') return 0;
        if (c == 'd') return 1;
        if (c == 'y') return 2;
    }
    return 0;
}

std::string LocaleNameFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"})
        if (const char* v = std::getenv(variable); v && *v) return v;
    return "C";
}

}  // namespace

LocaleFacts UserLocaleFacts() {
    LocaleFacts facts;
    facts.name = LocaleNameFromEnvironment();
    // A locale object of its own: the process's locale (what printf and strtod use) is
    // left as it is.
    locale_t loc = newlocale(LC_TIME_MASK | LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) return facts;  // not installed: the tables decide
    facts.dateFormat = nl_langinfo_l(D_FMT, loc);
    facts.timeFormat = nl_langinfo_l(T_FMT, loc);
    facts.timeFormatAmPm = nl_langinfo_l(T_FMT_AMPM, loc);
    facts.am = nl_langinfo_l(AM_STR, loc);
    facts.pm = nl_langinfo_l(PM_STR, loc);
    facts.decimal = nl_langinfo_l(RADIXCHAR, loc);
    facts.thousands = nl_langinfo_l(THOUSEP, loc);
    freelocale(loc);
    return facts;
}

std::vector<std::pair<std::string, std::string>> IntlSettings(const LocaleFacts& facts) {
    std::string language, territory;
    SplitLocaleName(facts.name, language, territory);
    bool neutral = language == "C" || language == "POSIX" || language.empty();
    const Country* country = FindCountry(neutral ? std::string("US") : territory);
    const Country& c = country ? *country : kCountries[0];

    // The C locale's own formats say nothing of the user; the country's usual ones do.
    bool localeKnown = !neutral && !facts.dateFormat.empty();
    std::string shortDate = localeKnown ? ToAnsi(DatePicture(facts.dateFormat)) : c.shortDate;
    // Windows's own US short date: the C library's "MM/dd/yyyy" is wider than the fields
    // programs laid out for it.
    if (country && std::strcmp(country->territory, "US") == 0) shortDate = c.shortDate;
    if (shortDate.empty()) shortDate = c.shortDate;

    TimeShape time;
    if (localeKnown) time = ReadTimeFormat(facts.timeFormat, facts.timeFormatAmPm);
    if (!time.found) time.hours24 = c.hours24, time.leadingZero = c.hours24;

    std::string am, pm;
    if (!time.hours24) {
        am = localeKnown && !facts.am.empty() ? ToAnsi(facts.am) : "AM";
        pm = localeKnown && !facts.pm.empty() ? ToAnsi(facts.pm) : "PM";
    }
    std::string decimal = localeKnown && !facts.decimal.empty() ? ToAnsi(facts.decimal) : ".";
    std::string thousands = localeKnown && !facts.thousands.empty() ? ToAnsi(facts.thousands)
                                                                     : (decimal == "," ? "." : ",");

    return {
        {"sLanguage", neutral ? "enu" : LanguageCode(language, territory)},
        {"sCountry", c.name},
        {"iCountry", std::to_string(c.code)},
        {"iDate", std::to_string(DateOrder(shortDate))},
        {"sDate", std::string(1, FirstSeparator(shortDate))},
        {"sShortDate", shortDate},
        {"iTime", time.hours24 ? "1" : "0"},
        {"sTime", std::string(1, time.separator)},
        {"iTLZero", time.leadingZero ? "1" : "0"},
        {"s1159", am},
        {"s2359", pm},
        {"sDecimal", decimal},
        {"sThousand", thousands},
        {"sList", decimal == "," ? ";" : ","},
        {"iMeasure", c.metric ? "0" : "1"},
    };
}

}  // namespace zq::kernel
