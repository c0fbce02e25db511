// Command lines between programs: the Windows split of a WinExec line into program and
// tail, the C runtime's split of a tail into argv words, and the conversions of path
// arguments between the DOS and native forms.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zq::kernel {

struct ProgramAndTail {
    std::string program;  // the first token, without its quotes
    std::string tail;     // everything after the blanks that follow it, verbatim
};

// The first token (double quotes allowed, so that a program name may hold blanks) and the
// tail. Leading blanks are skipped.
ProgramAndTail SplitProgramAndTail(std::string_view commandLine);

// The tail split the way the Microsoft C runtime builds argv: blanks separate words,
// double quotes group, 2n backslashes before a quote give n backslashes and a quote that
// opens or closes, 2n+1 give n backslashes and a literal quote, other backslashes are
// literal; "" inside quotes is a literal quote.
std::vector<std::string> SplitCrtArguments(std::string_view tail);

// The tail split at blanks only (the argv shown for a program of the suite).
std::vector<std::string> SplitWords(std::string_view tail);

// True for "X:\..." (or "X:/...") whose drive is mapped.
bool IsMappedDosPath(std::string_view argument);

// For a native program: each argument that is a DOS path of a mapped drive becomes the
// native path, so that the program gets a real file.
std::vector<std::string> NativeArguments(const std::vector<std::string>& arguments);

// True when an argument of a shell command line names a native file: it holds a "/" and
// the file exists, or its parent directory exists (a file to be created). A lone switch
// such as "/a", whose parent would be the root, is not a path.
bool LooksLikeNativePath(std::string_view argument);

// The tail of a program started from a shell: the arguments joined with blanks, native
// paths in their DOS form, an argument holding blanks (or empty) in double quotes.
std::string TailFromShellArguments(int argc, char** argv);

}  // namespace zq::kernel
