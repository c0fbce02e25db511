// DOS dates and times as text, the way WIN.INI [intl] prescribes: the short-date picture
// sShortDate, and sTime, iTime, s1159 and s2359 for the time.
#pragma once

#include <windows.h>

// Date fields: day bits 0-4, month bits 5-8, year 1980 + bits 9-15.
int FormatDosDate(WORD date, LPSTR text, int textSize);
// Time fields: seconds / 2 bits 0-4, minutes bits 5-10, hours bits 11-15.
int FormatDosTime(WORD time, LPSTR text, int textSize);
