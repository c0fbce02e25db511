// DOS dates and times (2-second resolution, local time) and their conversion to and from time_t.
#include "kernel/dostime.h"

namespace zq::kernel {
namespace {

constexpr DosDateTime kFirstDosMoment{(0 << 9) | (1 << 5) | 1, 0};
constexpr DosDateTime kLastDosMoment{(127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29};

}  // namespace

DosDateTime DosDateTimeFromTime(time_t moment) {
    struct tm local {};
    if (localtime_r(&moment, &local) == nullptr) return kFirstDosMoment;
    int year = local.tm_year + 1900;
    if (year < 1980) return kFirstDosMoment;
    if (year > 2107) return kLastDosMoment;
    // A leap second (tm_sec 60) would not fit the 5-bit field.
    int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    DosDateTime dos;
    dos.date = static_cast<WORD>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    dos.time = static_cast<WORD>((local.tm_hour << 11) | (local.tm_min << 5) | (second / 2));
    return dos;
}

bool TimeFromDosDateTime(DosDateTime dos, time_t& moment) {
    struct tm local {};
    local.tm_year = 80 + (dos.date >> 9);
    local.tm_mon = ((dos.date >> 5) & 0x0F) - 1;
    local.tm_mday = dos.date & 0x1F;
    local.tm_hour = dos.time >> 11;
    local.tm_min = (dos.time >> 5) & 0x3F;
    local.tm_sec = (dos.time & 0x1F) * 2;
    local.tm_isdst = -1;  // let the zone decide, as the clock on the wall does
    if (local.tm_mon < 0 || local.tm_mon > 11 || local.tm_mday < 1 || local.tm_hour > 23 ||
        local.tm_min > 59 || local.tm_sec > 59)
        return false;
    struct tm wanted = local;
    moment = mktime(&local);
    if (moment == static_cast<time_t>(-1)) return false;
    // mktime carries a 31st of a 30-day month into the next month: refuse such days.
    return local.tm_mday == wanted.tm_mday && local.tm_mon == wanted.tm_mon;
}

}  // namespace zq::kernel
