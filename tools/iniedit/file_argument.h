// iniedit's FILE operand as the profile functions take it.
#pragma once

#include <string>

namespace zq::iniedit {

// A native path (it has "/", is no drive path, and the file or its directory exists)
// becomes its DOS form; a DOS path or a bare name is passed on as it is.
std::string ProfileFileArgument(const std::string& operand);

}  // namespace zq::iniedit
