// Compilation of a tokenized resource script into resource items.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "kernel/resformat_blob.h"
#include "lexer.h"

namespace zqrc {

struct CompileOptions {
    std::vector<std::string> includeDirs;  // searched for files after the script's own folder
};

struct CompileOutput {
    std::vector<zq::kernel::ResourceItem> items;
    std::set<std::string> files;  // the picture and data files read
};

// Throws CompileError at the first fault.
CompileOutput CompileScript(const LexResult& lex, const CompileOptions& options);

}  // namespace zqrc
