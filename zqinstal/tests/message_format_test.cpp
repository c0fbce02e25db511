// SetupMessage with its string table, and the DOS date and time texts of WIN.INI [intl].
#include "dos_format.h"
#include "setup_fixture.h"
#include "setup_ids.h"
#include "setup_message.h"

namespace zq::setup::test {
namespace {

class Messages : public SetupTest {};

TEST_F(Messages, AStringOfTheTableIsFormattedAndShownTaskModalUnderTheTitle) {
    const HWND other = Owner();
    lstrcpy(g_setup.title, "Tunestack Setup");
    Answer([&](const Modal& m) {
        EXPECT_EQ(m.caption, "Tunestack Setup");
        EXPECT_EQ(m.text, "Error reading file drivers\\vol.drv. Installation cancelled.");
        EXPECT_FALSE(GetWindow(m.hwnd, GW_OWNER));
        EXPECT_FALSE(IsWindowEnabled(other));  // task-modal: the program's windows wait
        Press(m.hwnd, IDOK);
    });
    const int beeps = Beeps();
    EXPECT_EQ(SetupMessage(MB_ICONSTOP | MB_OK, IDS_READERROR, static_cast<LPCSTR>("drivers\\vol.drv")), IDOK);
    EXPECT_GT(Beeps(), beeps);
    EXPECT_TRUE(IsWindowEnabled(other));
}

TEST_F(Messages, TheButtonChosenIsTheResult) {
    AnswerWith(IDNO, "Are you sure you want to cancel the software installation?");
    EXPECT_EQ(SetupMessage(MB_ICONQUESTION | MB_YESNO, IDS_CANCELSETUP), IDNO);
    AnswerWith(IDRETRY);
    EXPECT_EQ(SetupMessage(MB_ICONEXCLAMATION | MB_RETRYCANCEL, IDS_DISKFULL), IDRETRY);
}

TEST_F(Messages, AMissingStringShowsInvalidStringId) {
    AnswerWith(IDOK, "Invalid string id.");
    EXPECT_EQ(SetupMessage(MB_ICONSTOP | MB_OK, 4321, static_cast<LPCSTR>("unused")), IDOK);
}

TEST_F(Messages, LongArgumentsAreCutAtTheMessagesLimit) {
    const std::string longName(600, 'x');
    Answer([&](const Modal& m) {
        EXPECT_EQ(m.text.size(), 512u);
        EXPECT_EQ(m.text.substr(0, 26), "Error reading file xxxxxxx");
        Press(m.hwnd, IDOK);
    });
    SetupMessage(MB_ICONSTOP | MB_OK, IDS_READERROR, longName.c_str());
}

class DosTexts : public SetupTest {
protected:
    static void Intl(const char* key, const char* value) { WriteProfileString("intl", key, value); }
    static std::string Date(WORD date) {
        char text[64];
        FormatDosDate(date, text, sizeof text);
        return text;
    }
    static std::string Time(WORD time) {
        char text[64];
        FormatDosTime(time, text, sizeof text);
        return text;
    }
};

TEST_F(DosTexts, DatesFollowTheShortDatePicture) {
    struct Case {
        const char* picture;
        int year, month, day;
        const char* expected;
    };
    const Case cases[] = {
        {"M/d/yy", 1995, 3, 5, "3/5/95"},      {"dd.MM.yyyy", 1995, 3, 5, "05.03.1995"},
        {"yy", 2001, 1, 1, "01"},               {"yyy-MMM-ddd", 1995, 3, 5, "95-033-055"},
        {"Y/m/D", 1995, 12, 31, "95/12/31"},    {"", 1995, 3, 5, ""},
        {"d. M. yyyyyy", 2107, 7, 4, "4. 7. 2107"},
    };
    for (const Case& c : cases) {
        Intl("sShortDate", c.picture);
        EXPECT_EQ(Date(DosDate(c.year, c.month, c.day)), c.expected) << c.picture;
    }
    Intl("sShortDate", "dd/MM/yyyy");
    char tiny[6];
    FormatDosDate(DosDate(1995, 3, 5), tiny, sizeof tiny);
    EXPECT_STREQ(tiny, "05/03");  // bounded by the buffer
}

TEST_F(DosTexts, TimesFollowTheClockSettings) {
    struct Case {
        const char* iTime;
        const char* sTime;
        const char* s1159;
        const char* s2359;
        int hour, minute, second;
        const char* expected;
    };
    const Case cases[] = {
        {"0", ":", "AM", "PM", 14, 5, 8, "2:05:08 PM"},
        {"0", ":", "AM", "PM", 0, 30, 0, "12:30:00 AM"},
        {"0", ":", "AM", "PM", 12, 0, 0, "12:00:00 PM"},
        {"0", ":", "vorm", "nachm", 9, 59, 58, "9:59:58 vorm"},
        {"1", ":", "AM", "", 14, 5, 8, "14:05:08 "},
        {"1", ".", "", "h", 0, 5, 0, "0.05.00 h"},
        {"0", "", "AM", "PM", 14, 5, 8, "2:05:08 PM"},  // no separator given: ":"
    };
    for (const Case& c : cases) {
        Intl("iTime", c.iTime);
        Intl("sTime", c.sTime);
        Intl("s1159", c.s1159);
        Intl("s2359", c.s2359);
        EXPECT_EQ(Time(DosTime(c.hour, c.minute, c.second)), c.expected) << c.hour << ":" << c.minute;
    }
}

}  // namespace
}  // namespace zq::setup::test
