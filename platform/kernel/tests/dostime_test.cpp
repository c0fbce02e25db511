// DOS dates and times: the field layout, 2-second resolution, range ends, and files.
#include "kernel/dostime.h"

#include <gtest/gtest.h>

#include "kernel/files_table.h"
#include "testsupport/temp_root.h"

namespace zq::kernel {
namespace {

time_t LocalMoment(int year, int month, int day, int hour, int minute, int second) {
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return mktime(&t);
}

TEST(DosDateTime, FieldsFromLocalTime) {
    struct Case {
        int year, month, day, hour, minute, second;
        WORD date, time;
    };
    const Case cases[] = {
        {1980, 1, 1, 0, 0, 0, 0x0021, 0x0000},
        {1994, 6, 15, 13, 45, 31, (14 << 9) | (6 << 5) | 15, (13 << 11) | (45 << 5) | 15},
        {2024, 2, 29, 23, 59, 59, (44 << 9) | (2 << 5) | 29, (23 << 11) | (59 << 5) | 29},
        {2107, 12, 31, 23, 59, 58, (127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29},
        {1979, 12, 31, 23, 59, 59, 0x0021, 0x0000},  // before 1980: the first DOS moment
        {2110, 1, 1, 0, 0, 0, (127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29},
    };
    for (const Case& c : cases) {
        DosDateTime dos = DosDateTimeFromTime(LocalMoment(c.year, c.month, c.day, c.hour, c.minute, c.second));
        EXPECT_EQ(dos.date, c.date) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(dos.time, c.time) << c.hour << ":" << c.minute << ":" << c.second;
    }
}

TEST(DosDateTime, RoundTripKeepsEvenSeconds) {
    for (int second : {0, 1, 30, 31, 58, 59}) {
        time_t moment = LocalMoment(2001, 9, 8, 7, 6, second);
        time_t back = 0;
        ASSERT_TRUE(TimeFromDosDateTime(DosDateTimeFromTime(moment), back));
        EXPECT_EQ(back, moment - (second % 2)) << second;
    }
}

TEST(DosDateTime, OutOfRangeFieldsAreRefused) {
    const DosDateTime bad[] = {
        {(10 << 9) | (0 << 5) | 1, 0},             // month 0
        {(10 << 9) | (13 << 5) | 1, 0},            // month 13
        {(10 << 9) | (1 << 5) | 0, 0},             // day 0
        {(10 << 9) | (4 << 5) | 31, 0},            // 31 April
        {(21 << 9) | (2 << 5) | 29, 0},            // 29 February 2001
        {0x0021, 24 << 11},                        // hour 24
        {0x0021, 60 << 5},                         // minute 60
        {0x0021, 30},                              // second 60
    };
    time_t moment;
    for (const DosDateTime& d : bad)
        EXPECT_FALSE(TimeFromDosDateTime(d, moment)) << std::hex << d.date << " " << d.time;
    EXPECT_TRUE(TimeFromDosDateTime({(20 << 9) | (2 << 5) | 29, 0}, moment));  // 29 February 2000
}

TEST(DosFileTime, SetAndGetOnAnOpenFile) {
    test::TempRoot root;
    HFILE f = _lcreat("C:\\STAMP.DAT", 0);
    ASSERT_NE(f, HFILE_ERROR);
    const WORD date = (15 << 9) | (11 << 5) | 30;          // 30 November 1995
    const WORD oddTime = (17 << 11) | (3 << 5) | 21;       // 17:03:42
    EXPECT_EQ(DosSetFileTime(f, date, oddTime), 0u);
    WORD gotDate = 0, gotTime = 0;
    EXPECT_EQ(DosGetFileTime(f, &gotDate, &gotTime), 0u);
    EXPECT_EQ(gotDate, date);
    EXPECT_EQ(gotTime, oddTime);

    struct stat st {};
    ASSERT_EQ(stat((root.root() + "/STAMP.DAT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, LocalMoment(1995, 11, 30, 17, 3, 42));

    EXPECT_NE(DosSetFileTime(f, 0, 0), 0u);  // month 0
    _lclose(f);
    EXPECT_EQ(DosGetFileTime(f, &gotDate, &gotTime), static_cast<UINT>(DOSERR_INVALID_HANDLE));
    EXPECT_EQ(DosSetFileTime(f, date, oddTime), static_cast<UINT>(DOSERR_INVALID_HANDLE));
}

}  // namespace
}  // namespace zq::kernel
