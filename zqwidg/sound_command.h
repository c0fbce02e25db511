// The desktop's sound settings program that command 630 starts: the first of a short list
// found on $PATH.
#pragma once

#include <string>
#include <vector>

namespace zq::widg {

// The argument vector of the first sound settings program on $PATH; empty when none is.
std::vector<std::string> FindSoundSettingsProgram();

}  // namespace zq::widg
