// The INI document: reading rules and edits that keep the file's own layout.
#include "kernel/ini_document.h"

#include <gtest/gtest.h>

namespace zq::kernel {
namespace {

TEST(IniDocument, ReadsWithWindowsRules) {
    auto doc = IniDocument::Parse(
        "; comment\r\nstray=before\r\n[Sound]\r\n  Volume =  12 \r\nvolume=99\r\n"
        "Name=\"quoted value\"\r\nnoequals\r\n[sound]\r\nLater=1\r\n[Other]\nx=1");
    EXPECT_EQ(doc.Value("SOUND", "volume"), "12");         // case, blanks, first key wins
    EXPECT_EQ(doc.Value("Sound", "name"), "quoted value");  // quotes dropped
    EXPECT_EQ(doc.Value("sound", "Later"), std::nullopt);   // only the first section counts
    EXPECT_EQ(doc.Value("", "stray"), std::nullopt);        // lines before a section never match
    EXPECT_EQ(doc.Value("Other", "x"), "1");                // last line without an ending
    EXPECT_EQ(doc.Keys("sound"), (std::vector<std::string>{"Volume", "volume", "Name"}));
    EXPECT_EQ(doc.Sections(), (std::vector<std::string>{"Sound", "sound", "Other"}));
}

TEST(IniDocument, EditsKeepEverythingElse) {
    struct Case {
        const char* name;
        const char* before;
        void (*edit)(IniDocument&);
        const char* after;
    };
    const Case cases[] = {
        {"replace keeps the key's spelling and spacing", "[A]\r\nKey = old\r\n; c\r\n",
         [](IniDocument& d) { d.SetValue("a", "KEY", "new"); }, "[A]\r\nKey =new\r\n; c\r\n"},
        {"new key after the section's last non-blank line", "[A]\nx=1\n; note\n\n[B]\n",
         [](IniDocument& d) { d.SetValue("A", "y", "2"); }, "[A]\nx=1\n; note\ny=2\n\n[B]\n"},
        {"new section at the end, file without final newline", "[A]\nx=1",
         [](IniDocument& d) { d.SetValue("B", "k", "v"); }, "[A]\nx=1\n\n[B]\nk=v\n"},
        {"new file is CRLF", "", [](IniDocument& d) { d.SetValue("S", "k", "v"); }, "[S]\r\nk=v\r\n"},
        {"a file of lone CRs gets CR lines", "[A]\rx=1",
         [](IniDocument& d) { d.SetValue("A", "y", "2"); }, "[A]\rx=1\ry=2\r"},
        {"delete key", "[A]\r\nx=1\r\ny=2\r\n", [](IniDocument& d) { d.DeleteKey("A", "X"); },
         "[A]\r\ny=2\r\n"},
        {"delete section with its comments", "[A]\nx=1\n;c\n[B]\ny=2\n",
         [](IniDocument& d) { d.DeleteSection("a"); }, "[B]\ny=2\n"},
        {"missing key or section deletes nothing", "[A]\nx=1\n",
         [](IniDocument& d) { d.DeleteKey("A", "z"), d.DeleteSection("Q"); }, "[A]\nx=1\n"},
    };
    for (const Case& c : cases) {
        IniDocument doc = IniDocument::Parse(c.before);
        c.edit(doc);
        EXPECT_EQ(doc.Serialize(), c.after) << c.name;
    }
}

}  // namespace
}  // namespace zq::kernel
