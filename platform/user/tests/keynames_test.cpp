// Key names and scan codes: GetKeyNameText for the keys the mixer's hot-key dialog lists,
// and MapVirtualKey in each direction.
#include <gtest/gtest.h>

#include <string>

#include "input_fixture.h"
#include "windows.h"

namespace zq::user::test {
namespace {

LONG KeyLParam(UINT scan, bool extended) { return static_cast<LONG>((scan << 16) | (extended ? 1u << 24 : 0u)); }

std::string NameOf(LONG lParam) {
    char name[32];
    const int length = GetKeyNameText(lParam, name, sizeof name);
    EXPECT_EQ(length, static_cast<int>(std::string(name).size()));
    return name;
}

TEST(KeyNames, TheHotKeyDialogsKeysHaveTheirWindowsNames) {
    struct Case {
        UINT scan;
        bool extended;
        const char* name;
    } cases[] = {
        {0x3B, false, "F1"}, {0x44, false, "F10"}, {0x57, false, "F11"}, {0x58, false, "F12"},
        {0x48, true, "Up"}, {0x50, true, "Down"}, {0x4B, true, "Left"}, {0x4D, true, "Right"},
        {0x52, true, "Insert"}, {0x53, true, "Delete"}, {0x47, true, "Home"}, {0x4F, true, "End"},
        {0x49, true, "Page Up"}, {0x51, true, "Page Down"},
        {0x52, false, "Num 0"}, {0x4F, false, "Num 1"}, {0x50, false, "Num 2"}, {0x51, false, "Num 3"},
        {0x4B, false, "Num 4"}, {0x4C, false, "Num 5"}, {0x4D, false, "Num 6"}, {0x47, false, "Num 7"},
        {0x48, false, "Num 8"}, {0x49, false, "Num 9"}, {0x53, false, "Num Del"}, {0x37, false, "Num *"},
        {0x4A, false, "Num -"}, {0x4E, false, "Num +"}, {0x1C, true, "Num Enter"}, {0x35, true, "Num /"},
    };
    for (const Case& c : cases) EXPECT_EQ(NameOf(KeyLParam(c.scan, c.extended)), c.name) << c.name;
}

TEST(KeyNames, LettersAndDigitsAreNamedByTheirCharacter) {
    // Through the scan codes the keys send, so that a wrong code in the table shows.
    for (UINT vk = 'A'; vk <= 'Z'; ++vk)
        EXPECT_EQ(NameOf(KeyLParam(MapVirtualKey(vk, 0), false)), std::string(1, static_cast<char>(vk)));
    for (UINT vk = '0'; vk <= '9'; ++vk)
        EXPECT_EQ(NameOf(KeyLParam(MapVirtualKey(vk, 0), false)), std::string(1, static_cast<char>(vk)));
    EXPECT_EQ(NameOf(KeyLParam(0x1E, false)), "A");
    EXPECT_EQ(NameOf(KeyLParam(0x0B, false)), "0");
}

TEST(KeyNames, OtherKeysAndTheDontCareBit) {
    constexpr LONG kDontCare = 1L << 25;
    struct Case {
        LONG lParam;
        const char* name;
    } cases[] = {
        {KeyLParam(0x01, false), "Esc"},
        {KeyLParam(0x0E, false), "Backspace"},
        {KeyLParam(0x1C, false), "Enter"},
        {KeyLParam(0x39, false), "Space"},
        {KeyLParam(0x2A, false), "Shift"},
        {KeyLParam(0x36, false), "Right Shift"},
        {KeyLParam(0x36, false) | kDontCare, "Shift"},
        {KeyLParam(0x1D, false), "Ctrl"},
        {KeyLParam(0x1D, true) | kDontCare, "Ctrl"},
        {KeyLParam(0x38, false), "Alt"},
        {KeyLParam(0x3A, false), "Caps Lock"},
        {KeyLParam(0x45, false), "Num Lock"},
        {KeyLParam(0x46, false), "Scroll Lock"},
        {KeyLParam(0x35, false), "/"},
        {KeyLParam(0x7F, false), ""},  // no such key
    };
    for (const Case& c : cases) EXPECT_EQ(NameOf(c.lParam), c.name);
}

TEST(KeyNames, TheNameIsCopiedWithinTheBuffer) {
    char name[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(GetKeyNameText(KeyLParam(0x51, true), name, sizeof name), 3);
    EXPECT_STREQ(name, "Pag");
    EXPECT_EQ(GetKeyNameText(KeyLParam(0x51, true), name, 0), 0);
    EXPECT_EQ(GetKeyNameText(KeyLParam(0x51, true), nullptr, 10), 0);
}

TEST(KeyNames, MapVirtualKeyGoesBothWaysAndToCharacters) {
    struct Case {
        UINT code, type, result;
    } cases[] = {
        {'A', 0, 0x1E},       {VK_RETURN, 0, 0x1C}, {VK_F1, 0, 0x3B},     {VK_UP, 0, 0x48},
        {VK_SHIFT, 0, 0x2A},  {VK_NUMPAD0, 0, 0x52}, {VK_ESCAPE, 0, 0x01}, {VK_F12, 0, 0x58},
        {0x1E, 1, 'A'},       {0x48, 1, VK_UP},     {0x36, 1, VK_SHIFT},  {0x52, 1, VK_INSERT},
        {0x1D, 1, VK_CONTROL}, {0x3B, 1, VK_F1},    {0x7F, 1, 0},
        {'A', 2, 'A'},        {'1', 2, '1'},        {0xBF, 2, '/'},       {VK_SPACE, 2, ' '},
        {VK_F1, 2, 0},        {'A', 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapVirtualKey(c.code, c.type), c.result) << "code " << c.code << " type " << c.type;
}

class KeyNamesOfMessages : public InputFixture {};

TEST_F(KeyNamesOfMessages, AKeyMessagesLParamNamesItsKey) {
    HWND w = Top({100, 100, 300, 250});
    for (UINT vk : {UINT(VK_DOWN), UINT(VK_NUMPAD4), UINT(VK_F7), UINT('Q')}) InjectKeyPress(vk);
    InjectKeyPress(VK_RETURN);
    InjectKey(VK_RETURN, true, 0, true);  // keypad Enter
    InjectKey(VK_RETURN, false, 0, true);
    PumpMessages();
    std::vector<std::string> names;
    for (const Recorded& r : Received(w, WM_KEYDOWN)) names.push_back(NameOf(static_cast<LONG>(r.lParam)));
    EXPECT_EQ(names, (std::vector<std::string>{"Down", "Num 4", "F7", "Q", "Enter", "Num Enter"}));
}

}  // namespace
}  // namespace zq::user::test
