// Tokens of a preprocessed resource script, each with the file and line it came from
// (taken from the preprocessor's line markers).
#pragma once

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace zqrc {

// A fault in the script: reported as "file:line: message".
struct CompileError : std::runtime_error {
    CompileError(std::string f, int l, const std::string& message)
        : std::runtime_error(message), file(std::move(f)), line(l) {}
    std::string file;
    int line;
};

enum class TokenKind { End, Identifier, Number, String, Punct };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;     // identifier, string contents (escapes applied) or punctuation
    uint32_t value = 0;   // of a number
    bool isLong = false;  // a number with an L suffix
    const std::string* file = nullptr;
    int line = 0;
};

struct LexResult {
    std::vector<Token> tokens;      // ends with one End token
    std::set<std::string> sources;  // every file named by a line marker
};

// Throws CompileError on an unterminated string or a character that starts no token.
LexResult Lex(const std::string& text, const std::string& inputName);

}  // namespace zqrc
