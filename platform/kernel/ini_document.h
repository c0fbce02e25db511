// An INI file held as its lines, so that edits change only the lines they must and keep
// comments, blank lines, odd spacing and line endings as they were.
//
// Reading rules: sections and keys are matched without regard to case (Windows ANSI
// rules); the first section of a name is the one used, and within it the first key of a
// name; blanks around keys and values are ignored, and a value in matching single or
// double quotes loses them. Lines before the first section, comments (";") and lines
// without "=" are kept but never match.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zq::kernel {

class IniDocument {
public:
    IniDocument() = default;
    static IniDocument Parse(std::string_view text);

    // The whole text again; unchanged lines come back byte for byte.
    std::string Serialize() const;

    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    bool HasSection(std::string_view section) const;
    // The keys of the first section of that name, in file order (duplicates included).
    std::vector<std::string> Keys(std::string_view section) const;
    // Every section name in file order, duplicates included.
    std::vector<std::string> Sections() const;

    // Replaces the value of the first matching key (the text up to "=" is kept), or adds
    // "key=value" after the last non-blank line of the section, or adds the section at
    // the end of the file.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);
    // Each returns whether anything was removed.
    bool DeleteKey(std::string_view section, std::string_view key);
    bool DeleteSection(std::string_view section);  // the first one of that name

private:
    struct Line {
        std::string text;  // without its line ending
        std::string eol;   // "\r\n", "\n", "\r" or "" (last line without an ending)
    };
    enum class LineKind { Other, Section, Key };

    static LineKind Classify(const std::string& text, std::string_view* name);
    // [begin, end) of the lines belonging to the first section of that name, begin being
    // its header; nullopt when there is none.
    std::optional<std::pair<size_t, size_t>> FindSection(std::string_view section) const;
    std::optional<size_t> FindKey(size_t begin, size_t end, std::string_view key) const;
    void InsertLine(size_t at, std::string text);

    std::vector<Line> lines_;
    std::string newline_ = "\r\n";  // the file's own style; CRLF for a new file
};

}  // namespace zq::kernel
