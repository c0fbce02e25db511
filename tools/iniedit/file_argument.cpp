// Converts iniedit's FILE operand: native paths to DOS paths, the rest unchanged.
#include "file_argument.h"

#include <sys/stat.h>

#include "kernel/dospath.h"

namespace zq::iniedit {
namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

bool IsDrivePath(const std::string& s) {
    return s.size() >= 2 && s[1] == ':' &&
           ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'));
}

}  // namespace

std::string ProfileFileArgument(const std::string& operand) {
    if (IsDrivePath(operand) || operand.find('/') == std::string::npos) return operand;
    size_t slash = operand.rfind('/');
    std::string dir = slash == 0 ? "/" : operand.substr(0, slash);
    if (Exists(operand) || Exists(dir)) return kernel::NativeToDos(operand);
    return operand;
}

}  // namespace zq::iniedit
