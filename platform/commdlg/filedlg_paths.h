// Names and paths as the file dialogs show and take them: the current directory in 8.3 or
// long form, splitting and joining DOS paths, wildcard patterns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zq::commdlg {

// Without OFN_LONGNAMES the dialogs show 8.3 names in lower case, as DOS's short names;
// with it, the names as they are on disk.
enum class NameForm { Short, Long };

std::string Lower(std::string_view s);
std::string Upper(std::string_view s);

// The current directory as the dialog shows it ("c:\windows\system"); the drive letter is
// always lower case. Empty when the working directory cannot be read.
std::string ShownDirectory(NameForm form);
// A DOS path's shown form: a name of the path that exists becomes its short name (Short),
// or stays as written; the rest is kept as typed. `full` is an absolute DOS path.
std::string ShownPath(const std::string& full, NameForm form);
// "c:\windows\system" as {"c:\", "windows", "system"}.
std::vector<std::string> SplitDirectory(const std::string& shown);
// A directory and a name with one backslash between them.
std::string JoinPath(std::string_view dir, std::string_view name);
// "c:\dir\*.txt" into "c:\dir" and "*.txt"; "c:*.txt" into "c:" and "*.txt"; "\x" into "\"
// and "x"; a name alone has no directory part.
void SplitLast(std::string_view path, std::string& dir, std::string& name);

bool HasWildcards(std::string_view text);
// "*.mid;*.rmi" as its patterns, blanks around them dropped.
std::vector<std::string> SplitPatterns(std::string_view patterns);
// A long name against a pattern, without regard to case: '*' any run of characters, '?'
// one; "*.*" matches every name and "name.*" also the name without an extension, as DOS.
bool MatchesLongPattern(std::string_view pattern, std::string_view name);

// The 8.3 name of an entry of the current directory, in lower case.
std::string ShortNameHere(const std::string& name);

// What a directory path names; the drive of a DOS path ("c:..." → 2), -1 when none.
bool IsDirectory(const std::string& dosPath);
bool IsFile(const std::string& dosPath, bool* readOnly = nullptr);
int DriveOf(std::string_view dosPath);

}  // namespace zq::commdlg
