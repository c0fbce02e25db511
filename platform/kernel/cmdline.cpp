// Command-line splitting and the path conversions of command-line arguments.
#include "kernel/cmdline.h"

#include <sys/stat.h>

#include <cctype>

#include "kernel/dospath.h"

namespace zq::kernel {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

size_t SkipBlanks(std::string_view s, size_t i) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    return i;
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool NeedsQuotes(std::string_view argument) {
    if (argument.empty()) return true;
    for (char c : argument)
        if (IsBlank(c) || c == '"') return true;
    return false;
}

// Quotes an argument so that SplitCrtArguments gives it back unchanged: backslashes are
// doubled only where a quote follows them.
void AppendQuoted(std::string& out, std::string_view argument) {
    out += '"';
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') backslashes = backslashes * 2 + 1;
        out.append(backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    out += '"';
}

}  // namespace

ProgramAndTail SplitProgramAndTail(std::string_view commandLine) {
    ProgramAndTail result;
    size_t i = SkipBlanks(commandLine, 0);
    if (i < commandLine.size() && commandLine[i] == '"') {
        size_t close = commandLine.find('"', i + 1);
        if (close == std::string_view::npos) close = commandLine.size();
        result.program = std::string(commandLine.substr(i + 1, close - i - 1));
        i = close < commandLine.size() ? close + 1 : close;
    } else {
        size_t start = i;
        while (i < commandLine.size() && !IsBlank(commandLine[i])) ++i;
        result.program = std::string(commandLine.substr(start, i - start));
    }
    i = SkipBlanks(commandLine, i);
    result.tail = std::string(commandLine.substr(i));
    return result;
}

std::vector<std::string> SplitCrtArguments(std::string_view tail) {
    std::vector<std::string> args;
    size_t i = 0;
    for (;;) {
        i = SkipBlanks(tail, i);
        if (i >= tail.size()) break;
        std::string arg;
        bool quoted = false;
        while (i < tail.size() && (quoted || !IsBlank(tail[i]))) {
            char c = tail[i];
            if (c == '\\') {
                size_t run = 0;
                while (i < tail.size() && tail[i] == '\\') ++run, ++i;
                if (i < tail.size() && tail[i] == '"') {
                    arg.append(run / 2, '\\');
                    if (run % 2 == 1) {
                        arg += '"';
                        ++i;
                    }
                    // An even run leaves the quote to the next round, which toggles.
                } else {
                    arg.append(run, '\\');
                }
            } else if (c == '"') {
                if (quoted && i + 1 < tail.size() && tail[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += c;
                ++i;
            }
        }
        args.push_back(std::move(arg));
    }
    return args;
}

std::vector<std::string> SplitWords(std::string_view tail) {
    std::vector<std::string> words;
    size_t i = 0;
    for (;;) {
        i = SkipBlanks(tail, i);
        if (i >= tail.size()) break;
        size_t start = i;
        while (i < tail.size() && !IsBlank(tail[i])) ++i;
        words.emplace_back(tail.substr(start, i - start));
    }
    return words;
}

bool IsMappedDosPath(std::string_view argument) {
    if (argument.size() < 3) return false;
    unsigned char letter = static_cast<unsigned char>(argument[0]);
    if (!std::isalpha(letter) || argument[1] != ':') return false;
    if (argument[2] != '\\' && argument[2] != '/') return false;
    return Drive(std::toupper(letter) - 'A').mapped;
}

std::vector<std::string> NativeArguments(const std::vector<std::string>& arguments) {
    std::vector<std::string> out;
    out.reserve(arguments.size());
    for (const std::string& arg : arguments) {
        std::string native;
        if (IsMappedDosPath(arg) && DosToNative(arg, native))
            out.push_back(std::move(native));
        else
            out.push_back(arg);
    }
    return out;
}

bool LooksLikeNativePath(std::string_view argument) {
    size_t slash = argument.rfind('/');
    if (slash == std::string_view::npos) return false;
    std::string path(argument);
    if (Exists(path)) return true;
    if (slash == 0) return false;  // "/a": a switch, not a file to be made in the root
    return Exists(path.substr(0, slash));
}

std::string TailFromShellArguments(int argc, char** argv) {
    std::string tail;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i] ? argv[i] : "";
        if (LooksLikeNativePath(arg)) arg = NativeToDos(arg);
        if (i > 1) tail += ' ';
        if (NeedsQuotes(arg))
            AppendQuoted(tail, arg);
        else
            tail += arg;
    }
    return tail;
}

}  // namespace zq::kernel
