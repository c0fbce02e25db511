// Fuzz target: the command-line splitters take whatever another program passes to WinExec.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "kernel/cmdline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view line(reinterpret_cast<const char*>(data), size);
    zq::kernel::ProgramAndTail parts = zq::kernel::SplitProgramAndTail(line);
    if (parts.program.size() + parts.tail.size() > line.size()) std::abort();
    for (const std::string& arg : zq::kernel::SplitCrtArguments(parts.tail))
        if (arg.size() > parts.tail.size()) std::abort();
    for (const std::string& word : zq::kernel::SplitWords(parts.tail))
        if (word.empty() || word.find_first_of(" \t") != std::string::npos) std::abort();
    return 0;
}
