// Command-line splitting and the path conversions of command-line arguments.
#include "kernel/cmdline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/temp_root.h"

namespace zq::kernel {
namespace {

using Args = std::vector<std::string>;

TEST(SplitProgramAndTail, FirstTokenAndVerbatimTail) {
    struct Case {
        const char* line;
        const char* program;
        const char* tail;
    } cases[] = {
        {"zqdemo.exe a b", "zqdemo.exe", "a b"},
        {"  \"C:\\my dir\\prog.exe\"   tail  with  \"quotes\" ", "C:\\my dir\\prog.exe",
         "tail  with  \"quotes\" "},
        {"prog\t\ttabbed", "prog", "tabbed"},
        {"prog", "prog", ""},
        {"prog   ", "prog", ""},
        {"\"unterminated name", "unterminated name", ""},
        {"\"quoted\"glued", "quoted", "glued"},
        {"", "", ""},
        {"   ", "", ""},
    };
    for (const Case& c : cases) {
        ProgramAndTail parts = SplitProgramAndTail(c.line);
        EXPECT_EQ(parts.program, c.program) << c.line;
        EXPECT_EQ(parts.tail, c.tail) << c.line;
    }
}

TEST(SplitCrtArguments, RuntimeQuotingAndBackslashRules) {
    struct Case {
        const char* tail;
        Args args;
    } cases[] = {
        {"a \"b c\" d", {"a", "b c", "d"}},
        {"\"a\\\"b\"", {"a\"b"}},            // "a\"b"   -> a"b
        {"a\\\\\\\"b", {"a\\\"b"}},           // a\\\"b   -> a\"b
        {"a\\\\\"b c\"", {"a\\b c"}},         // a\\"b c" -> a\b c
        {"a\\b\\\\c", {"a\\b\\\\c"}},         // backslashes without a quote are literal
        {"trail\\\\", {"trail\\\\"}},         // trailing backslashes stay
        {"\"dir name\\\\\"", {"dir name\\"}}, // "dir name\\" -> dir name\ .
        {"\"a\"\"b\"", {"a\"b"}},             // "" inside quotes is a quote
        {"ab\"c d\"e", {"abc de"}},           // quotes inside a word
        {"\"\" x", {"", "x"}},                // an empty argument
        {"  \t ", {}},
        {"\"open quote to the end", {"open quote to the end"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitCrtArguments(c.tail), c.args) << c.tail;
}

TEST(SplitWords, BlanksOnly) {
    EXPECT_EQ(SplitWords("  a \"b c\"\td  "), (Args{"a", "\"b", "c\"", "d"}));
    EXPECT_EQ(SplitWords(""), Args{});
}

std::string TailOf(Args args) {
    std::vector<char*> argv{const_cast<char*>("prog")};
    for (std::string& a : args) argv.push_back(a.data());
    return TailFromShellArguments(static_cast<int>(argv.size()), argv.data());
}

TEST(TailFromShellArguments, QuotesWhatNeedsItAndSplitsBackTheSame) {
    test::TempRoot root;
    EXPECT_EQ(TailOf({"a", "b c", "-x"}), "a \"b c\" -x");
    EXPECT_EQ(TailOf({}), "");

    // Whatever the shell passed comes back out of the C runtime split unchanged.
    Args tricky{"plain", "two words", "", "say \"hi\"", "q\"uote", "dir name\\", "a\\\\b", "tab\there"};
    EXPECT_EQ(SplitCrtArguments(TailOf(tricky)), tricky);
}

TEST(TailFromShellArguments, NativePathsBecomeDosPaths) {
    test::TempRoot root;
    root.WriteFile("music/a.wav", "RIFF");
    root.WriteFile("my song.wav", "RIFF");
    const std::string outside = root.dir() + "/outside.wav";  // under Z:, not C:
    std::string outsideDos = "Z:" + outside;
    for (char& c : outsideDos)
        if (c == '/') c = '\\';

    struct Case {
        std::string arg;
        std::string expected;
    } cases[] = {
        {root.root() + "/music/a.wav", "C:\\music\\a.wav"},
        {root.root() + "/music/new.wav", "C:\\music\\new.wav"},  // to be created: parent exists
        {root.root() + "/my song.wav", "\"C:\\my song.wav\""},
        {outside, outsideDos},
        {"/a", "/a"},                                  // a switch
        {"/no-such-dir/file.wav", "/no-such-dir/file.wav"},
        {"http://example.org/x", "http://example.org/x"},
        {"plain", "plain"},
    };
    for (const Case& c : cases) EXPECT_EQ(TailOf({c.arg}), c.expected) << c.arg;
}

TEST(NativeArguments, MappedDosPathsBecomeNative) {
    test::TempRoot root;
    root.WriteFile("music/a.wav", "RIFF");
    struct Case {
        const char* arg;
        std::string expected;
    } cases[] = {
        {"C:\\MUSIC\\A.WAV", root.root() + "/music/a.wav"},
        {"c:/music/a.wav", root.root() + "/music/a.wav"},
        {"Z:\\etc\\hostname", "/etc/hostname"},
        {"Q:\\unmapped\\x", "Q:\\unmapped\\x"},
        {"C:relative", "C:relative"},
        {"/a", "/a"},
        {"x", "x"},
        {"C:\\..\\..\\escape", "C:\\..\\..\\escape"},  // not a valid path of the drive: kept
    };
    for (const Case& c : cases) EXPECT_EQ(NativeArguments({c.arg}), Args{c.expected}) << c.arg;
}

}  // namespace
}  // namespace zq::kernel
