// Writers of the 16-bit Windows layouts: menu and dialog templates, accelerator tables,
// string blocks, icon directories and version blocks. They take the same structures the
// platform's parsers (kernel/resformat.h) give back, so a round trip compares like with like.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "kernel/resformat.h"

namespace zqrc {

std::string BuildMenu(const std::vector<zq::kernel::MenuItem>& items);
std::string BuildDialog(const zq::kernel::DialogTemplate& dialog);  // at most 255 items
std::string BuildAccelerators(const std::vector<zq::kernel::AccelEntry>& entries);
std::string BuildStringBlock(const std::array<std::string, 16>& strings);  // each <= 255
std::string BuildIconDirectory(const std::vector<zq::kernel::IconDirEntry>& entries, zq::kernel::IconKind kind);

// A node of a version resource: the root's value is the fixed info; a string value
// carries its terminator in `value`.
struct VersionNode {
    std::string key;
    std::string value;
    std::vector<VersionNode> children;
};
std::string BuildVersion(const VersionNode& root);
std::string FixedInfoBytes(const zq::kernel::VersionFixedInfo& fixed);

}  // namespace zqrc
