// zqrc: the suite's resource compiler. Reads a resource script that the C preprocessor
// has already run over (line markers kept, so that errors name the script's own lines)
// and writes the resource container that programs embed.
//
//   zqrc [-I dir]... [--depfile file] -o output.res input
//
// Errors go to stderr as "file:line: message" and the exit code is 1; nothing is written
// then. The depfile lists the script, the headers it included and every file it read.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "kernel/resformat_blob.h"
#include "lexer.h"
#include "script.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
    std::cerr << "usage: zqrc [-I dir]... [--depfile file] -o output.res input\n";
    return 2;
}

std::string DepEscape(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#') out.push_back('\\');
        if (c == '$') out.push_back('$');
        out.push_back(c);
    }
    return out;
}

// Writes through a temporary file and a rename, so a failed run never leaves half a file.
bool WriteAtomically(const std::string& path, const std::string& data) {
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!out.flush()) return false;
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    zqrc::CompileOptions options;
    std::string output, input, depfile;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-o" && i + 1 < argc) output = argv[++i];
        else if (a == "--depfile" && i + 1 < argc) depfile = argv[++i];
        else if (a == "-I" && i + 1 < argc) options.includeDirs.push_back(argv[++i]);
        else if (a.size() > 2 && a.compare(0, 2, "-I") == 0) options.includeDirs.push_back(a.substr(2));
        else if (!a.empty() && a[0] != '-' && input.empty()) input = a;
        else return Usage();
    }
    if (output.empty() || input.empty()) return Usage();

    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::cerr << input << ": cannot open\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();

    std::string blob;
    std::set<std::string> deps;
    try {
        zqrc::LexResult lex = zqrc::Lex(text.str(), input);
        zqrc::CompileOutput compiled = zqrc::CompileScript(lex, options);
        if (!zq::kernel::WriteResourceBlob(compiled.items, blob)) {
            std::cerr << input << ": resource data too large\n";
            return 1;
        }
        for (const std::string& s : lex.sources) {
            std::error_code ec;
            if (fs::is_regular_file(s, ec)) deps.insert(fs::absolute(s).lexically_normal().string());
        }
        deps.insert(compiled.files.begin(), compiled.files.end());
    } catch (const zqrc::CompileError& e) {
        std::cerr << e.file << ":" << e.line << ": " << e.what() << "\n";
        return 1;
    }

    if (!WriteAtomically(output, blob)) {
        std::cerr << output << ": cannot write\n";
        return 1;
    }
    if (!depfile.empty()) {
        std::string d = DepEscape(fs::absolute(output).lexically_normal().string()) + ":";
        for (const std::string& dep : deps) d += " \\\n  " + DepEscape(dep);
        d += "\n";
        if (!WriteAtomically(depfile, d)) {
            std::cerr << depfile << ": cannot write\n";
            return 1;
        }
    }
    return 0;
}
