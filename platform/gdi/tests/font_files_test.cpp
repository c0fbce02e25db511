// Finding font files: the Liberation files taken without fontconfig are the very files
// fontconfig would give for every weight and slant, and the Windows faces are realized
// without opening fontconfig at all.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "gdi/font.h"
#include "gdi/font_files.h"

namespace zq::gdi {
namespace {

LOGFONT Style(int weight, bool italic, const char* face = "") {
    LOGFONT lf{};
    lf.lfHeight = -12;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

bool LiberationInstalled() {
    FontLocation at;
    return FindLiberationFile(Generic::Sans, Style(FW_NORMAL, false), at);
}

TEST(LiberationFiles, AreFontconfigsChoiceForEveryWeightAndSlant) {
    if (!LiberationInstalled()) GTEST_SKIP() << "fonts-liberation is not installed";
    for (Generic g : {Generic::Sans, Generic::Serif, Generic::Mono})
        for (bool italic : {false, true}) {
            SCOPED_TRACE(std::string(GenericFamily(g)) + (italic ? " italic" : ""));
            int wrong = 0;
            for (int weight = 0; weight <= 1000 && wrong < 3; ++weight) {
                const LOGFONT lf = Style(weight, italic);
                FontLocation fast, chosen;
                ASSERT_TRUE(FindLiberationFile(g, lf, fast)) << weight;
                ASSERT_TRUE(FindFileByFontconfig(GenericFamily(g), lf, FamilyMatch::Nearest, Versions::Oldest, chosen));
                if (fast.path != chosen.path || fast.index != chosen.index) {
                    ADD_FAILURE() << "weight " << weight << ": " << fast.path << " but fontconfig chose "
                                  << chosen.path << " #" << chosen.index;
                    ++wrong;
                }
            }
        }
}

bool FontconfigMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libfontconfig") != std::string::npos) return true;
    return false;
}

// Realizes the Windows faces in the styles the programs ask for: 0 when each is its
// Liberation family and fontconfig was never opened.
int RealizeWindowsFaces() {
    struct Case {
        const char* face;
        const char* family;
    } cases[] = {{"MS Sans Serif", "Liberation Sans"},    {"Helv", "Liberation Sans"},
                 {"System", "Liberation Sans"},           {"Arial", "Liberation Sans"},
                 {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
                 {"", "Liberation Sans"}};
    int status = 0;
    for (const Case& k : cases)
        for (int weight : {FW_DONTCARE, FW_BOLD})
            for (bool italic : {false, true})
                if (RealizeFont(Style(weight, italic, k.face))->family != k.family) {
                    std::fprintf(stderr, "\"%s\" %d %d is not %s\n", k.face, weight, italic, k.family);
                    status = 1;
                }
    if (FontconfigMapped()) {
        std::fprintf(stderr, "fontconfig was opened\n");
        status = 2;
    }
    return status;
}

// Run in a fresh process, so that no other test has opened fontconfig before.
TEST(LiberationFiles, WindowsFacesAreRealizedWithoutOpeningFontconfig) {
    if (!LiberationInstalled()) GTEST_SKIP() << "fonts-liberation is not installed";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RealizeWindowsFaces()), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zq::gdi
