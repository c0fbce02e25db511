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
#include <set>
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

// Reads the whole input; false when it cannot be read (a directory opens, but reading it
// fails, and must not pass for an empty script).
bool ReadInput(const std::string& path, std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Writes through a temporary file and a rename, so a failed run never leaves half a file.
bool WriteAtomically(const std::string& path, const std::string& data) {
    std::string temp = path + ".tmp";
    bool written;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        written = static_cast<bool>(out.flush());
    }
    std::error_code ec;
    if (written) fs::rename(temp, path, ec);
    if (!written || ec) fs::remove(temp, ec);
    return written && !ec;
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

    std::string text;
    if (!ReadInput(input, text)) {
        std::cerr << input << ": cannot read\n";
        return 1;
    }

    std::string blob;
    std::set<std::string> deps;
    try {
        zqrc::LexResult lex = zqrc::Lex(text, input);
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

    // The depfile first, so that a run that cannot write it leaves no fresh output.
    if (!depfile.empty()) {
        std::string d = DepEscape(fs::absolute(output).lexically_normal().string()) + ":";
        for (const std::string& dep : deps) d += " \\\n  " + DepEscape(dep);
        d += "\n";
        if (!WriteAtomically(depfile, d)) {
            std::cerr << depfile << ": cannot write\n";
            return 1;
        }
    }
    if (!WriteAtomically(output, blob)) {
        std::cerr << output << ": cannot write\n";
        return 1;
    }
    return 0;
}
