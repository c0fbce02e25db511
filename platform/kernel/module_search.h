// Where LoadLibrary looks for a file: a DOS path as given, or a bare name in the
// program's directory, the current directory, the Windows directory and the system
// directory, names matched without regard to case.
#pragma once

#include <string>

namespace zq::kernel {

// A bare name without an extension gets ".DLL". false when no regular file is found.
bool FindLibraryFile(const std::string& name, std::string& native);

}  // namespace zq::kernel
