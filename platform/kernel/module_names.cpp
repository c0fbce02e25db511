// Module names from paths and file names.
#include "kernel/module_names.h"

#include "kernel/ansi_case.h"

namespace zq::kernel {

std::string ModuleNameOf(std::string_view s) {
    size_t slash = s.find_last_of("\\/:");
    if (slash != std::string_view::npos) s.remove_prefix(slash + 1);
    size_t dot = s.rfind('.');
    if (dot != std::string_view::npos) s = s.substr(0, dot);
    std::string out;
    out.reserve(s.size());
    for (char c : s) out.push_back(static_cast<char>(AnsiToUpperChar(static_cast<unsigned char>(c))));
    return out;
}

}  // namespace zq::kernel
