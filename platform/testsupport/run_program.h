// Running another program from a test or a benchmark: a fixed argument list, no shell.
#pragma once

#include <string>
#include <vector>

namespace zq::test {

// Runs argv[0] (looked up on PATH when it has no slash) with its standard output going to
// the file `outputPath` (made or emptied); its exit status, -1 when it did not start or
// did not exit normally.
int RunProgramToFile(const std::vector<std::string>& argv, const std::string& outputPath);

}  // namespace zq::test
