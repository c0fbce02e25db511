// An INI file held as its lines; see ini_document.h for the reading rules.
#include "kernel/ini_document.h"

#include "kernel/ansi_case.h"

namespace zq::kernel {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view Unquote(std::string_view s) {
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

}  // namespace

IniDocument IniDocument::Parse(std::string_view text) {
    IniDocument doc;
    size_t crlf = 0, lf = 0, cr = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = pos;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
        Line line{std::string(text.substr(pos, end - pos)), ""};
        if (end < text.size()) {
            if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') {
                line.eol = "\r\n";
                ++crlf;
            } else {
                line.eol = std::string(1, text[end]);
                lf += text[end] == '\n';
                cr += text[end] == '\r';
            }
        }
        pos = end + line.eol.size();
        doc.lines_.push_back(std::move(line));
    }
    // New lines take the file's most common ending; CRLF when there is none or a tie.
    if (lf > crlf && lf >= cr) doc.newline_ = "\n";
    else if (cr > crlf && cr > lf) doc.newline_ = "\r";
    return doc;
}

std::string IniDocument::Serialize() const {
    std::string out;
    for (const Line& line : lines_) {
        out += line.text;
        out += line.eol;
    }
    return out;
}

IniDocument::LineKind IniDocument::Classify(const std::string& text, std::string_view* name) {
    std::string_view s = Trim(text);
    if (s.empty() || s.front() == ';') return LineKind::Other;
    if (s.front() == '[') {
        s.remove_prefix(1);
        size_t close = s.find(']');
        *name = Trim(s.substr(0, close));
        return LineKind::Section;
    }
    size_t eq = s.find('=');
    if (eq == std::string_view::npos) return LineKind::Other;
    *name = Trim(s.substr(0, eq));
    return LineKind::Key;
}

std::optional<std::pair<size_t, size_t>> IniDocument::FindSection(std::string_view section) const {
    std::string_view name;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (Classify(lines_[i].text, &name) != LineKind::Section || !AnsiEqualNoCase(name, section))
            continue;
        size_t end = i + 1;
        while (end < lines_.size() && Classify(lines_[end].text, &name) != LineKind::Section) ++end;
        return std::pair{i, end};
    }
    return std::nullopt;
}

std::optional<size_t> IniDocument::FindKey(size_t begin, size_t end, std::string_view key) const {
    std::string_view name;
    for (size_t i = begin + 1; i < end; ++i)
        if (Classify(lines_[i].text, &name) == LineKind::Key && AnsiEqualNoCase(name, key)) return i;
    return std::nullopt;
}

std::optional<std::string> IniDocument::Value(std::string_view section, std::string_view key) const {
    auto range = FindSection(section);
    if (!range) return std::nullopt;
    auto at = FindKey(range->first, range->second, key);
    if (!at) return std::nullopt;
    std::string_view text = lines_[*at].text;
    return std::string(Unquote(Trim(text.substr(text.find('=') + 1))));
}

bool IniDocument::HasSection(std::string_view section) const { return FindSection(section).has_value(); }

std::vector<std::string> IniDocument::Keys(std::string_view section) const {
    std::vector<std::string> keys;
    auto range = FindSection(section);
    if (!range) return keys;
    std::string_view name;
    for (size_t i = range->first + 1; i < range->second; ++i)
        if (Classify(lines_[i].text, &name) == LineKind::Key) keys.emplace_back(name);
    return keys;
}

std::vector<std::string> IniDocument::Sections() const {
    std::vector<std::string> names;
    std::string_view name;
    for (const Line& line : lines_)
        if (Classify(line.text, &name) == LineKind::Section) names.emplace_back(name);
    return names;
}

void IniDocument::InsertLine(size_t at, std::string text) {
    // The line before the new one must end, or the two would run together.
    if (at > 0 && lines_[at - 1].eol.empty()) lines_[at - 1].eol = newline_;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(text), newline_});
}

void IniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    auto range = FindSection(section);
    if (!range) {
        // A new section goes at the end, set off from what precedes it by a blank line.
        size_t at = lines_.size();
        if (at > 0 && !Trim(lines_[at - 1].text).empty()) InsertLine(at++, "");
        InsertLine(at, "[" + std::string(section) + "]");
        InsertLine(at + 1, std::string(key) + "=" + std::string(value));
        return;
    }
    if (auto at = FindKey(range->first, range->second, key)) {
        std::string& text = lines_[*at].text;
        text = text.substr(0, text.find('=') + 1) + std::string(value);
        return;
    }
    size_t last = range->first;
    for (size_t i = range->first + 1; i < range->second; ++i)
        if (!Trim(lines_[i].text).empty()) last = i;
    InsertLine(last + 1, std::string(key) + "=" + std::string(value));
}

bool IniDocument::DeleteKey(std::string_view section, std::string_view key) {
    auto range = FindSection(section);
    if (!range) return false;
    auto at = FindKey(range->first, range->second, key);
    if (!at) return false;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*at));
    return true;
}

bool IniDocument::DeleteSection(std::string_view section) {
    auto range = FindSection(section);
    if (!range) return false;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->first),
                 lines_.begin() + static_cast<std::ptrdiff_t>(range->second));
    return true;
}

}  // namespace zq::kernel
