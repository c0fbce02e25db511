// A fresh data root for one test: ZQ_ROOT and ZQ_PLATFORM_INI point into a new temporary
// directory for the fixture's life, and the platform forgets what it knew of the old one.
#pragma once

#include <string>

namespace zq::test {

class TempRoot {
public:
    TempRoot();
    ~TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    const std::string& dir() const { return dir_; }      // holds root/ and platform.ini
    const std::string& root() const { return root_; }    // the directory behind C:
    std::string settingsFile() const { return dir_ + "/platform.ini"; }

    // Writes a file (native path under the root, given with "/") and its directories.
    void WriteFile(const std::string& relative, const std::string& text) const;
    std::string ReadFile(const std::string& relative) const;

private:
    std::string dir_;
    std::string root_;
    std::string savedRoot_, savedIni_;
    bool hadRoot_ = false, hadIni_ = false;
};

}  // namespace zq::test
