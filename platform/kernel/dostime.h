// DOS dates and times (2-second resolution, local time) and their conversion to and from time_t.
#pragma once

#include <ctime>

#include <windows.h>

namespace zq::kernel {

struct DosDateTime {
    WORD date = 0;  // (year - 1980) << 9 | month << 5 | day
    WORD time = 0;  // hour << 11 | minute << 5 | second / 2
};

// Local time. Moments before 1980 give 1980-01-01 00:00:00 and moments after 2107 give
// 2107-12-31 23:59:58, the ends of what the fields hold; odd seconds round down.
DosDateTime DosDateTimeFromTime(time_t moment);

// false when a field is out of range (month 0 or 13, day 0, hour 24, minute 60,
// second 60, a day the month does not have).
bool TimeFromDosDateTime(DosDateTime dos, time_t& moment);

}  // namespace zq::kernel
