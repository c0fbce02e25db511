// A fresh data root for one test.
#include "testsupport/temp_root.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "kernel/dospath.h"

namespace zq::test {
namespace fs = std::filesystem;

TempRoot::TempRoot() {
    std::string pattern = (fs::temp_directory_path() / "zqtest-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    root_ = dir_ + "/root";
    fs::create_directories(root_);
    if (const char* v = getenv("ZQ_ROOT")) hadRoot_ = true, savedRoot_ = v;
    if (const char* v = getenv("ZQ_PLATFORM_INI")) hadIni_ = true, savedIni_ = v;
    setenv("ZQ_ROOT", root_.c_str(), 1);
    setenv("ZQ_PLATFORM_INI", settingsFile().c_str(), 1);
    kernel::ReloadPathConfiguration();
}

TempRoot::~TempRoot() {
    if (hadRoot_) setenv("ZQ_ROOT", savedRoot_.c_str(), 1); else unsetenv("ZQ_ROOT");
    if (hadIni_) setenv("ZQ_PLATFORM_INI", savedIni_.c_str(), 1); else unsetenv("ZQ_PLATFORM_INI");
    kernel::ReloadPathConfiguration();
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

void TempRoot::WriteFile(const std::string& relative, const std::string& text) const {
    fs::path p = fs::path(root_) / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

std::string TempRoot::ReadFile(const std::string& relative) const {
    std::ifstream in(fs::path(root_) / relative, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace zq::test
