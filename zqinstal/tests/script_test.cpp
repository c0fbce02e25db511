// The script: normalising (conditions on several Windows versions, comments, blanks, line
// ends, the parse-error box), section and key lookups, the macros and the default
// destination.
#include <cstring>

#include "setup_fixture.h"
#include "setup_memory.h"
#include "setup_script.h"
#include "install_model.h"

namespace zq::setup::test {
namespace {

constexpr WORD kWin30 = 0x0300, kWin31 = 0x030A;

std::string Normalised(const std::string& text, WORD version, int* parseErrors = nullptr) {
    static int errors;
    errors = 0;
    std::vector<char> buffer(text.begin(), text.end());
    buffer.resize(text.size() + 2, '\x7F');
    const UINT n = NormaliseScriptText(buffer.data(), static_cast<UINT>(text.size()), version, [] { ++errors; });
    if (parseErrors) *parseErrors = errors;
    EXPECT_EQ(buffer[n], '\0');
    return std::string(buffer.data(), n);
}

// Makes the text the loaded script, normalised for the version.
void UseScript(const std::string& text, WORD version = kWin31) {
    FreeSetupScript();
    auto* buffer = static_cast<char*>(SetupAlloc(static_cast<DWORD>(text.size()) + 2));
    std::memcpy(buffer, text.data(), text.size());
    g_setup.script.length = NormaliseScriptText(buffer, static_cast<UINT>(text.size()), version, nullptr);
    g_setup.script.text = buffer;
}

std::string Value(const char* section, const char* key) {
    char value[129] = "<unchanged>";
    GetScriptValue(section, key, value, 128);
    return value;
}

std::vector<std::string> Keys(const char* section, UINT size = 512, UINT* result = nullptr) {
    std::vector<char> buffer(size, '\0');
    const UINT n = GetSectionKeys(section, buffer.data(), size);
    if (result) *result = n;
    std::vector<std::string> keys;
    for (const char* k = buffer.data(); k < buffer.data() + size && *k; k += std::strlen(k) + 1) keys.push_back(k);
    return keys;
}

struct NormaliseCase {
    const char* what;
    std::string text;
    WORD version;
    std::string expected;
    int parseErrors = 0;
};

TEST(ScriptNormalising, LinesConditionsAndCommentsBecomeCleanLines) {
    const NormaliseCase cases[] = {
        {"indented header for 3.0, on 3.0", "  {<10} [setup]\r\nx=1\r\n", kWin30, "[setup]\nx=1\n"},
        {"indented header for 3.0, on 3.1", "  {<10} [setup]\r\nx=1\r\n", kWin31, "x=1\n"},
        {"{=3.10} on 3.1", "{=3.10}x=1\r\n", kWin31, "x=1\n"},
        {"{10} on 3.1", "{10}x=1\r\n", kWin31, "x=1\n"},
        {"{3.10} on 3.1", "{3.10}x=1\r\n", kWin31, "x=1\n"},
        {"{3.1} is minor version 1, not 10", "{3.1}x=1\r\n", kWin31, ""},
        {"{3.1} on version 3.1 proper", "{3.1}x=1\r\n", 0x0301, "x=1\n"},
        {"missing brace on 3.0", "{!3.10 x=1\r\n", kWin30, "x=1\n", 1},
        {"missing brace on 3.1", "{!3.10 x=1\r\n", kWin31, "", 1},
        {"blanks inside the braces", "{ > 3.0 }  x=1\r\n{ < 3.10 }y=2\r\n", kWin31, "x=1\n"},
        {"numbers wrap at 256", "{266}x=1\r\n{3.266}y=2\r\n", kWin31, "x=1\ny=2\n"},
        {"a dropped line takes its comment along", "{3.0}x=1 ; c\r\nz=3\r\n", kWin31, "z=3\n"},
        {"comment after a value", "path=c:\\audio ; main directory\r\n", kWin31, "path=c:\\audio\n"},
        {"comments, blank and empty lines", "; all comment\r\n\r\n   \r\n\tkey=v\t \r\n\r\n", kWin31, "key=v\n"},
        {"blanks around = stay", "key = value\r\n", kWin31, "key = value\n"},
        {"CR alone ends lines", "a=1\rb=2\r", kWin31, "a=1\nb=2\n"},
        {"LF alone does not: the comment runs to the end", "a=1\n; c\nb=2\n", kWin31, "a=1\n"},
        {"LF alone: a dropped condition runs to the next CR", "{3.0}a=1\nb=2\r\nc=3\r\n", kWin31, "c=3\n"},
        {"the last line without CR", "a=1\r\nb=2", kWin31, "a=1\nb=2\n"},
        {"a line of one character, no CR", "a", kWin31, "a\n"},
        {"a condition and nothing else", "{10}\r\n{10} ; only a comment\r\n", kWin31, ""},
        {"empty", "", kWin31, ""},
    };
    for (const NormaliseCase& c : cases) {
        int errors = 0;
        EXPECT_EQ(Normalised(c.text, c.version, &errors), c.expected) << c.what;
        EXPECT_EQ(errors, c.parseErrors) << c.what;
    }
}

TEST(ScriptLookups, SectionsAreFoundByTheirFirstHeaderWithoutRegardToCase) {
    ResetSetupState();
    UseScript(
        "[Files]\r\n"
        "a.dll=First\r\n"
        "[setupx]\r\nkey=wrong section\r\n"
        "[SETUP] and text after the bracket\r\n"
        "key = value\r\n"
        "Key=second\r\n"
        "flag=\r\n"
        "[files]\r\n"
        "b.dll=Never read\r\n"
        "[\xC4udio]\r\n"
        "x=accented\r\n");
    EXPECT_EQ(Keys("files"), std::vector<std::string>{"a.dll"});
    EXPECT_EQ(Value("Setup", "KEY"), "second");     // "key " (with its blank) is another key
    EXPECT_EQ(Value("setup", "key "), " value");
    EXPECT_EQ(Value("setup", "flag"), "");
    EXPECT_EQ(Value("setup", "missing"), "<unchanged>");
    EXPECT_EQ(Value("nosuch", "key"), "<unchanged>");
    EXPECT_EQ(Value("set", "key"), "<unchanged>");  // a prefix of the name is not the name
    EXPECT_EQ(Value("\xE4UDIO", "x"), "accented");  // the ANSI rules fold accented letters
    ResetSetupState();
}

TEST(ScriptLookups, KeysComeInFileOrderWithDuplicatesAndLimits) {
    ResetSetupState();
    UseScript("[files]\r\none=1\r\ntwo=2\r\none=3\r\nplain line\r\n2:sub\\three.dll=4,S\r\n[next]\r\nz=9\r\n");
    EXPECT_EQ(Keys("files"), (std::vector<std::string>{"one", "two", "one", "plain line", "2:sub\\three.dll"}));
    EXPECT_EQ(Value("files", "one"), "1");  // a duplicate key answers with its first line
    UINT n = 0;
    Keys("files", 512, &n);
    EXPECT_EQ(n, 4u + 4 + 4 + 11 + 16);
    EXPECT_TRUE(Keys("absent", 512, &n).empty());
    EXPECT_EQ(n, 0u);
    // Too small: the result is the size, and only whole keys are in the list.
    EXPECT_EQ(Keys("files", 12, &n), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(n, 12u);
    EXPECT_TRUE(Keys("files", 2, &n).empty());
    EXPECT_EQ(n, 2u);
    // A value is cut at its maximum.
    char value[4] = "";
    EXPECT_EQ(GetScriptValue("files", "2:sub\\three.dll", value, 2), 2u);
    EXPECT_STREQ(value, "4,");
    ResetSetupState();
}

TEST(ScriptLookups, WithoutAScriptEveryLookupFindsNothing) {
    ResetSetupState();
    EXPECT_TRUE(Keys("files").empty());
    EXPECT_EQ(Value("setup", "defdest"), "<unchanged>");
    EXPECT_TRUE(ExpandScriptMacros());
}

TEST(ScriptValues, TrueValues) {
    for (const char* yes : {"yes", "YES", "1", "true", "True"}) EXPECT_TRUE(IsTrueValue(yes)) << yes;
    for (const char* no : {"no", "0", "", "yes ", " 1", "truee", "2"}) EXPECT_FALSE(IsTrueValue(no)) << no;
}

TEST(ScriptMacros, PathMacrosAreReplacedOnceTheDestinationIsKnown) {
    ResetSetupState();
    lstrcpy(g_setup.destDir, "c:\\audio");
    lstrcpy(g_setup.sourceDir, "a:\\");
    lstrcpy(g_setup.systemDir, "c:\\windows\\system");
    lstrcpy(g_setup.windowsDir, "c:\\windows");
    UseScript("[x]\r\nbin=$D\\bin\r\nall=$R|$S|$W\r\nlower=$d\r\nmoney=$$D$\r\nother=$X\r\n");
    ASSERT_TRUE(ExpandScriptMacros());
    EXPECT_EQ(Value("x", "bin"), "c:\\audio\\bin");
    EXPECT_EQ(Value("x", "all"), "a:\\|c:\\windows\\system|c:\\windows");
    EXPECT_EQ(Value("x", "lower"), "$d");
    EXPECT_EQ(Value("x", "money"), "$c:\\audio$");
    EXPECT_EQ(Value("x", "other"), "$X");
    EXPECT_EQ(g_setup.script.length, std::strlen(g_setup.script.text));

    // A destination of two characters or fewer expands nothing at all.
    lstrcpy(g_setup.destDir, "c:");
    UseScript("[x]\r\nbin=$D\\bin\r\nwin=$W\r\n");
    ASSERT_TRUE(ExpandScriptMacros());
    EXPECT_EQ(Value("x", "bin"), "$D\\bin");
    EXPECT_EQ(Value("x", "win"), "$W");
    ResetSetupState();
}

TEST(DefaultDestination, DefdestGoesOnTheWindowsDrive) {
    struct Case {
        const char* windowsDir;
        const char* script;
        const char* expected;
    };
    const Case cases[] = {
        {"c:\\windows", "[setup]\r\ndefdest=\\audio\r\n", "c:\\audio"},
        {"d:\\win31\\", "[setup]\r\ndefdest=\\Sound\\Tools\r\n", "d:\\sound\\tools"},
        {"\\windows", "[setup]\r\ndefdest=\\audio\r\n", "\\audio"},
        {"C:\\WINDOWS", "[setup]\r\nother=1\r\n", "c:\\windows"},
        {"c:\\windows", "[setup]\r\ndefdest=\r\n", "c:\\windows"},  // an empty value is none
    };
    for (const Case& c : cases) {
        ResetSetupState();
        lstrcpy(g_setup.windowsDir, c.windowsDir);
        UseScript(c.script);
        ChooseDefaultDestination();
        EXPECT_STREQ(g_setup.destDir, c.expected) << c.windowsDir << " " << c.script;
    }
    ResetSetupState();
}

class ScriptLoading : public SetupTest {};

TEST_F(ScriptLoading, TheFileIsNormalisedForThePlatformsWindowsVersion) {
    root_.WriteFile("../platform.ini", "[version]\nWindows=3.00\n");
    kernel::ReloadPathConfiguration();
    ASSERT_EQ(ScriptWindowsVersion(), kWin30);
    Write("DISK1/SETUP.INF", "{<10}[setup]\r\n{10}[other]\r\ndefdest=\\audio ; comment\r\n");
    ASSERT_TRUE(LoadSetupScript("C:\\DISK1\\setup.inf"));
    EXPECT_STREQ(g_setup.script.text, "[setup]\ndefdest=\\audio\n");
    EXPECT_EQ(g_setup.script.length, 23u);
}

TEST_F(ScriptLoading, AMalformedConditionShowsTheParseErrorBoxAndLoadingGoesOn) {
    Write("DISK1/SETUP.INF", "[setup]\r\n{!3.10 x=1\r\ny=2\r\n");
    Answer([](const Modal& m) {
        EXPECT_EQ(m.text, "setup.inf parse error!");
        EXPECT_EQ(m.caption, "Error");  // no caption of its own
        EXPECT_TRUE(GetDlgItem(m.hwnd, IDOK));
        EXPECT_FALSE(GetDlgItem(m.hwnd, IDCANCEL));
        Press(m.hwnd, IDOK);
    });
    ASSERT_TRUE(LoadSetupScript("C:\\DISK1\\SETUP.INF"));
    EXPECT_STREQ(g_setup.script.text, "[setup]\ny=2\n");  // the platform is Windows 3.10
}

TEST_F(ScriptLoading, AScriptThatCannotBeReadLeavesAnEmptyScript) {
    Write("DISK1/SETUP.INF", "[setup]\r\ndefdest=\\x\r\n");
    ASSERT_TRUE(LoadSetupScript("C:\\DISK1\\SETUP.INF"));
    EXPECT_FALSE(LoadSetupScript("C:\\DISK1\\MISSING.INF"));
    EXPECT_EQ(g_setup.script.text, nullptr);
    EXPECT_EQ(Value("setup", "defdest"), "<unchanged>");
}

}  // namespace
}  // namespace zq::setup::test
