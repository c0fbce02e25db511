// Splits a preprocessed resource script into tokens, following line markers.
#include "lexer.h"

#include <cctype>
#include <cstring>

#include "kernel/ansi_codepage.h"

namespace zqrc {
namespace {

// Scripts are usually saved as UTF-8, the programs see the Windows character set. A string
// that is valid UTF-8 with at least one multi-byte character is converted; any other string
// is taken as already in the Windows character set. false when a character has no place
// in it.
bool ToWindowsCharset(std::string& s) {
    std::string out;
    bool multiByte = false;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        int length = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (length == 0 || i + length > s.size()) return true;  // not UTF-8: keep as it is
        uint32_t cp = c & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return true;
            cp = cp << 6 | (next & 0x3F);
        }
        static constexpr uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMinimum[length]) return true;  // an overlong form is not UTF-8
        multiByte = true;
        i += length;
        unsigned char ansi;
        if (!zq::kernel::UnicodeToAnsi(cp, ansi)) return false;
        out.push_back(static_cast<char>(ansi));
    }
    if (multiByte) s = std::move(out);
    return true;
}

class Lexer {
public:
    Lexer(const std::string& text, const std::string& inputName) : s_(text) { file_ = Intern(inputName); }

    LexResult Run() {
        while (pos_ < s_.size()) {
            if (atLineStart_) {
                size_t p = pos_;
                while (p < s_.size() && (s_[p] == ' ' || s_[p] == '\t')) ++p;
                if (p < s_.size() && s_[p] == '#') {
                    pos_ = p;
                    Directive();
                    continue;
                }
                atLineStart_ = false;
            }
            char c = s_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
                atLineStart_ = true;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++pos_;
            } else if (c == '/' && Peek(1) == '/') {
                while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
            } else if (c == '/' && Peek(1) == '*') {
                BlockComment();
            } else if (c == '"') {
                StringToken();
            } else if (std::isdigit(static_cast<unsigned char>(c))) {
                NumberToken();
            } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
                size_t start = pos_;
                while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_')) ++pos_;
                Push(TokenKind::Identifier, s_.substr(start, pos_ - start));
            } else if (std::string_view(",|+-()~&*/%{}!").find(c) != std::string_view::npos) {
                Push(TokenKind::Punct, std::string(1, c));
                ++pos_;
            } else {
                Fail(std::string("unexpected character '") + c + "'");
            }
        }
        Push(TokenKind::End, "");
        return std::move(result_);
    }

