// FormatDosDate and FormatDosTime from WIN.INI [intl].
#include "dos_format.h"

#include "zq/bounded.h"

namespace {

constexpr int kPictureMax = 32;
constexpr int kSuffixMax = 12;

bool Is(char c, char letter) { return c == letter || c == letter - 'a' + 'A'; }

}  // namespace

int FormatDosDate(WORD date, LPSTR text, int textSize) {
    if (!text || textSize <= 0) return 0;
    text[0] = '\0';
    char picture[kPictureMax + 1];
    GetProfileString("intl", "sShortDate", "", picture, sizeof picture);
    const int day = date & 0x1F, month = (date >> 5) & 0x0F, year = 1980 + (date >> 9);
    int used = 0;
    auto put = [&](LPCSTR format, int value) {
        used += wsprintfn(text + used, textSize - used, format, value);
    };
    for (LPCSTR p = picture; *p && used < textSize - 1;) {
        if (Is(*p, 'y')) {
            int run = 0;
            while (Is(*p, 'y')) ++p, ++run;
            if (run < 4) put("%02d", year % 100);
            else put("%4d", year);
        } else if (Is(*p, 'd') || Is(*p, 'm')) {
            const int value = Is(*p, 'd') ? day : month;
            const bool twoDigits = Is(p[1], *p | 0x20);
            p += twoDigits ? 2 : 1;
            put(twoDigits ? "%02d" : "%d", value);
        } else {
            text[used++] = *p++;
            text[used] = '\0';
        }
    }
    return used;
}

int FormatDosTime(WORD time, LPSTR text, int textSize) {
    if (!text || textSize <= 0) return 0;
    char separator[2 + 1];
    GetProfileString("intl", "sTime", ":", separator, sizeof separator);
    // NOTE: an empty sTime would put a NUL in the middle of the text and cut it after the
    // hour; the usual separator stands in for it.
    const char sep = separator[0] ? separator[0] : ':';
    char suffix[kSuffixMax + 1];
    GetProfileString("intl", "s2359", "PM", suffix, sizeof suffix);
    UINT hours = time >> 11;
    const UINT minutes = (time >> 5) & 0x3F, seconds = (time & 0x1F) * 2;
    if (GetProfileInt("intl", "iTime", 0) == 0) {
        if (hours < 12) GetProfileString("intl", "s1159", "AM", suffix, sizeof suffix);
        if (hours == 0) hours = 12;
        else if (hours > 12) hours -= 12;
    }
    return wsprintfn(text, textSize, "%u%c%02u%c%02u %s", hours, sep, minutes, sep, seconds, static_cast<LPSTR>(suffix));
}
