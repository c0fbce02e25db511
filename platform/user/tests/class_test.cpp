// Window classes: which registrations are refused, how CreateWindow finds a class for an
// instance, UnregisterClass while windows live, and the class words, longs and extra bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "windows_fixture.h"

namespace zq::user::test {
namespace {

const HINSTANCE kFirst(0x0101), kSecond(0x0102);

LRESULT OtherProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

WNDCLASS ClassNamed(const char* name, HINSTANCE instance = kFirst, UINT style = 0) {
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = instance;
    wc.lpszClassName = name;
    return wc;
}

using Classes = WindowsFixture;

TEST_F(Classes, RegistrationGivesAnAtomAndRefusesBadDescriptions) {
    WNDCLASS good = ClassNamed("ZQ:ClassAtom");
    ATOM atom = RegisterClass(&good);
    EXPECT_GE(atom, 0xC000u);

    struct Case {
        const char* what;
        void (*spoil)(WNDCLASS&);
    } cases[] = {
        {"no procedure", [](WNDCLASS& wc) { wc.lpfnWndProc = nullptr; }},
        {"no name", [](WNDCLASS& wc) { wc.lpszClassName = nullptr; }},
        {"an empty name", [](WNDCLASS& wc) { wc.lpszClassName = ""; }},
        {"an atom for a name", [](WNDCLASS& wc) { wc.lpszClassName = MAKEINTATOM(0xC001); }},
        {"negative class bytes", [](WNDCLASS& wc) { wc.cbClsExtra = -1; }},
        {"negative window bytes", [](WNDCLASS& wc) { wc.cbWndExtra = -4; }},
        {"too many class bytes", [](WNDCLASS& wc) { wc.cbClsExtra = 4097; }},
        {"too many window bytes", [](WNDCLASS& wc) { wc.cbWndExtra = 1 << 20; }},
    };
    for (const Case& c : cases) {
        WNDCLASS wc = ClassNamed("ZQ:ClassSpoilt");
        c.spoil(wc);
        EXPECT_EQ(RegisterClass(&wc), 0u) << c.what;
    }
    EXPECT_EQ(RegisterClass(nullptr), 0u);

    WNDCLASS largest = ClassNamed("ZQ:ClassLargest");
    largest.cbClsExtra = largest.cbWndExtra = 4096;
    EXPECT_NE(RegisterClass(&largest), 0u);
}

TEST_F(Classes, ANameIsTakenOncePerInstanceWithoutRegardToCase) {
    WNDCLASS first = ClassNamed("ZQ:Twice");
    ATOM atom = RegisterClass(&first);
    ASSERT_NE(atom, 0u);
    WNDCLASS again = ClassNamed("zq:TWICE");
    EXPECT_EQ(RegisterClass(&again), 0u);

    // Another instance has a class of its own by that name, under the same atom.
    WNDCLASS other = ClassNamed("ZQ:Twice", kSecond);
    other.lpfnWndProc = OtherProc;
    EXPECT_EQ(RegisterClass(&other), atom);
    HWND mine = Make({.className = "zq:twice", .instance = kFirst});
    HWND theirs = Make({.className = "ZQ:TWICE", .instance = kSecond});
    ASSERT_TRUE(mine && theirs);
    EXPECT_EQ(GetWindowProc(mine), RecordingProc);
    EXPECT_EQ(GetWindowProc(theirs), OtherProc);
    // Nor does a third instance see either: both are private.
    EXPECT_FALSE(Make({.className = "ZQ:Twice", .instance = HINSTANCE(0x0103)}));
}

TEST_F(Classes, CreateWindowTakesTheInstancesOwnClassBeforeAGlobalOne) {
    WNDCLASS global = ClassNamed("ZQ:Shared", kFirst, CS_GLOBALCLASS);
    ASSERT_NE(RegisterClass(&global), 0u);
    // A second global class of the name is refused, whoever registers it.
    WNDCLASS rival = ClassNamed("zq:shared", kSecond, CS_GLOBALCLASS);
    EXPECT_EQ(RegisterClass(&rival), 0u);
    WNDCLASS local = ClassNamed("ZQ:Shared", kSecond);
    local.lpfnWndProc = OtherProc;
    ASSERT_NE(RegisterClass(&local), 0u);

    EXPECT_EQ(GetWindowProc(Make({.className = "ZQ:Shared", .instance = kSecond})), OtherProc);
    EXPECT_EQ(GetWindowProc(Make({.className = "ZQ:Shared", .instance = HINSTANCE(0x0103)})), RecordingProc);
    WNDCLASS info{};
    ASSERT_TRUE(GetClassInfo(HINSTANCE(0x0103), "ZQ:SHARED", &info));
    EXPECT_EQ(info.hInstance, kFirst);
    EXPECT_EQ(info.style, static_cast<UINT>(CS_GLOBALCLASS));
}

TEST_F(Classes, AClassAtomWorksWhereItsNameDoes) {
    WNDCLASS wc = ClassNamed("ZQ:ByAtom");
    ATOM atom = RegisterClass(&wc);
    ASSERT_NE(atom, 0u);
    HWND hwnd = Make({.text = "by atom", .className = MAKEINTATOM(atom), .instance = kFirst});
    ASSERT_TRUE(hwnd);
    char name[32];
    EXPECT_EQ(GetClassName(hwnd, name, sizeof name), 9);
    EXPECT_STREQ(name, "ZQ:ByAtom");
    EXPECT_EQ(FindWindow(MAKEINTATOM(atom), "by atom"), hwnd);
    EXPECT_FALSE(Make({.className = MAKEINTATOM(0xFFF0), .instance = kFirst}));
}

TEST_F(Classes, UnregisterClassWaitsForTheLastWindowAndNeedsTheOwningInstance) {
    WNDCLASS wc = ClassNamed("ZQ:Going");
    ASSERT_NE(RegisterClass(&wc), 0u);
    HWND a = Make({.className = "ZQ:Going", .instance = kFirst});
    HWND b = Make({.style = WS_CHILD, .parent = a, .className = "ZQ:Going", .instance = kFirst});
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(UnregisterClass("ZQ:Going", kFirst));
    DestroyWindow(b);
    EXPECT_FALSE(UnregisterClass("ZQ:Going", kFirst));
    DestroyWindow(a);
    EXPECT_FALSE(UnregisterClass("ZQ:Going", kSecond));
    EXPECT_TRUE(UnregisterClass("zq:going", kFirst));
    EXPECT_FALSE(UnregisterClass("ZQ:Going", kFirst));
    EXPECT_FALSE(Make({.className = "ZQ:Going", .instance = kFirst}));
    // The name is free again.
    EXPECT_NE(RegisterClass(&wc), 0u);
}

TEST_F(Classes, GetClassInfoGivesBackWhatWasRegisteredWithTheMenuNameInItsForm) {
    WNDCLASS wc = ClassNamed("ZQ:Described", kFirst, CS_DBLCLKS | CS_HREDRAW);
    wc.cbClsExtra = 6;
    wc.cbWndExtra = 10;
    wc.hIcon = HICON(0x0321);
    wc.hCursor = HCURSOR(0x0322);
    wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    wc.lpszMenuName = MAKEINTRESOURCE(7);
    ASSERT_NE(RegisterClass(&wc), 0u);
    WNDCLASS named = ClassNamed("ZQ:NamedMenu");
    named.lpszMenuName = "MainMenu";
    ASSERT_NE(RegisterClass(&named), 0u);

    WNDCLASS info{};
    ASSERT_TRUE(GetClassInfo(kFirst, "ZQ:Described", &info));
    EXPECT_EQ(info.style, static_cast<UINT>(CS_DBLCLKS | CS_HREDRAW));
    EXPECT_EQ(info.lpfnWndProc, RecordingProc);
    EXPECT_EQ(info.cbClsExtra, 6);
    EXPECT_EQ(info.cbWndExtra, 10);
    EXPECT_EQ(info.hInstance, kFirst);
    EXPECT_EQ(info.hIcon, HICON(0x0321));
    EXPECT_EQ(info.hCursor, HCURSOR(0x0322));
    EXPECT_EQ(info.hbrBackground, HBRUSH(COLOR_BTNFACE + 1));
    EXPECT_EQ(info.lpszMenuName, MAKEINTRESOURCE(7));
    ASSERT_TRUE(GetClassInfo(kFirst, "ZQ:NamedMenu", &info));
    EXPECT_STREQ(info.lpszMenuName, "MainMenu");
    EXPECT_FALSE(GetClassInfo(kSecond, "ZQ:Described", &info));
    EXPECT_FALSE(GetClassInfo(kFirst, "ZQ:Described", nullptr));

    HWND hwnd = Make({.className = "ZQ:Described", .instance = kFirst});
    EXPECT_EQ(GetClassLong(hwnd, GCL_MENUNAME), 7);
    EXPECT_EQ(SetClassLong(hwnd, GCL_MENUNAME, 12), 7);
    ASSERT_TRUE(GetClassInfo(kFirst, "ZQ:Described", &info));
    EXPECT_EQ(info.lpszMenuName, MAKEINTRESOURCE(12));
    EXPECT_EQ(GetClassLong(hwnd, GCL_WNDPROC), 0);  // an address does not fit
}

TEST_F(Classes, ClassWordsReadAndChangeTheClassForAllItsWindows) {
    WNDCLASS wc = ClassNamed("ZQ:Words", kFirst, CS_VREDRAW);
    wc.cbWndExtra = 8;
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    ASSERT_NE(RegisterClass(&wc), 0u);
    HWND a = Make({.className = "ZQ:Words", .instance = kFirst});
    HWND b = Make({.className = "ZQ:Words", .instance = kFirst});

    EXPECT_EQ(GetClassWord(a, GCW_STYLE), CS_VREDRAW);
    EXPECT_EQ(GetClassWord(a, GCW_CBWNDEXTRA), 8);
    EXPECT_EQ(GetClassWord(a, GCW_HMODULE), static_cast<WORD>(kFirst));
    EXPECT_EQ(SetClassWord(a, GCW_HBRBACKGROUND, COLOR_BTNFACE + 1), COLOR_WINDOW + 1);
    EXPECT_EQ(GetClassWord(b, GCW_HBRBACKGROUND), COLOR_BTNFACE + 1);
    // The class's own bytes are allocated once; their count does not change.
    EXPECT_EQ(SetClassWord(a, GCW_CBCLSEXTRA, 40), 0);
    EXPECT_EQ(GetClassWord(a, GCW_CBCLSEXTRA), 0);
    // A new window size counts for windows made afterwards.
    EXPECT_EQ(SetClassWord(a, GCW_CBWNDEXTRA, 2), 8);
    HWND c = Make({.className = "ZQ:Words", .instance = kFirst});
    EXPECT_EQ(SetWindowWord(c, 0, 0x1234), 0);
    EXPECT_EQ(GetWindowWord(c, 0), 0x1234);
    EXPECT_EQ(SetWindowLong(c, 0, 5), 0);  // 4 bytes do not fit in 2
    EXPECT_EQ(SetWindowLong(a, 4, 0x55667788), 0);
    EXPECT_EQ(GetWindowLong(a, 4), 0x55667788);
}

TEST_F(Classes, ClassExtraBytesStartZeroedAndStayInBounds) {
    WNDCLASS wc = ClassNamed("ZQ:ClassBytes");
    wc.cbClsExtra = 6;
    ASSERT_NE(RegisterClass(&wc), 0u);
    HWND hwnd = Make({.className = "ZQ:ClassBytes", .instance = kFirst});
    for (int i = 0; i + 2 <= 6; ++i) EXPECT_EQ(GetClassWord(hwnd, i), 0) << i;

    EXPECT_EQ(SetClassLong(hwnd, 2, 0x11223344), 0);
    EXPECT_EQ(GetClassLong(hwnd, 2), 0x11223344);
    EXPECT_EQ(GetClassWord(hwnd, 2), 0x3344);  // little-endian, as the bytes lie
    EXPECT_EQ(GetClassWord(hwnd, 4), 0x1122);
    struct Case {
        int index;
        bool asLong;
    } outside[] = {{5, false}, {6, false}, {3, true}, {-1, false}, {100, true}};
    for (const Case& c : outside) {
        if (c.asLong) {
            EXPECT_EQ(SetClassLong(hwnd, c.index, -1), 0) << c.index;
            EXPECT_EQ(GetClassLong(hwnd, c.index), 0) << c.index;
        } else {
            EXPECT_EQ(SetClassWord(hwnd, c.index, 0xFFFF), 0) << c.index;
        }
    }
    // Nothing written beside the bounds.
    EXPECT_EQ(GetClassLong(hwnd, 2), 0x11223344);
    EXPECT_EQ(GetClassWord(hwnd, 0), 0);
}

TEST_F(Classes, GetClassNameCopiesWithinTheBuffer) {
    HWND hwnd = Top();
    char name[8];
    std::memset(name, 'x', sizeof name);
    EXPECT_EQ(GetClassName(hwnd, name, 5), 4);
    EXPECT_STREQ(name, "ZQ:T");
    EXPECT_EQ(name[5], 'x');
    EXPECT_EQ(GetClassName(hwnd, name, 0), 0);
    EXPECT_EQ(GetClassName(hwnd, nullptr, 8), 0);
}

}  // namespace
}  // namespace zq::user::test
