// The local files named in a text/uri-list, as dropped by a file manager.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zq::x11 {

// Native paths of the list's file: URIs whose host is empty, "localhost" or `hostName`
// (our machine), percent-decoded. Comment lines, other schemes, other hosts, relative
// paths, bad escapes and names with a zero byte are left out. At most `maxFiles` names.
std::vector<std::string> LocalFilesOfUriList(std::string_view list, std::string_view hostName,
                                             size_t maxFiles = 4096);

}  // namespace zq::x11
