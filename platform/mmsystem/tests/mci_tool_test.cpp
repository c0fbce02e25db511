// The mci command-line tool, run as a program.
#include <filesystem>

#include "mci_test_support.h"

namespace zq::mm::mci_test {
namespace {

std::string ToolPath() {
    if (const char* dir = std::getenv("ZQ_BIN_DIR")) return std::string(dir) + "/mci";
    // Run by hand: the test program sits in build/tests, the tools in build/bin.
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / "mci").string();
}

class MciToolTest : public MciTest {
protected:
    void SetUp() override {
        MciTest::SetUp();
        ASSERT_TRUE(std::filesystem::exists(ToolPath())) << ToolPath() << " is not built";
        MakeTone("a tune.wav", 8000, 1, 0.1);
    }
    int Run(const std::vector<std::string>& commands, std::string* out, std::string* err) {
        std::vector<std::string> args{ToolPath()};
        args.insert(args.end(), commands.begin(), commands.end());
        return RunTool(args, out, err);
    }
};

TEST_F(MciToolTest, RunsCommandsInOrderAndPrintsTheirResults) {
    const std::string file = "\"" + Native("a tune.wav") + "\"";  // a native path, as users write it
    std::string out, err;
    EXPECT_EQ(Run({"open " + file + " alias a", "status a length", "set a time format samples", "status a length",
                   "play a wait", "status a position", "status a mode", "close a"},
                  &out, &err),
              0);
    EXPECT_EQ(out, "1\n100\n800\n800\nstopped\n");
    EXPECT_EQ(err, "");
}

TEST_F(MciToolTest, StopsAtTheFirstErrorWithItsText) {
    std::string out, err;
    EXPECT_EQ(Run({"open \"" + Dos("a tune.wav") + "\" alias a", "status b length", "status a length"}, &out, &err), 1);
    EXPECT_EQ(out, "1\n");
    char text[256];
    mciGetErrorString(MCIERR_INVALID_DEVICE_NAME, text, sizeof text);
    EXPECT_EQ(err, std::string("mci: status b length: ") + text + "\n");

    EXPECT_EQ(Run({}, &out, &err), 2);
    EXPECT_NE(err.find("Usage: mci"), std::string::npos);
    EXPECT_EQ(Run({"--help"}, &out, &err), 0);
    EXPECT_NE(out.find("Usage: mci"), std::string::npos);
}

}  // namespace
}  // namespace zq::mm::mci_test
