// DOS wildcard matching of 8.3 names, by the rules of the directory search.
#pragma once

#include <string_view>

namespace zq::kernel {

// Both are brought to the 11-character form of a directory entry (8 name characters,
// 3 extension characters, padded with blanks, upper case) and compared position by
// position; '?' matches any character, a blank included, so "A?" matches "A" and "AB",
// and '*' fills the rest of its field with '?'. Characters after '*' in a field, and past
// eight or three, are ignored. A pattern without a dot has a blank extension: "*" matches
// only names without an extension and "*.*" matches everything, as DOS's own search does.
// "." and ".." are names of their own: "*" and "*.*" match them, "*.X" does not.
bool MatchesDosPattern(std::string_view pattern, std::string_view shortName);

// true when the pattern holds '*' or '?'.
bool HasDosWildcards(std::string_view pattern);

}  // namespace zq::kernel