private:
    char Peek(size_t ahead) const { return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : '\0'; }

    [[noreturn]] void Fail(const std::string& message) { throw CompileError(*file_, line_, message); }

    // Tokens point at their file's name; the names live for the whole run.
    static const std::string* Intern(const std::string& name) {
        static std::set<std::string> names;
        return &*names.insert(name).first;
    }

    void Push(TokenKind kind, std::string text, uint32_t value = 0, bool isLong = false) {
        Token t;
        t.kind = kind;
        t.text = std::move(text);
        t.value = value;
        t.isLong = isLong;
        t.file = file_;
        t.line = line_;
        result_.tokens.push_back(std::move(t));
    }

    // "# 12 "file" flags" and "#line 12 "file"" set the position; #pragma and other
    // directives the preprocessor left are ignored.
    void Directive() {
        size_t end = s_.find('\n', pos_);
        if (end == std::string::npos) end = s_.size();
        std::string d = s_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end;  // the newline itself is consumed by the main loop
        size_t p = 0;
        auto skipBlanks = [&] {
            while (p < d.size() && (d[p] == ' ' || d[p] == '\t')) ++p;
        };
        skipBlanks();
        if (d.compare(p, 4, "line") == 0) {
            p += 4;
            skipBlanks();
        }
        if (p >= d.size() || !std::isdigit(static_cast<unsigned char>(d[p]))) return;
        long number = 0;
        while (p < d.size() && std::isdigit(static_cast<unsigned char>(d[p])) && number < 100000000)
            number = number * 10 + (d[p++] - '0');
        skipBlanks();
        if (p < d.size() && d[p] == '"') {
            std::string name;
            for (++p; p < d.size() && d[p] != '"'; ++p) {
                if (d[p] == '\\' && p + 1 < d.size()) ++p;
                name.push_back(d[p]);
            }
            file_ = Intern(name);
            if (!name.empty() && name[0] != '<') result_.sources.insert(name);
        }
        line_ = static_cast<int>(number) - 1;  // the newline that ends the marker counts one
    }

    void BlockComment() {
        size_t end = s_.find("*/", pos_ + 2);
        if (end == std::string::npos) Fail("unterminated comment");
        for (size_t i = pos_; i < end; ++i) line_ += s_[i] == '\n';
        pos_ = end + 2;
    }

    void StringToken() {
        std::string out;
        ++pos_;
        for (;;) {
            if (pos_ >= s_.size() || s_[pos_] == '\n') Fail("unterminated string");
            char c = s_[pos_++];
            if (c == '"') {
                if (Peek(0) == '"') {  // "" is a quote inside the string
                    out.push_back('"');
                    ++pos_;
                    continue;
                }
                break;
            }
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (pos_ >= s_.size()) Fail("unterminated string");
            char e = s_[pos_++];
            switch (e) {
                case 'n': out.push_back('\n'); break;
                case 't': out.push_back('\t'); break;
                case 'r': out.push_back('\r'); break;
                case 'a': out.push_back('\b'); break;  // rc's \a is a right-align mark in menus (0x08)
                case 'b': out.push_back('\b'); break;
                case '\\': out.push_back('\\'); break;
                case '"': out.push_back('"'); break;
                case 'x': {
                    unsigned v = 0;
                    int digits = 0;
                    while (digits < 2 && std::isxdigit(static_cast<unsigned char>(Peek(0)))) {
                        char h = s_[pos_++];
                        v = v * 16 + (std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (std::tolower(h) - 'a' + 10));
                        ++digits;
                    }
                    if (!digits) Fail("\\x without hex digits");
                    out.push_back(static_cast<char>(v));
                    break;
                }
                default:
                    if (e >= '0' && e <= '7') {
                        unsigned v = e - '0';
                        for (int i = 0; i < 2 && Peek(0) >= '0' && Peek(0) <= '7'; ++i) v = v * 8 + (s_[pos_++] - '0');
                        out.push_back(static_cast<char>(v & 0xFF));
                    } else {
                        out.push_back('\\');
                        out.push_back(e);
                    }
            }
        }
        if (!ToWindowsCharset(out)) Fail("string holds a character outside the Windows character set");
        Push(TokenKind::String, std::move(out));
    }

    void NumberToken() {
        uint64_t v = 0;
        size_t start = pos_;
        if (s_[pos_] == '0' && (Peek(1) == 'x' || Peek(1) == 'X')) {
            pos_ += 2;
            size_t digitsStart = pos_;
            while (pos_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[pos_]))) {
                char h = s_[pos_++];
                v = v * 16 + (std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (std::tolower(h) - 'a' + 10));
                if (v > 0xFFFFFFFFull) Fail("number too large");
            }
            if (pos_ == digitsStart) Fail("0x without hex digits");
        } else {
            while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
                v = v * 10 + (s_[pos_++] - '0');
                if (v > 0xFFFFFFFFull) Fail("number too large");
            }
        }
        bool isLong = false;
        while (pos_ < s_.size() && std::strchr("lLuU", s_[pos_]) && s_[pos_] != '\0') {
            isLong |= s_[pos_] == 'l' || s_[pos_] == 'L';
            ++pos_;
        }
        if (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_'))
            Fail("malformed number '" + s_.substr(start, pos_ - start + 1) + "'");
        Push(TokenKind::Number, s_.substr(start, pos_ - start), static_cast<uint32_t>(v), isLong);
    }

    const std::string& s_;
    size_t pos_ = 0;
    int line_ = 1;
    bool atLineStart_ = true;
    const std::string* file_ = nullptr;
    LexResult result_;
};

}  // namespace

LexResult Lex(const std::string& text, const std::string& inputName) {
    return Lexer(text, inputName).Run();
}

}  // namespace zqrc
