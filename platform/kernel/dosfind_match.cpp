// DOS wildcard matching of 8.3 names, by the rules of the directory search.
#include "kernel/dosfind_match.h"

#include <array>

#include "kernel/ansi_case.h"

namespace zq::kernel {
namespace {

using EntryName = std::array<char, 11>;

// Fills one field (name or extension) of the entry form from text, which ends at the
// field's end or its dot.
void FillField(std::string_view text, char* field, size_t width) {
    size_t out = 0;
    for (size_t i = 0; i < text.size() && out < width; ++i) {
        if (text[i] == '*') {
            while (out < width) field[out++] = '?';
            break;
        }
        field[out++] = static_cast<char>(AnsiToUpperChar(static_cast<unsigned char>(text[i])));
    }
}

EntryName ToEntryForm(std::string_view text) {
    EntryName form;
    form.fill(' ');
    if (text == "." || text == "..") {
        FillField(text, form.data(), 8);
        return form;
    }
    size_t dot = text.find('.');
    FillField(text.substr(0, dot), form.data(), 8);
    if (dot != std::string_view::npos) FillField(text.substr(dot + 1), form.data() + 8, 3);
    return form;
}

}  // namespace

bool MatchesDosPattern(std::string_view pattern, std::string_view shortName) {
    if (pattern.empty() || shortName.empty()) return false;
    EntryName want = ToEntryForm(pattern);
    EntryName have = ToEntryForm(shortName);
    for (size_t i = 0; i < want.size(); ++i)
        if (want[i] != '?' && want[i] != have[i]) return false;
    return true;
}

bool HasDosWildcards(std::string_view pattern) {
    return pattern.find_first_of("*?") != std::string_view::npos;
}

}  // namespace zq::kernel
